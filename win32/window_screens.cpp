// The Windows window's pictures for docs/screens: a source opened and processed, then the
// panes zoomed in three steps, each taken from the screen as shown and written as PNG (by
// WIC). Run under cmake/wine-gui-run or on Windows:
//
//   vardimo_window_screens SOURCE PROCESSED.png ZOOMED.png
#include "control_ids.h"
#include "main_window.h"
#include "text.h"
#include "windows_desktop.h"

#include <commctrl.h>
#include <cstdio>
#include <objbase.h>
#include <vector>
#include <wincodec.h>

namespace {

void pump(TfrmMain& window) {
    for (int round = 0; round < 20; ++round) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!window.preTranslate(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        RedrawWindow(window.handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Sleep(25);
    }
}

// The window's rectangle as the screen shows it, frame and menu bar included.
bool savePicture(HWND window, const wchar_t* path) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);
    GdiFlush();

    bool saved = false;
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(path, GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
        SUCCEEDED(frame->Initialize(nullptr)) &&
        SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) {
        WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
        const UINT stride = static_cast<UINT>(width) * 4;
        saved = SUCCEEDED(frame->SetPixelFormat(&format)) &&
                IsEqualGUID(format, GUID_WICPixelFormat32bppBGR) &&
                SUCCEEDED(frame->WritePixels(static_cast<UINT>(height), stride,
                                             stride * static_cast<UINT>(height),
                                             static_cast<BYTE*>(bits))) &&
                SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    }
    for (IUnknown* object : std::vector<IUnknown*>{frame, encoder, stream, factory}) {
        if (object != nullptr) {
            object->Release();
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return saved;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vardimo_window_screens SOURCE PROCESSED.png ZOOMED.png\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WindowsDesktop desktop;
    workbench::MemorySettingsStore settings;
    TfrmMain window(desktop, settings);
    if (!window.create()) {
        return 1;
    }
    window.answerMessage = [](const workbench::Message& message) {
        return message.choices.empty() ? workbench::Button::Ok : message.choices.front().button;
    };
    window.show(SW_SHOWNORMAL);
    SetForegroundWindow(window.handle());
    window.openFile(text::utf8(argv[1]));
    SendMessageW(window.handle(), WM_COMMAND, control_id::Button1, 0); // process DB
    // The result's marked lines in view, and the caret in the source pane.
    SetFocus(window.pane(workbench::Pane::Source).handle());
    pump(window);
    if (!savePicture(window.handle(), argv[2])) {
        std::fprintf(stderr, "the processed picture could not be written\n");
        return 1;
    }
    for (int step = 0; step < 3; ++step) {
        SendMessageW(window.handle(), WM_COMMAND, control_id::ZoomIn1, 0);
    }
    pump(window);
    if (!savePicture(window.handle(), argv[3])) {
        std::fprintf(stderr, "the zoomed picture could not be written\n");
        return 1;
    }
    return 0;
}
