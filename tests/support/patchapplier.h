#pragma once
// Applies a written patch to a copy of a fullflash the way the patcher in the
// phone does, and refuses it loudly on the first fault: a byte outside ASCII,
// a line not ended by CR LF, a malformed header or line, a line of the wrong
// width, an offset outside the fullflash, or an old byte that does not match
// what the fullflash holds at that moment (so two lines that write the same
// byte differently are caught too).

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
