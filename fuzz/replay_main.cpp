// datablock_replay FILE_OR_FOLDER...: checks the transformation's invariants on every file
// given or found below a folder given; the regression run of the fuzz corpus.

#include "invariants_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputFiles(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::recursive_directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else {
            files.push_back(path);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: datablock_replay FILE_OR_FOLDER...\n");
        return 2;
    }
    const std::vector<fs::path> files = inputFiles(argc, argv);
    std::size_t failed = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "%s: cannot read\n", file.c_str());
            ++failed;
            continue;
        }
        const std::string violation = datablock::checks::invariantViolationInEitherMode(text);
        if (!violation.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), violation.c_str());
            ++failed;
        }
    }
    std::printf("%zu passed, %zu failed\n", files.size() - failed, failed);
    // An empty replay proves nothing: a corpus folder that moved must fail the test.
    return files.empty() || failed > 0 ? 1 : 0;
}
