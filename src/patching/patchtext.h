#pragma once
// The text of a ViKlay patch: CR LF lines of comments and of offset, old
// bytes and new bytes, all in upper-case hex.

// std
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"
#include "patching/freespace.h"

namespace pictavo {

inline constexpr char kPatchLineEnd[] = "\r\n";
inline constexpr int kPatchLineBytes = 16;

// "OOOOOOOO: old new" + CR LF.
[[nodiscard]] std::string PatchLine(std::int64_t offset, std::string_view oldBytes, std::string_view newBytes);

// Lines of up to 16 bytes from offset on that write newBytes over what the
// fullflash holds there.
[[nodiscard]] std::string DataLines(const ByteSource& flash, std::int64_t offset, std::string_view newBytes);

// The fullflash bytes that the offset lines of a patch text write, as the
// patch reader reads them; malformed lines are passed over.
[[nodiscard]] std::vector<ByteRange> PatchLineRanges(std::string_view patch);

// The eight comment lines every patch starts with; caption is the main
// window's title. A patch planned on the state that installed patches leave
// names them (file names, in install order) in comment lines before the
// closing rule.
[[nodiscard]] std::string PatchHeader(
    const std::string& caption, const FullflashIdentity& identity, std::span<const std::string> installed = {});

// The text made fit for a comment line of an ASCII patch: bytes outside
// printable ASCII (a CR or LF from the fullflash would end the comment and
// start a line the patcher reads) become "?".
[[nodiscard]] std::string CommentText(std::string_view text);

} // namespace pictavo
