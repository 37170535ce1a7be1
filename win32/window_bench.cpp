// How long the Windows window takes with a large source: opening the file into the source
// pane, "process DB" into the result pane, and a paste of the same text. Run under wine or
// on Windows:  vardimo_window_bench FILE  (e.g. a source from vardimo-gen 100000).
#include "main_window.h"
#include "text.h"
#include "windows_desktop.h"

#include <chrono>
#include <commctrl.h>
#include <cstdio>
#include <fstream>
#include <objbase.h>
#include <sstream>

namespace {

// Empties the queue without waiting for new messages. preTranslate comes first because a message
// it takes must not be dispatched a second time. The closing UpdateWindow paints at once whatever
// is still invalid.
void pump(TfrmMain& window) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (!window.preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    UpdateWindow(window.handle());
}

// The clock stops after pump, so posted messages and repainting caused by the work count in its
// time.
template <typename Work> double seconds(TfrmMain& window, Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    pump(window);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vardimo_window_bench FILE\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WindowsDesktop desktop;
    workbench::MemorySettingsStore settings;
    TfrmMain window(desktop, settings);
    window.create();
    // Answers at once in place of a box, so no time spent waiting for a person enters the
    // measurement.
    window.answerMessage = [](const workbench::Message& message) {
        return message.choices.empty() ? workbench::Button::Ok : message.choices.front().button;
    };
    window.show(SW_SHOWNORMAL);
    pump(window);

    const std::string path = text::utf8(argv[1]);
    const double open = seconds(window, [&] { window.bench().openFile(path); });
    // Read back outside the timed calls. Its conversion to wide text happens inside the paste
    // below and is counted there.
    const std::string source = window.paneText(workbench::Pane::Source);
    // Starts at 1 because the last line needs no break: "a\nb" holds one '\n' and counts as 2
    // lines.
    std::size_t lines = 1;
    for (const char c : source) {
        lines += c == '\n' ? 1 : 0;
    }
    const double process = seconds(window, [&] { window.bench().process(); });
    const double paste = seconds(window, [&] {
        // With everything selected the paste replaces the text, so the second process run works on
        // a source of the same size.
        window.pane(workbench::Pane::Source).selectAll();
        window.pane(workbench::Pane::Source).paste(text::wide(source));
    });
    const double processPasted = seconds(window, [&] { window.bench().process(); });
    std::printf("%zu lines, %zu bytes\n", lines, source.size());
    std::printf("open the file into the source pane: %.2f s\n", open);
    std::printf("process DB (result pane filled, lines marked): %.2f s\n", process);
    std::printf("paste the same text over the source pane: %.2f s\n", paste);
    std::printf("process DB on the pasted text: %.2f s\n", processPasted);
    std::printf("result lines marked: %zu\n", window.pane(workbench::Pane::Result).marks().size());
    return 0;
}
