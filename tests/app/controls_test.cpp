#include "app/controls.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(ControlsTest, PlainCaptionsLoseTheMnemonicMarkAndKeepDoubledAmpersands)
{
    const std::pair<const char*, const char*> cases[] = {
        { "&File", "File" },
        { "Save as &GPF", "Save as GPF" },
        { "Fish && Chips", "Fish & Chips" },
        { "&&&Open", "&Open" },
        { "trailing&", "trailing" },
        { "no mark", "no mark" },
        { "", "" },
        { "&Настройки", "Настройки" },
    };
    for (const auto& [caption, plain] : cases)
        EXPECT_EQ(PlainCaption(caption), plain) << caption;
}

TEST(ControlsTest, BuiltInMenuCaptionsMarkOneLetterEach)
{
    const Controls controls;
    EXPECT_EQ(controls.caption("mnu_File"), "&File");
    EXPECT_EQ(controls.caption("mnu_FullFlash"), "F&ullFlash");
    EXPECT_EQ(controls.caption("mnu_PopupPic_SaveAsGPF_16bit"), "1&6 bit");
    EXPECT_EQ(controls.caption("Form3.Check5"), "R&emember");
    // Window titles show no mark.
    EXPECT_EQ(controls.caption("Form2"), "Settings");
    EXPECT_EQ(controls.caption("Form3"), "Channels");
}

} // namespace
} // namespace pictavo
