// How fast a large source gets into a text control under wine or on Windows: the multi-line
// EDIT given the whole text at once and fed in pieces (the time of the longest piece is how
// long the window stops repainting), a RichEdit fed by EM_STREAMIN, the bare sketch of a pane
// that keeps the text itself and draws only the lines in view (the time to index the lines
// and draw one screen), and the window's own TextPane given the text as a run's result and
// then drawn. Each way in a process of its own, for its peak memory:
//
//   vardimo_pane_bench FILE edit|edit-pieces|richedit|visible-lines|text-pane
#include "text.h"
#include "text_pane.h"

// windows.h before the headers that build on it.
// clang-format off
#include <windows.h>
#include <psapi.h>
#include <richedit.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double peakMiB() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage)) /
           (1 << 20);
}

HWND frame() {
    WNDCLASSW type{};
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"PaneBench";
    RegisterClassW(&type);
    HWND window = CreateWindowExW(0, L"PaneBench", L"pane bench", WS_OVERLAPPEDWINDOW, 40, 40, 980,
                                  600, nullptr, nullptr, type.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    pump();
    return window;
}

HFONT paneFont() {
    return CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       FIXED_PITCH | FF_MODERN, L"Liberation Mono");
}

struct Stream {
    const std::wstring* text;
    std::size_t at = 0;
};

DWORD CALLBACK streamIn(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got) {
    auto* stream = reinterpret_cast<Stream*>(cookie);
    const std::size_t bytesLeft = (stream->text->size() - stream->at) * sizeof(wchar_t);
    const std::size_t bytes =
        std::min<std::size_t>(bytesLeft, static_cast<std::size_t>(wanted) & ~std::size_t{1});
    std::memcpy(buffer, stream->text->data() + stream->at, bytes);
    stream->at += bytes / sizeof(wchar_t);
    *got = static_cast<LONG>(bytes);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vardimo_pane_bench FILE "
                             "edit|edit-pieces|richedit|visible-lines|text-pane\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::wstring way = argv[2];
    if (way == L"text-pane") {
        // The text as the workbench hands it over: UTF-8 lines joined by '\n', no copy in
        // UTF-16 beside it.
        std::string lines = bytes.str();
        bytes.str({});
        std::erase(lines, '\r');
        HWND window = frame();
        HFONT font = paneFont();
        TextPane pane(window, 1, RECT{8, 8, 478, 458});
        pane.setFont(font);
        pump();
        const auto start = Clock::now();
        pane.setText(lines, false);
        UpdateWindow(pane.handle());
        const double longest = since(start);
        pump();
        std::printf("%zu lines indexed, text %s\n", pane.buffer().lineCount(),
                    pane.text() == lines ? "kept" : "LOST");
        std::printf("text-pane: %zu bytes, %.2f s in all, longest stop %.3f s, peak %.0f MiB\n",
                    lines.size(), since(start), longest, peakMiB());
        return 0;
    }
    const std::wstring text = text::toControl(bytes.str());
    bytes.str({});
    HWND window = frame();
    HFONT font = paneFont();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                        ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN;
    double longest = 0;
    const auto start = Clock::now();
    if (way == L"edit" || way == L"edit-pieces") {
        HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", style, 8, 8, 470, 450, window,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (way == L"edit") {
            SetWindowTextW(edit, text.c_str());
            longest = since(start);
        } else {
            constexpr std::size_t piece = 1 << 16;
            for (std::size_t at = 0; at < text.size();) {
                const auto pieceStart = Clock::now();
                std::size_t end = std::min(text.size(), at + piece);
                while (end < text.size() && text[end - 1] != L'\n') {
                    ++end; // whole lines
                }
                const std::wstring part = text.substr(at, end - at);
                SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(at), static_cast<LPARAM>(at));
                SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(part.c_str()));
                pump();
                longest = std::max(longest, since(pieceStart));
                at = end;
            }
        }
        const auto length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
        std::printf("length %s\n", length == text.size() ? "kept" : "LOST");
    } else if (way == L"richedit") {
        LoadLibraryW(L"msftedit.dll");
        HWND rich = CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"", style, 8, 8, 470, 450,
                                    window, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (rich == nullptr) {
            std::fprintf(stderr, "no RichEdit\n");
            return 1;
        }
        SendMessageW(rich, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO, 0);
        SendMessageW(rich, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
        SendMessageW(rich, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        Stream stream{&text};
        EDITSTREAM feed{reinterpret_cast<DWORD_PTR>(&stream), 0, streamIn};
        SendMessageW(rich, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&feed));
        longest = since(start);
        GETTEXTLENGTHEX ask{GTL_NUMCHARS | GTL_PRECISE, 1200};
        const auto length =
            SendMessageW(rich, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0);
        // RichEdit keeps a line break as CR alone.
        std::printf("length %lld of %zu UTF-16 units (CR LF kept as CR)\n",
                    static_cast<long long>(length), text.size());
    } else if (way == L"visible-lines") {
        // The text kept as it is, an index of its line starts, and one screen drawn.
        std::vector<std::size_t> starts{0};
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L'\n') {
                starts.push_back(i + 1);
            }
        }
        HDC dc = GetDC(window);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const std::size_t first = starts.size() / 2;
        for (std::size_t line = first; line < first + 40 && line + 1 < starts.size(); ++line) {
            const std::size_t from = starts[line];
            const std::size_t to = starts[line + 1] - 2; // before CR LF
            TextOutW(dc, 8, 8 + static_cast<int>(line - first) * metrics.tmHeight,
                     text.data() + from, static_cast<int>(to - from));
        }
        SelectObject(dc, old);
        ReleaseDC(window, dc);
        longest = since(start);
        std::printf("%zu lines indexed\n", starts.size());
    }
    pump();
    const double total = since(start);
    std::printf("%ls: %zu UTF-16 units, %.2f s in all, longest stop %.3f s, peak %.0f MiB\n",
                way.c_str(), text.size(), total, longest, peakMiB());
    return 0;
}
