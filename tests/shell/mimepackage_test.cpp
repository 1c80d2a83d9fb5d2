// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "shell/mimepackage.h"

namespace pictavo {
namespace {

// Compares the exact text, indentation included. The patterns appear in the order in which they
// were given.
TEST(MimePackageText, WritesThePackageTheDesktopReads)
{
    const std::string text
        = MimePackageText({ { "application/x-gpffile", "Graphic Patch File", { "*.gpf", "*.gpf2" } } });
    EXPECT_EQ(text,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "    <mime-type type=\"application/x-gpffile\">\n"
        "        <comment>Graphic Patch File</comment>\n"
        "        <glob pattern=\"*.gpf\"/>\n"
        "        <glob pattern=\"*.gpf2\"/>\n"
        "    </mime-type>\n"
        "</mime-info>\n");
}

TEST(ReadMimePackage, ReadsBackWhatWasWrittenMarkupCharactersIncluded)
{
    // The ampersand, the angle brackets and the quotes must be escaped when written, both in the
    // comment text and in the pattern attribute, or the XML would not parse. The second entry
    // shows that an empty comment and an empty pattern list survive the trip.
    const std::vector<MimeTypeEntry> entries
        = { { "application/x-a", "A & <b> \"c\"", { "*.a&b", "*.<" } }, { "application/x-empty", "", {} } };
    const auto read = ReadMimePackage(MimePackageText(entries));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, entries);
}

// The German comment comes first but carries a language, so it must not be taken. Unknown elements
// are passed over, both inside a type and beside it.
TEST(ReadMimePackage, TakesTheCommentWithoutLanguageAndSkipsOtherElements)
{
    const auto read = ReadMimePackage(
        "<?xml version=\"1.0\"?><mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"
        "<mime-type type=\"application/x-gpffile\"><comment xml:lang=\"de\">Grafik</comment>"
        "<magic><match type=\"string\" offset=\"0\" value=\"x\"/></magic><comment>Graphic</comment>"
        "<glob pattern=\"*.gpf\"/></mime-type><other/></mime-info>");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<MimeTypeEntry> { { "application/x-gpffile", "Graphic", { "*.gpf" } } }));
}

TEST(ReadMimePackage, RefusesWhatIsNoWellFormedPackage)
{
    // The cases are empty input, plain text, a foreign root element, elements left open and a
    // second root after the first. They give nullopt and not an empty list, so a caller can tell a
    // broken package from an empty one.
    for (const char* xml :
        { "", "garbage", "<other/>", "<mime-info><mime-type type=\"a\">", "<mime-info></mime-info><extra>" })
        EXPECT_EQ(ReadMimePackage(xml), std::nullopt) << xml;
}

} // namespace
} // namespace pictavo
