// Devices for the tests to write to without risk to the system's own: a test that names
// /dev/null as a target runs, in a mutation run, a program with a fault that may replace the
// device by a file, which as root it can. A node of the same device in the test's folder is
// what such a fault replaces instead.
#pragma once

#include <filesystem>

namespace testing_support {

// Makes `node`, a device node of the same device as `device` (POSIX, where this process may
// make device nodes: root), and returns it; elsewhere returns `device` itself, which a
// process that may not make nodes may not replace either.
std::filesystem::path deviceLike(const std::filesystem::path& device,
                                 const std::filesystem::path& node);

} // namespace testing_support
