// The entry of the command-line programs, part of the platform helper: wmain on Windows,
// whose arguments arrive in UTF-16 whatever the ANSI code page (main's would be "best fit"
// mapped to it, so that "Łódź.awl" became "Lódz.awl"), and main elsewhere.

#include "platform_io.h"

#ifdef _WIN32

int wmain(int argc, wchar_t** argv) {
    platform::useBinaryStandardStreams();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(platform::utf8FromWide(argv[i]));
    }
    return programMain(arguments);
}

#else

int main(int argc, char** argv) {
    platform::useBinaryStandardStreams();
    return programMain(std::vector<std::string>(argv + 1, argv + argc));
}

#endif
