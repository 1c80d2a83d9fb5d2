/*
 * Checks how captions carry the ampersand that marks a keyboard letter, and that a fresh set of
 * controls has its built-in English captions.
 */
#include "app/controls.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(ControlsTest, PlainCaptionsLoseTheMnemonicMarkAndKeepDoubledAmpersands)
{
    // A single ampersand is dropped and a doubled one becomes a real one. In "&&&Open" the first
    // two make one ampersand and the third is the mark, leaving "&Open".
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
    // No language file is loaded here, so these are the captions present before any translation.
    const Controls controls;
    EXPECT_EQ(controls.caption(ControlId::FileMenu), "&File");
    EXPECT_EQ(controls.caption(ControlId::FullflashMenu), "F&ullFlash");
    EXPECT_EQ(controls.caption(ControlId::PictureSaveAsGpf16bit), "1&6 bit");
    EXPECT_EQ(controls.caption(ControlId::ChannelsRemember), "R&emember");
    // Window titles show no mark.
    EXPECT_EQ(controls.caption(ControlId::SettingsDialog), "Settings");
    EXPECT_EQ(controls.caption(ControlId::ChannelsDialog), "Channels");
}

} // namespace
} // namespace pictavo
