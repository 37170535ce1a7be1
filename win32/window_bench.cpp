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
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace {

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

using Clock = std::chrono::steady_clock;

// The longest time between two steps of a long text going into a pane: how long the window
// stopped reading its messages.
double longestStop = 0;
Clock::time_point lastStep;

template <typename Work> double seconds(TfrmMain& window, Work work) {
    const auto start = Clock::now();
    longestStop = 0;
    lastStep = start;
    work();
    pump(window);
    const auto end = Clock::now();
    longestStop = std::max(longestStop, std::chrono::duration<double>(end - lastStep).count());
    return std::chrono::duration<double>(end - start).count();
}

double peakMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage)) /
           (1 << 20);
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
    window.answerMessage = [](const workbench::Message& message) {
        return message.choices.empty() ? workbench::Button::Ok : message.choices.front().button;
    };
    window.onProgressShown = [](TextPane&, std::size_t, std::size_t, bool) {
        const auto now = Clock::now();
        longestStop = std::max(longestStop, std::chrono::duration<double>(now - lastStep).count());
        lastStep = now;
    };
    window.show(SW_SHOWNORMAL);
    pump(window);

    const std::string path = text::utf8(argv[1]);
    const double open = seconds(window, [&] { window.bench().openFile(path); });
    const double openStop = longestStop;
    const std::string source = window.paneText(workbench::Pane::Source);
    std::size_t lines = 1;
    for (const char c : source) {
        lines += c == '\n' ? 1 : 0;
    }
    const double process = seconds(window, [&] { window.bench().process(); });
    const double processStop = longestStop;
    const std::wstring wide = text::wide(source);
    const double paste = seconds(window, [&] {
        window.pane(workbench::Pane::Source).selectAll();
        window.pane(workbench::Pane::Source).paste(wide);
    });
    const double pasteStop = longestStop;
    const double processPasted = seconds(window, [&] { window.bench().process(); });
    const double processPastedStop = longestStop;
    std::printf("%zu lines, %zu bytes\n", lines, source.size());
    std::printf("open the file into the source pane: %.2f s (longest stop %.2f s)\n", open,
                openStop);
    std::printf("process DB (result pane filled, lines marked): %.2f s (longest stop %.2f s)\n",
                process, processStop);
    std::printf("paste the same text over the source pane: %.2f s (longest stop %.2f s)\n", paste,
                pasteStop);
    std::printf("process DB on the pasted text: %.2f s (longest stop %.2f s)\n", processPasted,
                processPastedStop);
    std::printf("result lines marked: %zu\n", window.pane(workbench::Pane::Result).marks().size());
    std::printf("peak memory: %.0f MiB\n", peakMiB());
    // One line for the benchmark table: bytes, paste, its stop, process, its stop, peak.
    std::printf("figures %zu %.3f %.3f %.3f %.3f %.1f\n", source.size(), paste, pasteStop,
                processPasted, processPastedStop, peakMiB());
    return 0;
}
