// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "shell/desktopentry.h"

namespace pictavo {
namespace {

// Inside double quotes a backslash goes before the quote, the dollar sign, the backtick and the
// backslash itself. A percent sign is doubled because it starts a field code in an Exec line: a
// folder named %f becomes %%f and is not replaced by the opened file.
TEST(QuoteExecArgument, EscapesWhatADoubleQuotedArgumentCannotHoldAndDoublesPercent)
{
    const std::pair<std::string, std::string> cases[] = {
        { "/usr/bin/pictavo", "\"/usr/bin/pictavo\"" },
        { "/a b/p", "\"/a b/p\"" },
        { "/a\"b", "\"/a\\\"b\"" },
        { "/$HOME/`id`", "\"/\\$HOME/\\`id\\`\"" },
        { "/a\\b", "\"/a\\\\b\"" },
        { "/100%/%f", "\"/100%%/%%f\"" },
        { "/it's;&|<>", "\"/it's;&|<>\"" },
    };
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(QuoteExecArgument(argument), quoted) << argument;
}

// This is a second layer on top of the Exec quoting, so backslashes double again: the path /a\b is
// quoted as /a\\b and stored with four backslashes. A blank is escaped as \s at the start of the
// value but stays as it is further in.
TEST(EscapeDesktopValue, StoresBreaksAndBackslashesAsEscapesAndReadsThemBack)
{
    const std::pair<std::string, std::string> cases[] = {
        { "\"/a b/p\" %f", "\"/a b/p\" %f" },
        { "\"/a\\\\b\" %f", "\"/a\\\\\\\\b\" %f" },
        { "line\nbreak\ttab\rreturn", "line\\nbreak\\ttab\\rreturn" },
        { " leading blank", "\\sleading blank" },
        { "caf\xC3\xA9", "caf\xC3\xA9" },
        { "", "" },
    };
    for (const auto& [value, stored] : cases) {
        EXPECT_EQ(EscapeDesktopValue(value), stored) << value;
        EXPECT_EQ(UnescapeDesktopValue(stored), value) << value;
    }
}

TEST(EscapeDesktopValue, RefusesWhatTheFileCannotHold)
{
    // A lone E9 byte is not valid UTF-8, and the others hold control characters. The last string
    // needs its length, as the constructor would otherwise stop at the zero byte.
    for (const std::string& value :
        { std::string("caf\xE9"), std::string("a\x01z"), std::string("a\x7Fz"), std::string("a\0z", 3) })
        EXPECT_EQ(EscapeDesktopValue(value), std::nullopt);
}

TEST(UnescapeDesktopValue, KeepsUnknownEscapesAndALoneBackslash)
{
    EXPECT_EQ(UnescapeDesktopValue("a\\;b\\"), "a\\;b\\");
    EXPECT_EQ(UnescapeDesktopValue("\\s\\s"), "  ");
}

TEST(DesktopEntryText, WritesTheEntryAndReadsItsFieldsBack)
{
    // The line break in the command must be stored as the two characters \n, or the Exec value
    // would spill onto a second line of the file.
    const DesktopEntry entry { "Pictavo", "\"/a\nb\" %f", "pictavo", "application/x-gpffile;" };
    const std::optional<std::string> text = DesktopEntryText(entry);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
        "[Desktop Entry]\nType=Application\nName=Pictavo\nExec=\"/a\\nb\" %f\nIcon=pictavo\n"
        "MimeType=application/x-gpffile;\nNoDisplay=true\nTerminal=false\n");
    const DesktopEntry read = ReadDesktopEntry(*text);
    EXPECT_EQ(read.exec, entry.exec);
    EXPECT_EQ(read.icon, entry.icon);
    EXPECT_EQ(read.name, entry.name);
    EXPECT_EQ(read.mimeType, entry.mimeType);
}

TEST(DesktopEntryText, RefusesAnEntryWithAFieldItCannotHold)
{
    // One field that cannot be stored refuses the whole text, so no partial entry comes out.
    EXPECT_EQ(DesktopEntryText({ "Pictavo", "\"/caf\xE9\" %f", "pictavo", "application/x-gpffile;" }), std::nullopt);
}

TEST(ReadDesktopEntry, ReadsOnlyTheDesktopEntryGroup)
{
    // The Exec line belongs to an action group that comes first, so it must not leak into the
    // result; a field that is absent reads as empty.
    const DesktopEntry read = ReadDesktopEntry("[Desktop Action new]\nExec=other\n[Desktop Entry]\nIcon=i\n");
    EXPECT_EQ(read.exec, "");
    EXPECT_EQ(read.icon, "i");
}

} // namespace
} // namespace pictavo
