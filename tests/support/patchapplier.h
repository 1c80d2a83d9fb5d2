#pragma once
// Applies a patch that Pictavo wrote to a copy of a fullflash with the
// program's own patch reader and applier, and holds it to the exact form the
// writer promises on top: ASCII only, every line ended by CR LF, the header,
// titles as the only comments after it, and every offset line in the
// writer's own spelling. The first fault refuses the patch loudly.

// std
#include <cstdint>
#include <string>
#include <vector>

#include "foundations/bytestring.h"

namespace pictavo::test {

struct AppliedLine {
    int lineNumber = 0; // 1-based line of the patch
    std::int64_t offset = 0;
    int count = 0; // bytes written
    std::size_t width = 0; // characters without CR LF
};

struct PatchApplication {
    Bytes flash; // the patched copy
    std::vector<AppliedLine> lines; // every offset line, in patch order
    std::vector<std::string> titles; // every "; ##### ... #####" line after the header
    std::string error; // empty when the whole patch applied

    [[nodiscard]] bool ok() const { return error.empty(); }
};

[[nodiscard]] PatchApplication ApplyPatch(const Bytes& flash, const std::string& patch);

// The patch header of the fixtures' SGold fullflash (SIEMENS C75, firmware 52).
[[nodiscard]] std::string SGoldFixturePatchHeader();

} // namespace pictavo::test
