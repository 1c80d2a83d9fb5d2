#include "foundations/textencoding.h"

// std
#include <cstdlib>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace pictavo {
namespace {

TEST(IsValidUtf8Test, AcceptsWellFormedTextOnly)
{
    const std::string valid[]
        = { "", "plain", "\xD0\x9A\xD0\xB0", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF" };
    for (const std::string& text : valid)
        EXPECT_TRUE(IsValidUtf8(text)) << text;
    const std::string invalid[] = {
        "\x80", // stray continuation byte
        "\xD0", // cut off
        "a\xE2\x82", // cut off at the end
        "\xC0\xAF", // overlong
        "\xE0\x80\xAF", // overlong
        "\xF0\x80\x80\xAF", // overlong
        "\xED\xA0\x80", // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // no such lead byte
        "\xCA\xE0\xF0\xF2", // Windows-1251
    };
    for (const std::string& text : invalid)
        EXPECT_FALSE(IsValidUtf8(text)) << text;
}

// "Картинка" and "café" in UTF-8, Windows-1251 and Windows-1252.
const std::string kCyrillicUtf8 = "\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB8\xD0\xBD\xD0\xBA\xD0\xB0";
const std::string kCyrillic1251 = "\xCA\xE0\xF0\xF2\xE8\xED\xEA\xE0";
const std::string kLatinUtf8 = "caf\xC3\xA9";
const std::string kLatin1252 = "caf\xE9";

struct SystemTextCase {
    std::string utf8;
    std::string file; // the bytes the file holds
};

// What this system's code page makes of the texts; empty for a code page the
// test does not know.
std::vector<SystemTextCase> CasesOfThisSystem()
{
#ifdef _WIN32
    switch (GetACP()) {
    case 1251:
        return { { kCyrillicUtf8, kCyrillic1251 }, { kLatinUtf8, kLatinUtf8 }, { "C:\\a b.ini", "C:\\a b.ini" } };
    case 1252:
        return { { kLatinUtf8, kLatin1252 }, { kCyrillicUtf8, kCyrillicUtf8 }, { "C:\\a b.ini", "C:\\a b.ini" } };
    default:
        return {};
    }
#else
    return { { kCyrillicUtf8, kCyrillicUtf8 }, { kLatinUtf8, kLatinUtf8 }, { "/a b.ini", "/a b.ini" } };
#endif
}

#ifdef _WIN32
TEST(SystemTextTest, RunsInTheCodePageItWasStartedFor)
{
    // Set where the test is started in a chosen code page (Wine takes it from
    // the locale).
    const char* expected = std::getenv("PICTAVO_EXPECTED_CODE_PAGE");
    if (expected == nullptr)
        GTEST_SKIP() << "started without a code page to check";
    EXPECT_EQ(std::to_string(GetACP()), expected);
}
#endif

TEST(SystemTextTest, WritesTheCodePageWhereItHoldsTheTextAndReadsItBack)
{
    const std::vector<SystemTextCase> cases = CasesOfThisSystem();
    ASSERT_FALSE(cases.empty()) << "a code page this test knows no cases for";
    for (const SystemTextCase& c : cases) {
        EXPECT_EQ(Utf8ToSystemText(c.utf8), c.file) << c.utf8;
        EXPECT_EQ(SystemTextToUtf8(c.file), c.utf8) << c.utf8;
    }
}

TEST(SystemTextTest, BytesThatAreNoUtf8ReadInTheSystemsCodePage)
{
#ifdef _WIN32
    const std::string expected = GetACP() == 1252 ? "\xC3\x8A\xC3\xA0\xC3\xB0\xC3\xB2" : kCyrillicUtf8.substr(0, 8);
#else
    const std::string expected = kCyrillicUtf8.substr(0, 8);
#endif
    EXPECT_EQ(SystemTextToUtf8(kCyrillic1251.substr(0, 4)), expected);
    EXPECT_EQ(SystemTextToUtf8("MRU1=C:\\" + kCyrillic1251.substr(0, 4) + "\r\n"), "MRU1=C:\\" + expected + "\r\n");
}

TEST(SystemTextTest, BytesThatAreNoUtf8AreWrittenAsTheyStand)
{
    const std::string bytes = "a\xFF\xFE";
    EXPECT_EQ(Utf8ToSystemText(bytes), bytes);
}

#ifdef _WIN32
TEST(WideTextTest, Utf8AndUtf16CarryTheSameCharacters)
{
    const std::wstring wide = L"\x041A\x0430\x0440\x0442\x0438\x043D\x043A\x0430 \xD834\xDD1E";
    const std::string utf8 = kCyrillicUtf8 + " \xF0\x9D\x84\x9E";
    EXPECT_EQ(WideFromUtf8(utf8), wide);
    EXPECT_EQ(Utf8FromWide(wide), utf8);
    EXPECT_EQ(WideFromUtf8(""), L"");
}
#endif

} // namespace
} // namespace pictavo
