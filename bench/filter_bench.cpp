// The command-line filter end to end on a generated file: time and the child's peak memory.

#include "sample_sources.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The sample source written to a file of its own for the length of one benchmark.
class SourceFile {
  public:
    explicit SourceFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("vardimo-bench-" + std::to_string(::getpid()) + ".awl")) {
        std::ofstream(path_, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ~SourceFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct ChildRun {
    bool succeeded = false;
    long peakResidentKiB = 0;
};

// Runs `vardimo-cli FILE` with its output thrown away, under GNU time, which reports the
// filter's own peak. (The peak that wait4 reports for a child spawned from this process is
// not its own: Linux charges the spawning process's high-water mark to the child at exec,
// and this process holds all the sample sources.)
ChildRun runFilter(const std::filesystem::path& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::filesystem::path peakFile = file.string() + ".peak";
    std::string time = "/usr/bin/time";
    std::string format = "-f%M";
    std::string output = "-o" + peakFile.string();
    std::string program = VARDIMO_CLI;
    std::string argument = file.string();
    char* argv[] = {time.data(),    format.data(),   output.data(),
                    program.data(), argument.data(), nullptr};

    ChildRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, time.c_str(), &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid) {
            run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::ifstream(peakFile) >> run.peakResidentKiB;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::error_code ignored;
    std::filesystem::remove(peakFile, ignored);
    return run;
}

void filter(benchmark::State& state) {
    const std::string& text = bench::sampleSource(static_cast<std::size_t>(state.range(0)));
    const SourceFile file(text);
    long peakKiB = 0;
    for (auto _ : state) {
        const ChildRun run = runFilter(file.path());
        if (!run.succeeded) {
            state.SkipWithError("vardimo-cli did not run or failed");
            return;
        }
        peakKiB = std::max(peakKiB, run.peakResidentKiB);
    }
    const double peakBytes = static_cast<double>(peakKiB) * 1024.0;
    const double inputBytes = static_cast<double>(text.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["input"] =
        benchmark::Counter(inputBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["peak_rss"] =
        benchmark::Counter(peakBytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
    state.counters["rss_per_input"] = peakBytes / inputBytes;
}

} // namespace

BENCHMARK(filter)->Name("filter")->Arg(1000000)->UseRealTime()->Unit(benchmark::kMillisecond);
