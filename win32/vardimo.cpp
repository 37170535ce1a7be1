// The program's entry: the main window over the workbench, the About box hidden, the event
// loop; `vardimo.exe FILE` opens FILE in the window.
#include "ini_settings.h"
#include "main_window.h"
#include "text.h"
#include "windows_desktop.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    WindowsDesktop desktop;
    IniSettingsStore settings(IniSettingsStore::defaultPath());
    TfrmMain window(desktop, settings);
    if (!window.create()) {
        MessageBoxW(nullptr, L"The window could not be created.", L"Vardimo", MB_OK | MB_ICONERROR);
        return 1;
    }
    desktop.owner = window.handle();
    window.show(showCommand);

    int argc = 0;
    if (PWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
        if (argc > 1) {
            window.openFile(text::utf8(argv[1]));
        }
        LocalFree(argv);
    }

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!window.preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    CoUninitialize();
    return static_cast<int>(message.wParam);
}
