// How long the Windows window takes with a large source: opening the file into the source
// pane, "process DB" into the result pane, and a paste of the same text through the
// clipboard. Run under wine or on Windows:  vardimo_window_bench FILE  (e.g. a source from
// vardimo-gen --export 42000). The longest stop is the longest time the window took to
// answer a message sent to it. The text to paste is put on the clipboard by a process of the
// benchmark's own (vardimo_window_bench --put-on-clipboard FILE), as another program puts
// it there, so that the window's peak holds no copy of the benchmark's.
#include "clipboard.h"
#include "file_text.h"
#include "main_window.h"
#include "text.h"
#include "windows_desktop.h"

#include <atomic>
#include <chrono>
#include <commctrl.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <objbase.h>
#include <sstream>
#include <string>
#include <thread>
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The longest time the window read no messages, in seconds: a thread of the benchmark's own
// sends the window WM_NULL every few milliseconds, as Windows does to find a window that does
// not respond, and times each answer.
double longestStop = 0;

class Watch {
  public:
    explicit Watch(HWND window)
        : watcher([this, window] {
              while (!stop) {
                  const auto start = Clock::now();
                  DWORD_PTR answer = 0;
                  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
                  const double took = since(start);
                  longest = std::max(longest.load(), took);
                  Sleep(2);
              }
          }) {}
    ~Watch() {
        stop = true;
        watcher.join();
    }
    double longestAnswer() const { return longest; }

  private:
    std::atomic<bool> stop{false};
    std::atomic<double> longest{0};
    std::thread watcher;
};

// Delivers the waiting messages, as the message loop does.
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

template <typename Work> double seconds(TfrmMain& window, Work work) {
    const auto start = Clock::now();
    double took = 0;
    {
        Watch watch(window.handle());
        work();
        pump(window);
        took = since(start);
        Sleep(20); // the answer to a WM_NULL sent during the work's last stop
        pump(window);
        longestStop = watch.longestAnswer();
    }
    return took;
}

double peakMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage)) /
           (1 << 20);
}

TfrmMain* shown = nullptr;

// The memory in use and the peak so far after a step, and how much of it the two panes hold
// (their texts, line indexes and undo histories): which step sets the peak, and where.
std::string memoryAfter(const char* step) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    const double panes =
        static_cast<double>(shown->pane(workbench::Pane::Source).buffer().memoryUse() +
                            shown->pane(workbench::Pane::Result).buffer().memoryUse()) /
        (1 << 20);
    char line[200];
    std::snprintf(line, sizeof line,
                  "  after %s: %.0f MiB in use (the panes %.0f MiB), peak so far %.0f MiB\n", step,
                  static_cast<double>(counters.PagefileUsage) / (1 << 20), panes, peakMiB());
    return line;
}

// The file's text on the clipboard with CR LF line breaks, as an editor puts it there.
int putOnClipboard(const wchar_t* file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The text as the source pane shows the file, as if copied out of it in another program.
    const bool put =
        clipboard::putText(nullptr, text::toControl(workbench::readFileText(bytes.str()).text));
    return put ? 0 : 1;
}

// Runs the benchmark again, in a process of its own, to put the file's text on the clipboard.
bool putOnClipboardApart(const wchar_t* file) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --put-on-clipboard \"" + file + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child)) {
        return false;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return status == 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring_view(argv[1]) == L"--put-on-clipboard") {
        return putOnClipboard(argv[2]);
    }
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
    shown = &window;
    window.answerMessage = [](const workbench::Message& message) {
        return message.choices.empty() ? workbench::Button::Ok : message.choices.front().button;
    };
    window.show(SW_SHOWNORMAL);
    pump(window);

    const std::string path = text::utf8(argv[1]);
    std::string memory = memoryAfter("start");
    const double open = seconds(window, [&] { window.bench().openFile(path); });
    memory += memoryAfter("opening the file");
    const double openStop = longestStop;
    // Of the opened text the benchmark keeps its size, its lines and a hash: the paste is
    // checked against them.
    std::size_t lines = 1;
    std::size_t sourceSize = 0;
    std::size_t sourceHash = 0;
    {
        const std::string source = window.paneText(workbench::Pane::Source);
        for (const char c : source) {
            lines += c == '\n' ? 1 : 0;
        }
        sourceSize = source.size();
        sourceHash = std::hash<std::string>{}(source);
    }
    const double process = seconds(window, [&] { window.bench().process(); });
    const double processStop = longestStop;
    memory += memoryAfter("process DB");
    // On the clipboard as another program puts it there, CR LF line breaks; then Ctrl+A and
    // the paste as the pane takes it from the clipboard.
    if (!putOnClipboardApart(argv[1])) {
        std::fprintf(stderr, "vardimo_window_bench: cannot put the text on the clipboard\n");
        return 1;
    }
    memory += memoryAfter("the text put on the clipboard");
    HWND sourcePane = window.pane(workbench::Pane::Source).handle();
    SetFocus(sourcePane);
    const double paste = seconds(window, [&] {
        SendMessageW(sourcePane, WM_CHAR, 0x01, 1);
        SendMessageW(sourcePane, WM_PASTE, 0, 0);
    });
    memory += memoryAfter("the paste");
    clipboard::clear(nullptr);
    bool pastedWhole = false;
    {
        const std::string pasted = window.paneText(workbench::Pane::Source);
        pastedWhole = pasted.size() == sourceSize && std::hash<std::string>{}(pasted) == sourceHash;
    }
    const double pasteStop = longestStop;
    const double processPasted = seconds(window, [&] { window.bench().process(); });
    const double processPastedStop = longestStop;
    memory += memoryAfter("process DB on the pasted text");
    std::printf("%zu lines, %zu bytes\n", lines, sourceSize);
    std::printf("open the file into the source pane: %.2f s (longest stop %.2f s)\n", open,
                openStop);
    std::printf("process DB (result pane filled, lines marked): %.2f s (longest stop %.2f s)\n",
                process, processStop);
    std::printf("paste the same text over the source pane: %.2f s (longest stop %.2f s)\n", paste,
                pasteStop);
    std::printf("process DB on the pasted text: %.2f s (longest stop %.2f s)\n", processPasted,
                processPastedStop);
    std::printf("the pasted text %s\n", pastedWhole ? "is whole" : "DIFFERS from the source");
    std::printf("result lines marked: %zu\n", window.pane(workbench::Pane::Result).marks().size());
    std::printf("peak memory: %.0f MiB\n%s", peakMiB(), memory.c_str());
    // One line for the benchmark table: bytes, paste, its stop, process, its stop, peak.
    std::printf("figures %zu %.3f %.3f %.3f %.3f %.1f\n", sourceSize, paste, pasteStop,
                processPasted, processPastedStop, peakMiB());
    return 0;
}
