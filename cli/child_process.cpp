#include "child_process.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace testing_support {

#ifdef _WIN32

namespace {

// UTF-8 to UTF-16 through std::filesystem's conversion, independent of the program's own.
std::wstring wide(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).native();
}

// One argument as the C runtime's command-line parser reads it back: in quotes when it holds
// blanks or quotes, with the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text.push_back(c);
    }
    text.append(2 * backslashes, L'\\');
    text.push_back(L'"');
    return text;
}

HANDLE openInherited(const std::filesystem::path& path, bool forWriting, bool append = false) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (append) {
        // As cmd's `>>` opens it: writes go to the end.
        return CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return CreateFileW(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

int runChild(const ChildCommand& command, std::string& why) {
    std::wstring line = quoted(command.program.native());
    for (const std::string& argument : command.arguments) {
        line += L' ' + quoted(wide(argument));
    }
    HANDLE streams[3] = {openInherited(command.input, false),
                         openInherited(command.output, true, command.appendOutput),
                         openInherited(command.errors, true)};
    int status = -1;
    if (streams[0] == INVALID_HANDLE_VALUE || streams[1] == INVALID_HANDLE_VALUE ||
        streams[2] == INVALID_HANDLE_VALUE) {
        why = "cannot open the files for the standard streams";
    } else {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = streams[0];
        startup.hStdOutput = streams[1];
        startup.hStdError = streams[2];
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(command.program.c_str(), line.data(), nullptr, nullptr, TRUE,
                            command.console ? CREATE_NO_WINDOW : DETACHED_PROCESS, nullptr, nullptr,
                            &startup, &process)) {
            why = "CreateProcessW failed with error " + std::to_string(GetLastError());
        } else {
            DWORD code = 0;
            WaitForSingleObject(process.hProcess, INFINITE);
            GetExitCodeProcess(process.hProcess, &code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            status = static_cast<int>(code);
        }
    }
    for (HANDLE stream : streams) {
        if (stream != INVALID_HANDLE_VALUE) {
            CloseHandle(stream);
        }
    }
    return status;
}

#else // POSIX

namespace {

// Sets one of this process's limits, which a child inherits; returns the one before.
// (The resource's type is glibc's own enumeration there, int elsewhere.)
template <typename Resource> rlimit limit(Resource resource, std::uint64_t value) {
    rlimit before{};
    getrlimit(resource, &before);
    rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(value);
    setrlimit(resource, &limited);
    return before;
}

} // namespace

int runChild(const ChildCommand& command, std::string& why) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (command.closedInput) {
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, command.input.c_str(), O_RDONLY,
                                         0);
    }
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, command.output.c_str(),
        O_WRONLY | O_CREAT | (command.appendOutput ? O_APPEND : O_TRUNC), 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, command.errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::string program = command.program.string();
    std::vector<std::string> words = command.arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Past the limit a write fails with EFBIG instead of the default SIGXFSZ killing the child
    // (an ignored signal stays ignored across exec).
    struct sigaction ignore {};
    struct sigaction before {};
    rlimit limitBefore{};
    rlimit openFilesBefore{};
    if (command.fileSizeLimit > 0) {
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &before);
        limitBefore = limit(RLIMIT_FSIZE, command.fileSizeLimit);
    }
    // Only this thread spawns children; the limit is back before the next test runs.
    if (command.openFilesLimit > 0) {
        openFilesBefore = limit(RLIMIT_NOFILE, command.openFilesLimit);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    if (command.openFilesLimit > 0) {
        setrlimit(RLIMIT_NOFILE, &openFilesBefore);
    }
    if (command.fileSizeLimit > 0) {
        setrlimit(RLIMIT_FSIZE, &limitBefore);
        sigaction(SIGXFSZ, &before, nullptr);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        why = std::string("posix_spawn failed: ") + std::strerror(spawned);
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            why = std::string("waitpid failed: ") + std::strerror(errno);
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        why = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                  : "did not exit";
        return -1;
    }
    return WEXITSTATUS(status);
}

#endif

} // namespace testing_support
