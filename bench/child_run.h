// Runs the programs that the process benchmarks time, on sample sources written to files:
// quietly, and once under GNU time for their peak memory. POSIX only (posix_spawn); the benchmarks
// are not built for Windows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A sample source written to a file of its own, removed when the benchmarks end.
class SourceFile {
  public:
    // `tag` tells the files of one run apart.
    SourceFile(const std::string& text, const std::string& tag);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct ChildRun {
    bool succeeded = false; // started and exited with 0
    double cpuSeconds = 0;  // user and system time of the child
};

// Runs the command with its standard output and error going to /dev/null, as
// `COMMAND > /dev/null 2> /dev/null` does.
ChildRun runQuietly(std::vector<std::string> command);

// The peak resident memory of `command` followed by `file`, in KiB, as GNU time reports it;
// 0 when it failed. (The peak that wait4 reports for a child spawned from this process is
// not its own: Linux charges the spawning process's high-water mark to the child at exec,
// and this process holds all the sample sources.)
long peakResidentKiB(std::vector<std::string> command, const std::filesystem::path& file);

} // namespace bench
