// std
#include <span>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "patching/patchapplier.h"

namespace pictavo {
namespace {

// Bytes 00 to 1F, then 16 erased bytes.
Bytes SmallFlash()
{
    // Each data byte equals its own offset, so the old bytes a case should give can be read off
    // its offset: 04 holds 04. The size is 0x30.
    Bytes flash;
    for (int i = 0; i < 0x20; ++i)
        flash.push_back(static_cast<char>(i));
    return flash + Bytes(16, '\xFF');
}

std::span<const std::uint8_t> View(const Bytes& bytes)
{
    // The span only borrows the bytes, so the tests keep the flash in a named variable while they
    // work with the result.
    return { reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() };
}

Bytes Copy(const AppliedPatch& applied)
{
    const ByteSource copy = applied.patched.copy();
    return { copy.view().begin(), copy.view().end() };
}

// Takes the flash by value, so the caller's bytes stay as they were, and calls can be nested to
// write several places. A literal passed as bytes must hold no zero byte, because its conversion
// stops there.
Bytes With(Bytes flash, std::size_t offset, const Bytes& bytes)
{
    return flash.replace(offset, bytes.size(), bytes);
}

struct ApplyCase {
    // Becomes part of the GoogleTest name, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    std::string text;
    PatchDirection direction;
    Bytes expected; // the copy afterwards: the fullflash as it was when the patch has a problem
    // Ranges exclude their end and go by ascending offset, whatever the order of the lines.
    // Neighbouring changes are joined: lines at 00 and 01 to 02 give { 0, 3 }.
    std::vector<ByteRange> changed;
    // Ordered by line number, for a revert too.
    std::vector<PatchProblem> problems;
};

class PatchLines : public ::testing::TestWithParam<ApplyCase> { };

// A patch goes in as a whole or not at all. One problem is enough to leave the copy equal to the
// fullflash and the list of changes empty, even where other lines fit.
TEST_P(PatchLines, ApplyInOrderUnderEveryRule)
{
    const ApplyCase& c = GetParam();
    const Bytes flash = SmallFlash();
    const AppliedPatch applied = ApplyPatchText(View(flash), c.text, c.direction);
    EXPECT_EQ(applied.problems, c.problems);
    EXPECT_EQ(applied.ok(), c.problems.empty());
    EXPECT_EQ(Copy(applied), c.expected);
    EXPECT_EQ(applied.changed(), c.changed);
}

const Bytes kFlash = SmallFlash();

// Offsets run from 00 to 2F. Two bytes at 2F would reach 30 and are refused, and base -10 with
// offset 08 gives -8. Old bytes are compared with what earlier lines left, and a mismatch is
// reported ahead of a double change: after 00 became AA, a line expecting 00 there gets the
// mismatch message. A line expecting AA would pass that comparison and be refused for changing the
// byte again. Under old_equal_ff a line without old bytes expects FF, so 0102 at 1F fails against
// 1FFF.
INSTANTIATE_TEST_SUITE_P(PatchApplier, PatchLines,
    ::testing::Values(ApplyCase { "LinesApplyInFileOrder", "00: 00 AA\n01: 0102 BBCC\n", PatchDirection::Apply,
                          With(kFlash, 0, "\xAA\xBB\xCC"), { { 0, 3 } }, {} },
        // Save Patch keeps the odd byte at the end of a slot by writing its own
        // value; the next picture's first line then changes it.
        ApplyCase { "AByteWrittenWithItsOwnValueMayBeChangedLater", "04: 0405 AA05\n05: 05 BB\n", PatchDirection::Apply,
            With(kFlash, 4, "\xAA\xBB"), { { 4, 6 } }, {} },
        ApplyCase { "LinesThatChangeNothingChangeNothing", "04: 04 04\n", PatchDirection::Apply, kFlash, {}, {} },
        ApplyCase { "WrongOldByteLeavesItsLineOut", "00: 00 AA\n01: 07 BB\n02: 02 CC\n", PatchDirection::Apply, kFlash,
            {}, { { 2, "old bytes 07 do not match the file, which holds 01 at 00000001" } } },
        ApplyCase { "OldBytesAreMatchedAgainstWhatEarlierLinesWrote", "00: 00 AA\n00: 00 BB\n", PatchDirection::Apply,
            kFlash, {}, { { 2, "old bytes 00 do not match the file, which holds AA at 00000000" } } },
        ApplyCase { "AByteChangedByTwoLines", "10: 1011 AAAA\n11: AA BB\n", PatchDirection::Apply, kFlash, {},
            { { 2, "changes the byte at 00000011, which line 1 changes too" } } },
        ApplyCase { "PastTheEnd", "2F: FFFF 0000\n", PatchDirection::Apply, kFlash, {},
            { { 1, "writes 0000002F to 00000030, outside the file of 00000030 bytes" } } },
        ApplyCase { "OffsetsDoNotWrapAround", "FFFFFFFF: 00 01\n", PatchDirection::Apply, kFlash, {},
            { { 1, "writes FFFFFFFF to FFFFFFFF, outside the file of 00000030 bytes" } } },
        ApplyCase { "BeforeTheStart", "-10\n08: 00 01\n", PatchDirection::Apply, kFlash, {},
            { { 2, "writes -00000008 to -00000008, outside the file of 00000030 bytes" } } },
        // A line that writes a changed byte with its value does not take it
        // over: the next change names the line that changed it.
        ApplyCase { "ARewriteWithTheSameValueKeepsTheLineThatChangedIt", "10: 10 AA\n10: AA AA\n10: AA BB\n",
            PatchDirection::Apply, kFlash, {}, { { 3, "changes the byte at 00000010, which line 1 changes too" } } },
        ApplyCase { "LinesInAnyOrder", "21: FF 02\n20: FF 01\n00: 00 0A\n", PatchDirection::Apply,
            With(With(kFlash, 0x20, "\x01\x02"), 0, "\x0A"), { { 0, 1 }, { 0x20, 0x22 } }, {} },
        ApplyCase { "OldEqualFFOnErasedFlash", "#pragma enable old_equal_ff\n20: 0102\n", PatchDirection::Apply,
            With(kFlash, 0x20, "\x01\x02"), { { 0x20, 0x22 } }, {} },
        ApplyCase { "OldEqualFFOnData", "#pragma enable old_equal_ff\n1F: 0102\n", PatchDirection::Apply, kFlash, {},
            { { 2, "old bytes FFFF do not match the file, which holds 1FFF at 0000001F" } } },
        ApplyCase { "NoOldBytesAppliesWithoutAComparison", "00: 0102\n", PatchDirection::Apply,
            With(kFlash, 0, "\x01\x02"), { { 0, 2 } }, {} },
        ApplyCase { "RevertOfAFlashNotPatched", "04: 0405 AA05\n05: 05 BB\n", PatchDirection::Revert, kFlash, {},
            { { 1, "new bytes AA05 do not match the file, which holds 0405 at 00000004" },
                { 2, "new bytes BB do not match the file, which holds 05 at 00000005" } } },
        ApplyCase { "RevertNeedsOldBytes",
            "#pragma enable old_equal_ff\n20: 0102\n#pragma disable old_equal_ff\n"
            "00: 0102\n",
            PatchDirection::Revert, kFlash, {},
            { { 2, "new bytes 0102 do not match the file, which holds FFFF at 00000020" },
                { 4, "gives no old bytes to write back" } } },
        ApplyCase { "MalformedTextAppliesNothing", "00: 00 AA\n+XYZ\n01: 01 BB\n", PatchDirection::Apply, kFlash, {},
            { { 2, "\"XYZ\" is not a hex number up to FFFFFFFF" } } }),
    [](const auto& info) { return std::string(info.param.name); });

// The changed bytes are kept in pages of 4 KiB: lines that cross a page's
// end, written last-first, and a second change across it.
TEST(PatchApplier, LinesAcrossPageEndsInAnyOrder)
{
    const Bytes flash(0x3000, '\xFF');
    // The first line covers 0x1FFC to 0x2004, the second 0xFFC to 0x1004, so each has four bytes
    // on either side of a page end.
    const std::string text = "1FFC: FFFFFFFFFFFFFFFF 0102030405060708\n0FFC: FFFFFFFFFFFFFFFF 1112131415161718\n";
    const AppliedPatch applied = ApplyPatchText(View(flash), text, PatchDirection::Apply);
    EXPECT_EQ(applied.problems, std::vector<PatchProblem> {});
    EXPECT_EQ(applied.changed(), (std::vector<ByteRange> { { 0xFFC, 0x1004 }, { 0x1FFC, 0x2004 } }));
    EXPECT_EQ(Copy(applied).substr(0xFFA, 12), Bytes("\xFF\xFF\x11\x12\x13\x14\x15\x16\x17\x18\xFF\xFF", 12));
    const AppliedPatch twice
        = ApplyPatchText(View(flash), text + "1000: 15 25\n0FFF: 1425 2435\n", PatchDirection::Apply);
    EXPECT_EQ(twice.problems,
        (std::vector<PatchProblem> { { 3, "changes the byte at 00001000, which line 2 changes too" },
            { 4, "changes the byte at 00000FFF, which line 2 changes too" } }));
}

TEST(PatchApplier, RevertRestoresTheOriginalByteForByte)
{
    const std::string text = "#pragma enable old_equal_ff\n20: 0102\n#pragma disable old_equal_ff\n"
                             "04: 0405 AA05\n05: 05 BB\n+10\n00: 10 EE\n";
    const Bytes flash = SmallFlash();
    const AppliedPatch applied = ApplyPatchText(View(flash), text, PatchDirection::Apply);
    ASSERT_TRUE(applied.ok());
    EXPECT_EQ(Copy(applied), With(With(With(flash, 4, "\xAA\xBB"), 0x10, "\xEE"), 0x20, "\x01\x02"));
    const Bytes patched = Copy(applied);
    const AppliedPatch reverted = ApplyPatchText(View(patched), text, PatchDirection::Revert);
    EXPECT_EQ(reverted.problems, std::vector<PatchProblem> {});
    EXPECT_EQ(Copy(reverted), flash);
    EXPECT_EQ(reverted.changed(), applied.changed());
}

} // namespace
} // namespace pictavo
