// libFuzzer harness: any bytes, as pasted text, must keep the transformation's invariants.

#include "invariants_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string violation = datablock::checks::invariantViolationInEitherMode(text);
    if (!violation.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", violation.c_str());
        std::abort();
    }
    return 0;
}
