// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "shell/keyfile.h"

namespace pictavo {
namespace {

// The group is named without its brackets, while the file contents below show it with them.
const std::string kGroup = "Default Applications";
const std::string kKey = "application/x-gpffile";

// The result separates a missing key, nullopt, from a value that was found.
TEST(KeyFileValue, FindsTheFirstLineOfTheKeyInsideTheGroupOnly)
{
    struct Case {
        const char* name;
        std::string content;
        std::optional<std::string> value;
    };
    // A match needs the right group, the full key and no comment sign: application/x-gpffile2 must
    // not answer for application/x-gpffile. Blanks around the equals sign and the carriage return
    // at the line end are not part of the value, and the last line counts even without a line end.
    // If the key stands twice, the first line wins.
    const Case cases[] = {
        { "plain", "[Default Applications]\napplication/x-gpffile=a.desktop;\n", "a.desktop;" },
        { "blanks around the equals sign", "[Default Applications]\r\napplication/x-gpffile \t= a.desktop;\r\n",
            "a.desktop;" },
        { "first of two", "[Default Applications]\napplication/x-gpffile=a;\napplication/x-gpffile=b;\n", "a;" },
        { "other group", "[Added Associations]\napplication/x-gpffile=a;\n", std::nullopt },
        { "after the group", "[Default Applications]\n[Other]\napplication/x-gpffile=a;\n", std::nullopt },
        { "commented", "[Default Applications]\n#application/x-gpffile=a;\n", std::nullopt },
        { "longer key", "[Default Applications]\napplication/x-gpffile2=a;\n", std::nullopt },
        { "no line end", "[Default Applications]\napplication/x-gpffile=a;", "a;" },
        { "empty", "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFileValue(c.content, kGroup, kKey), c.value) << c.name;
}

// The file belongs to the user and may hold entries of other programs, so the expected texts are
// compared byte for byte, line ends included.
TEST(WithKeyFileValue, RewritesOnlyTheKeysLinesAndKeepsEveryOtherByte)
{
    struct Case {
        const char* name;
        std::string content;
        std::string expected;
    };
    // If the key is present, each of its lines in the group gets the new value and keeps its own
    // line end: with a and b stored, both become p.desktop, and the last line still ends without a
    // break. The same key in another group is left alone. If the key is missing, it goes directly
    // below the group header; if the group is missing, it is added at the end, after a break that
    // closes an unfinished last line.
    const Case cases[] = {
        { "empty file", "", "[Default Applications]\napplication/x-gpffile=p.desktop;\n" },
        { "replaced, CR LF kept",
            "# mine\r\n[Default Applications]\r\ntext/plain=gedit.desktop;\r\napplication/x-gpffile = old.desktop;\r\n"
            "[Added Associations]\r\napplication/x-gpffile=old.desktop;\r\n",
            "# mine\r\n[Default Applications]\r\ntext/plain=gedit.desktop;\r\napplication/x-gpffile=p.desktop;\r\n"
            "[Added Associations]\r\napplication/x-gpffile=old.desktop;\r\n" },
        { "every line of the key", "[Default Applications]\napplication/x-gpffile=a;\napplication/x-gpffile=b;",
            "[Default Applications]\napplication/x-gpffile=p.desktop;\napplication/x-gpffile=p.desktop;" },
        { "inserted after the header",
            "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default Applications]\ntext/plain=gedit.desktop;\n",
            "[Added Associations]\nimage/png=gimp.desktop;\n\n[Default "
            "Applications]\napplication/x-gpffile=p.desktop;\n"
            "text/plain=gedit.desktop;\n" },
        { "header on the last line", "[Default Applications]",
            "[Default Applications]\napplication/x-gpffile=p.desktop;\n" },
        { "group appended", "[Added Associations]\nimage/png=gimp.desktop;",
            "[Added Associations]\nimage/png=gimp.desktop;\n[Default "
            "Applications]\napplication/x-gpffile=p.desktop;\n" },
        { "a comment line of the key stays", "[Default Applications]\n# application/x-gpffile=a;\n",
            "[Default Applications]\napplication/x-gpffile=p.desktop;\n# application/x-gpffile=a;\n" },
    };
    for (const Case& c : cases) {
        const std::string result = WithKeyFileValue(c.content, kGroup, kKey, "p.desktop;");
        EXPECT_EQ(result, c.expected) << c.name;
        // Reading back ties both functions together: a new line placed in the wrong group or
        // behind another line of the key would give a different value.
        EXPECT_EQ(KeyFileValue(result, kGroup, kKey), "p.desktop;") << c.name;
    }
}

} // namespace
} // namespace pictavo
