#include "messages.h"

#include <cstdarg>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace platform {

namespace {

#ifdef _WIN32
// The console behind a stream, or nullptr. Asked once for standard output and error, which a
// report of many lines writes to line by line.
HANDLE consoleOf(std::FILE* stream) {
    const auto ask = [](std::FILE* s) {
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(s)));
        DWORD mode = 0;
        return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
    };
    static const HANDLE output = ask(stdout);
    static const HANDLE error = ask(stderr);
    return stream == stdout ? output : stream == stderr ? error : ask(stream);
}
#endif

} // namespace

void writeMessage(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
    const HANDLE handle = consoleOf(stream);
    if (handle != nullptr && !text.empty()) {
        const int size = static_cast<int>(text.size());
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
        // Whatever went through the C stream before comes first.
        std::fflush(stream);
        DWORD written = 0;
        if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                          nullptr)) {
            return;
        }
    }
#endif
    std::fwrite(text.data(), 1, text.size(), stream);
}

void printMessage(std::FILE* stream, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.pop_back();
        writeMessage(stream, text);
    }
    va_end(again);
}

} // namespace platform
