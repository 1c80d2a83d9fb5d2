// std
#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/embeddedscanner.h"
#include "support/fullflashbuilder.h"
#include "support/windowedscan.h"

namespace pictavo {

// Tests the search for embedded files in three ways: hand-made inputs with known results, checks
// of names and progress, and random inputs compared with a second implementation, WindowedScan.
// The hand-made inputs go through both searches, so the reference is itself held to known answers
// before the random comparison leans on it. The special kinds at the end have markers that
// overlap, to reach window rules the real kinds do not. This printer makes GoogleTest show a file
// as offset and length when a comparison fails.
void PrintTo(const EmbeddedFile& file, std::ostream* out)
{
    *out << "{" << file.offset << ", " << file.length << "}";
}

namespace {

using namespace std::string_view_literals;

// Only a view: the bytes must outlive it and whatever is read through it.
std::span<const std::uint8_t> View(const Bytes& bytes)
{
    return { reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() };
}

std::vector<EmbeddedFile> Scan(const Bytes& input, EmbeddedKind kind)
{
    return FindEmbeddedFiles(View(input), KindInfo(kind));
}

Bytes Filler(std::size_t count)
{
    return Bytes(count, '.');
}

TEST(EmbeddedKinds, TableHoldsTheThreeKindsInMenuOrder)
{
    const auto kinds = EmbeddedKinds();
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0].startMarker, "GIF89a"sv);
    EXPECT_EQ(kinds[0].endMarker, "\x00\x3B"sv);
    // extra is added to the end of the end marker to get the end of the file. A GIF ends with its
    // marker, so nothing is added.
    EXPECT_EQ(kinds[0].extra, 0);
    EXPECT_EQ(kinds[0].extension, ".gif"sv);
    EXPECT_EQ(kinds[1].startMarker, "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A"sv);
    EXPECT_EQ(kinds[1].endMarker, "IEND"sv);
    // The 4 bytes after IEND are the chunk's checksum and belong to the file.
    EXPECT_EQ(kinds[1].extra, 4);
    EXPECT_EQ(kinds[1].extension, ".png"sv);
    EXPECT_EQ(kinds[2].startMarker, "<?xml "sv);
    EXPECT_EQ(kinds[2].endMarker, "\x20\x00"sv);
    // Takes the space and the zero off again, so the document ends just before its marker.
    EXPECT_EQ(kinds[2].extra, -2);
    EXPECT_EQ(kinds[2].extension, ".xml"sv);
}

struct ScanCase {
    const char* name;
    EmbeddedKind kind;
    // A Bytes and not a C string, because inputs hold zero bytes.
    Bytes input;
    std::vector<EmbeddedFile> expected;
};

// The explicit lengths keep the zero bytes, at which a plain C string would end.
const Bytes kGifEnd("\x00\x3B", 2);
const Bytes kPngStart("\x89PNG\r\n\x1A\n", 8);
const Bytes kXmlEnd(" \0", 2);

std::vector<ScanCase> CraftedCases()
{
    // Each expected pair is the offset of the start marker and the length up to the end marker
    // plus extra. In ShortInputSearchedOnce the start is at 2 and the end marker at 13, so the
    // file runs to 15 and has 13 bytes. In PngChecksumCutByEndOfInput the length would be 8 + 4 +
    // 4 = 16, but only 2 checksum bytes are there, which leaves 14.
    return {
        { "EmptyInput", EmbeddedKind::Gif, "", {} },
        { "ShortInputSearchedOnce", EmbeddedKind::Gif, "xxGIF89a-data" + kGifEnd + "yy", { { 2, 13 } } },
        // Window 0 covers 0..254: a start at 250 is cut by its edge and
        // found whole in the window at 248.
        { "StartCutByWindowEdge", EmbeddedKind::Gif, Filler(250) + "GIF89a" + Filler(100) + kGifEnd, { { 250, 108 } } },
        { "EndMarkerInLastBytes", EmbeddedKind::Gif, Filler(600) + "GIF89a" + Filler(400) + kGifEnd, { { 600, 408 } } },
        // A second start inside the open window is data of the first file.
        { "SecondStartInOpenWindowIsData", EmbeddedKind::Gif,
            "GIF89a" + Filler(94) + "GIF89a" + Filler(94) + kGifEnd + Filler(10), { { 0, 202 } } },
        // Beyond the open window a second start replaces the first.
        { "SecondStartReplacesOpenOne", EmbeddedKind::Gif,
            "GIF89a" + Filler(294) + "GIF89a" + Filler(94) + kGifEnd + Filler(10), { { 300, 102 } } },
        { "EndWithoutStartPassedOver", EmbeddedKind::Gif, Filler(20) + kGifEnd + Filler(20) + "GIF89a" + kGifEnd,
            { { 42, 8 } } },
        // In the window at 248 the end marker (280) comes before a start (300).
        { "EndBeforeStartClosesOpenFile", EmbeddedKind::Gif,
            "GIF89a" + Filler(274) + kGifEnd + Filler(18) + "GIF89a" + kGifEnd, { { 0, 282 }, { 300, 8 } } },
        { "GifCutAtFirstEndMarker", EmbeddedKind::Gif, "GIF89a" + kGifEnd + "more" + kGifEnd, { { 0, 8 } } },
        { "PngEndsFourBytesAfterIend", EmbeddedKind::Png, "ab" + kPngStart + "IHDR....IEND" + "CRC!" + "tail",
            { { 2, 24 } } },
        { "PngChecksumCutByEndOfInput", EmbeddedKind::Png, "ab" + kPngStart + "IENDCR", { { 2, 14 } } },
        { "XmlEndsBeforeTheSpace", EmbeddedKind::Xml, "zz<?xml version=\"1.0\"?><a/>" + kXmlEnd + "rest",
            { { 2, 25 } } },
        // The end marker is looked for from the start marker on, so a zero
        // after "<?xml " ends the document inside its own marker.
        { "XmlEndInsideStartMarker", EmbeddedKind::Xml, "<?xml " + Bytes(1, '\0') + "<?xml a" + kXmlEnd,
            { { 0, 5 }, { 7, 7 } } },
        { "StartOpenAtEndGivesNoFile", EmbeddedKind::Gif, "GIF89a" + Filler(1000), {} },
    };
}

class Crafted : public ::testing::TestWithParam<ScanCase> { };

TEST_P(Crafted, FindsExactlyTheseFiles)
{
    const ScanCase& c = GetParam();
    EXPECT_EQ(Scan(c.input, c.kind), c.expected);
    // The reference search must give the same answer, or the random comparison further down would
    // measure against a wrong model.
    EXPECT_EQ(test::WindowedScan(c.input, KindInfo(c.kind)), c.expected);
}

// GoogleTest needs these names to be unique and made of letters and digits, so new cases must keep
// to that.
INSTANTIATE_TEST_SUITE_P(Scanner, Crafted, ::testing::ValuesIn(CraftedCases()),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmbeddedScanner, NamesFilesAfterTheirOffset)
{
    // Eight upper-case hex digits with leading zeros; the length of 10 has no part in the name.
    EXPECT_EQ(EmbeddedFileName({ 0x1A2F0, 10 }, KindInfo(EmbeddedKind::Gif)), "0001A2F0.gif");
    EXPECT_EQ(EmbeddedFileName({ 0, 10 }, KindInfo(EmbeddedKind::Xml)), "00000000.xml");
}

TEST(EmbeddedScanner, ReportsProgressUpToTheWholeInput)
{
    const Bytes input = Filler(1000) + "GIF89a" + kGifEnd + Filler(1000);
    std::vector<int> values;
    ScanEmbeddedFiles(View(input), KindInfo(EmbeddedKind::Gif),
        { [](const EmbeddedFile&) { return true; }, [&values](int percent) { values.push_back(percent); } });
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 100);
    // Equal neighbours are allowed, a step back is not.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// Kinds whose markers overlap each other or themselves stress the window
// rules beyond what the three real kinds can.
const EmbeddedKindInfo kOverlapping { EmbeddedKind::Gif, "AB", "BA", 0, ".t" };
// The end marker occurs inside the start marker, and the negative extra moves the end back from
// there.
const EmbeddedKindInfo kSelfOverlapping { EmbeddedKind::Gif, "AAAA", "A", -3, ".t" };
// The start marker is also the first letter of the end marker, so in a run of Qs any letter may
// open a file or belong to its end.
const EmbeddedKindInfo kLongEnd { EmbeddedKind::Gif, "Q", "QQQ", 1, ".t" };

// Random bytes over a small alphabet with markers planted close to the
// places where windows begin and end.
Bytes RandomInput(std::mt19937& random, const EmbeddedKindInfo& kind, std::string_view alphabet)
{
    // The distance from one window to the next. For the 6-byte GIF start it is 248, the second
    // window of the crafted cases.
    const auto step = static_cast<int>(kScanWindow - 1 - kind.startMarker.size());
    std::uniform_int_distribution<int> length(0, 3000);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    // The length may be 0, so empty inputs are tried as well.
    Bytes input(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : input)
        c = alphabet[letter(random)];
    std::uniform_int_distribution<int> markers(0, 14);
    std::uniform_int_distribution<int> windows(0, 12);
    std::uniform_int_distribution<int> nudge(-12, 12);
    std::uniform_int_distribution<int> which(0, 2);
    int anchor = 0;
    for (int i = markers(random); i > 0; --i) {
        const int choice = which(random);
        // Near a multiple of the window step, near the window at the last
        // marker, or anywhere.
        const int at = choice == 0 ? windows(random) * step + nudge(random)
            : choice == 1          ? anchor + kScanWindow + nudge(random)
                                   : static_cast<int>(std::uniform_int_distribution<int>(0, 3000)(random));
        // One marker in three is an end marker. Starts are planted more often, which gives second
        // starts inside and beyond open windows.
        const std::string_view marker = which(random) == 0 ? kind.endMarker : kind.startMarker;
        for (std::size_t k = 0; k < marker.size(); ++k) {
            const auto position = static_cast<std::size_t>(at) + k;
            // A negative place drops the marker whole, and the test of at must come first because
            // the cast turns a negative value into a huge one. At the end of the input a marker is
            // cut instead, leaving a partial one.
            if (at >= 0 && position < input.size())
                input[position] = marker[k];
        }
        // Kept at 0 or above, so that the next choice of a place one window further on starts
        // inside the input.
        anchor = std::max(at, 0);
    }
    return input;
}

struct DifferentialCase {
    const char* name;
    EmbeddedKindInfo kind;
    // The letters drawn for the filler. A letter given several times is drawn more often, as the A
    // in "AAAAAAB". The literals need the sv suffix where they hold a zero byte.
    std::string_view alphabet;
};

class Differential : public ::testing::TestWithParam<DifferentialCase> { };

TEST_P(Differential, AgreesWithTheWindowedSearchOnRandomInputs)
{
    const DifferentialCase& c = GetParam();
    // A fixed seed repeats the same inputs in each run, so a failing round can be found again. The
    // distributions are left to the standard library, so another library may give other inputs.
    std::mt19937 random(20261218);
    std::size_t found = 0;
    for (int round = 0; round < 4000; ++round) {
        const Bytes input = RandomInput(random, c.kind, c.alphabet);
        const std::vector<EmbeddedFile> files = FindEmbeddedFiles(View(input), c.kind);
        // Stops at the first difference; the round number and the seed are enough to rebuild the
        // input.
        ASSERT_EQ(files, test::WindowedScan(input, c.kind)) << "round " << round << ", " << input.size() << " bytes";
        // Read through the smallest buffer, markers cross its edges often.
        ASSERT_EQ(FindEmbeddedFiles(SpanBytes(View(input)), c.kind, kScanWindow), files) << "round " << round;
        found += files.size();
    }
    // The inputs must give files in plenty, or the comparison proves little.
    EXPECT_GT(found, 2000u);
}

INSTANTIATE_TEST_SUITE_P(Scanner, Differential,
    ::testing::Values(DifferentialCase { "Gif", KindInfo(EmbeddedKind::Gif),
                          "\x00\x3B"
                          "GIF89a."sv },
        DifferentialCase { "Png", KindInfo(EmbeddedKind::Png), "\x89PNG\r\n\x1A\nIEND\xFF"sv },
        DifferentialCase { "Xml", KindInfo(EmbeddedKind::Xml), "<?xml \x00 x"sv },
        DifferentialCase { "Overlapping", kOverlapping, "ABBAC"sv },
        DifferentialCase { "SelfOverlapping", kSelfOverlapping, "AAAAAAB"sv },
        DifferentialCase { "LongEnd", kLongEnd, "QQQQR"sv }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pictavo
