#include "filter_run.h"

#include "child_process.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace testing_support {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

fs::path freshFolder(const std::string& what) {
    std::random_device device;
    for (;;) {
        const fs::path folder =
            fs::temp_directory_path() /
            ("vardimo-" + what + "-" + std::to_string(device()) + "-" + std::to_string(device()));
        if (fs::create_directories(folder)) {
            return folder;
        }
    }
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::u8string name = entry.path().filename().u8string();
        names.insert(std::string(name.begin(), name.end()));
    }
    return names;
}

FilterOutcome runFilter(const FilterRun& run, const fs::path& errors) {
    ChildCommand command;
    command.program = VARDIMO_CLI;
    command.arguments = run.arguments;
    command.input = run.standardInput;
    command.output = run.standardOutput;
    command.errors = errors;
    command.fileSizeLimit = run.fileSizeLimit;
    command.openFilesLimit = run.openFilesLimit;
    command.closedInput = run.closedStandardInput;
    const fs::path before = fs::current_path();
    fs::current_path(run.folder);
    std::string why;
    FilterOutcome outcome;
    outcome.exitCode = runChild(command, why);
    fs::current_path(before);
    EXPECT_NE(outcome.exitCode, -1) << why;
    outcome.err = readFile(errors);
    return outcome;
}

} // namespace testing_support
