// The command-line filter as a whole process against vardimo-floor, which only reads, splits,
// joins and writes the same file: wall time, and each program's peak memory. POSIX only
// (posix_spawn); the benchmarks are not built for Windows.

#include "sample_sources.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

// A sample source written to a file of its own, removed when the benchmarks end.
class SourceFile {
  public:
    SourceFile(const std::string& text, std::size_t lines)
        : path_(std::filesystem::temp_directory_path() /
                ("vardimo-bench-" + std::to_string(::getpid()) + "-" + std::to_string(lines) +
                 ".awl")) {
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

// Every program runs on the same file of a size, written once.
const std::filesystem::path& sampleFile(std::size_t lines) {
    static std::map<std::size_t, std::unique_ptr<SourceFile>> files;
    auto& file = files[lines];
    if (!file) {
        file = std::make_unique<SourceFile>(bench::sampleSource(lines).text, lines);
    }
    return file->path();
}

struct ChildRun {
    bool succeeded = false; // started and exited with 0
    double cpuSeconds = 0;  // user and system time of the child
};

// Runs the command with its standard output and error going to /dev/null, as
// `COMMAND > /dev/null 2> /dev/null` does.
ChildRun runQuietly(std::vector<std::string> command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& argument : command) {
        argv.push_back(argument.data());
    }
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

// The program's peak resident memory on the file in KiB, as GNU time reports it; 0 when it
// failed. (The peak that wait4 reports for a child spawned from this process is not its own:
// Linux charges the spawning process's high-water mark to the child at exec, and this process
// holds all the sample sources.)
long peakResidentKiB(const std::string& program, const std::filesystem::path& file) {
    const std::filesystem::path peakFile = file.string() + ".peak";
    long peak = 0;
    if (runQuietly({"/usr/bin/time", "-f%M", "-o" + peakFile.string(), program, file.string()})
            .succeeded) {
        std::ifstream(peakFile) >> peak;
    }
    std::error_code ignored;
    std::filesystem::remove(peakFile, ignored);
    return peak;
}

// `PROGRAM FILE > /dev/null`, timed; its peak memory is measured once per size, in a run of
// its own under GNU time, which also brings the file into the page cache.
void process(benchmark::State& state, const std::string& program) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    const sourcegen::Source& source = bench::sampleSource(lines);
    const std::filesystem::path& file = sampleFile(lines);

    static std::map<std::pair<std::string, std::size_t>, long> peaks;
    long& peakKiB = peaks[{program, lines}];
    if (peakKiB == 0) {
        peakKiB = peakResidentKiB(program, file);
    }
    if (peakKiB == 0) {
        state.SkipWithError("the program did not run under /usr/bin/time, or failed");
        return;
    }
    double childCpuSeconds = 0;
    for (auto _ : state) {
        const ChildRun run = runQuietly({program, file.string()});
        if (!run.succeeded) {
            state.SkipWithError("the program did not run or failed");
            return;
        }
        childCpuSeconds += run.cpuSeconds;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    const auto bytes = [](double value) {
        return benchmark::Counter(value, benchmark::Counter::kDefaults,
                                  benchmark::Counter::kIs1024);
    };
    state.counters["input"] = bytes(static_cast<double>(source.text.size()));
    state.counters["largest_block"] = bytes(static_cast<double>(source.largestDataBlock));
    state.counters["peak_rss"] = bytes(static_cast<double>(peakKiB) * 1024.0);
    // Google Benchmark's CPU column is this process's, which only waits: the child's own CPU
    // time per run, to set against the wall time.
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childCpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(process, cli, std::string(VARDIMO_CLI))
    ->Name("process/vardimo-cli")
    ->Apply(bench::onEverySize);
BENCHMARK_CAPTURE(process, floor, std::string(VARDIMO_FLOOR))
    ->Name("process/vardimo-floor")
    ->Apply(bench::onEverySize);
