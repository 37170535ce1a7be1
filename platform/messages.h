// Messages for the user on standard error or standard output, in UTF-8. Where the stream is
// a Windows console, they go through WriteConsoleW as UTF-16, so that a file name in any
// script shows right whatever the console's code page ("Förderband.awl" in a cp850 console);
// into a file or a pipe, and on POSIX, they go as the bytes they are.
#pragma once

#include <cstdio>
#include <string_view>

namespace platform {

void writeMessage(std::FILE* stream, std::string_view text);

#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void printMessage(std::FILE* stream, const char* format, ...);

} // namespace platform
