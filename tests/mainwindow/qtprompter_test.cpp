// GoogleTest
#include <gtest/gtest.h>

#include "mainwindow/qtprompter.h"

namespace pictavo {
namespace {

TEST(QtPrompter, EachCarriageReturnBecomesALineBreak)
{
    EXPECT_EQ(DisplayText("File not found!\r/a b.bin"), "File not found!\n/a b.bin");
    EXPECT_EQ(DisplayText("a\r\rb"), "a\n\nb");
    EXPECT_EQ(DisplayText("Применить для всех?"), QString::fromUtf8("Применить для всех?"));
}

TEST(QtPrompter, FiltersListTheirPatternsAsQtReadsThemInBothCases)
{
    EXPECT_EQ(QtFilter({ "FullFlash files (*.bin)", "*.bin" }), "FullFlash files (*.bin *.BIN)");
    EXPECT_EQ(
        QtFilter({ "Graphic files (*.gpf;*.gpf2)", "*.gpf;*.gpf2" }), "Graphic files (*.gpf *.gpf2 *.GPF *.GPF2)");
    EXPECT_EQ(
        QtFilter({ "nConvert File (nconvert)", "nconvert;nconvert.exe" }), "nConvert File (nconvert nconvert.exe)");
}

} // namespace
} // namespace pictavo
