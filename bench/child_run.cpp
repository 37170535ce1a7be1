/*
 * Starts a program with posix_spawn, waits for it, and turns its exit status and CPU times into a
 * ChildRun. The peak-memory measurement takes the same path with GNU time put in front of the
 * command, and reads the figure back from a file beside the input.
 */
#include "child_run.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

SourceFile::SourceFile(const std::string& text, const std::string& tag)
    : path_(std::filesystem::temp_directory_path() /
            ("vardimo-bench-" + std::to_string(::getpid()) + "-" + tag + ".awl")) {
    std::ofstream(path_, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

SourceFile::~SourceFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

ChildRun runQuietly(std::vector<std::string> command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : command) {
        argv.push_back(argument.data());
    }
    // The array must end in a null pointer. Its entries point into command, this function's own
    // copy, which outlives the spawn.
    argv.push_back(nullptr);

    ChildRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid) {
            run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            const auto seconds = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
            };
            run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

long peakResidentKiB(std::vector<std::string> command, const std::filesystem::path& file) {
    const std::filesystem::path peakFile = file.string() + ".peak";
    // For {prog, --all} and /tmp/x.awl the child runs `/usr/bin/time -f%M -o/tmp/x.awl.peak prog
    // --all /tmp/x.awl`. The figure needs a file because runQuietly discards both output streams.
    command.insert(command.begin(), {"/usr/bin/time", "-f%M", "-o" + peakFile.string()});
    command.push_back(file.string());
    long peak = 0;
    if (runQuietly(command).succeeded) {
        std::ifstream(peakFile) >> peak;
    }
    std::error_code ignored;
    std::filesystem::remove(peakFile, ignored);
    return peak;
}

} // namespace bench
