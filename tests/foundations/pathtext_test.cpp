/*
 * Checks the helpers that handle paths as UTF-8 text: completing a folder with a separator,
 * comparing an extension, and converting between text and std::filesystem::path. The expectations
 * differ by platform where separators and native path encoding do.
 */
#include "foundations/pathtext.h"

// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(WithTrailingSeparatorTest, AppendsTheSeparatorOnlyWhenMissing)
{
    struct Case {
        const char* folder;
        const char* expected;
    };
#ifdef _WIN32
    // Either slash counts as a separator on Windows, so C:/Flash/out/ stays as it is, while an
    // added one is a backslash. C: gains one too, which turns a drive-relative path into the root
    // of the drive.
    const Case cases[] = {
        { "C:\\Flash\\out", "C:\\Flash\\out\\" },
        { "C:\\Flash\\out\\", "C:\\Flash\\out\\" },
        { "C:/Flash/out/", "C:/Flash/out/" },
        { "C:", "C:\\" },
        { "\\\\server\\share", "\\\\server\\share\\" },
    };
#else
    const Case cases[] = {
        { "/tmp/out", "/tmp/out/" },
        { "/tmp/out/", "/tmp/out/" },
        { "/", "/" },
    };
#endif
    for (const Case& c : cases)
        EXPECT_EQ(WithTrailingSeparator(c.folder), c.expected) << c.folder;
}

TEST(HasExtensionTest, LettersCompareWithoutRegardToCase)
{
    // The extension is compared with the end of the name, dot included: agpf lacks the dot and a
    // trailing blank spoils the match.
    for (const char* name : { "a.gpf", "A.GPF", "x/b.Gpf", ".gpf" })
        EXPECT_TRUE(HasExtension(name, ".gpf")) << name;
    for (const char* name : { "a.gpf2", "agpf", "gpf", "a.gpf " })
        EXPECT_FALSE(HasExtension(name, ".gpf")) << name;
}

TEST(PathTextTest, CyrillicNamesSurviveTheWayToAPathAndBack)
{
#ifdef _WIN32
    const std::u8string text = u8"C:\\Прошивки\\картинка.gpf2";
#else
    const std::u8string text = u8"/home/user/Прошивки/картинка.gpf2";
#endif
    // A u8string holds char8_t and does not convert to std::string, so the bytes are copied one by
    // one.
    const std::string utf8(text.begin(), text.end());
    const std::filesystem::path path = TextPath(utf8);
    EXPECT_TRUE(path.filename().u8string() == u8"картинка.gpf2");
    EXPECT_TRUE(path.parent_path().filename().u8string() == u8"Прошивки");
#ifdef _WIN32
    // The system's own form of the name: UTF-16, not the bytes of a code page.
    EXPECT_EQ(path.filename().native(), L"\x043A\x0430\x0440\x0442\x0438\x043D\x043A\x0430.gpf2");
#endif
    EXPECT_EQ(PathText(path), utf8);
}

} // namespace
} // namespace pictavo
