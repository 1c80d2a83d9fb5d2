// std
#include <optional>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/pictureendings.h"

namespace pictavo {
namespace {

using enum PictureFileKind;

TEST(PictureEndings, EachCommandTakesItsOwnEndings)
{
    // Each row holds what one name gives under the three uses, and nullopt means that use does not
    // take the name. "a.jpeg" is taken only by LoadPicture, while "FLASH.BIN" shows that Batch,
    // unlike FileOpen, minds the case of the letters.
    struct Case {
        const char* name;
        std::optional<PictureFileKind> fileOpen;
        std::optional<PictureFileKind> loadPicture;
        std::optional<PictureFileKind> batch;
    };
    const Case cases[] = {
        { "flash.bin", Fullflash, std::nullopt, Fullflash },
        { "FLASH.BIN", Fullflash, std::nullopt, std::nullopt },
        { "a.gpf2", Gpf, Gpf, Gpf },
        { "a.GPF", Gpf, Gpf, std::nullopt },
        // The last four characters decide where case does not count.
        { "agpf2", Gpf, Gpf, std::nullopt },
        { "a.png", Outside, Outside, Outside },
        { "a.Jpg", Outside, Outside, std::nullopt },
        { "a.jpeg", std::nullopt, Outside, std::nullopt },
        { "a.gif", Outside, Outside, Outside },
        { "a.txt", std::nullopt, std::nullopt, std::nullopt },
        { "bin", std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        // EXPECT lets the loop run on after a mismatch, so the name is added to tell which row
        // failed.
        EXPECT_EQ(PictureKindOf(c.name, EndingUse::FileOpen), c.fileOpen) << c.name;
        EXPECT_EQ(PictureKindOf(c.name, EndingUse::LoadPicture), c.loadPicture) << c.name;
        EXPECT_EQ(PictureKindOf(c.name, EndingUse::Batch), c.batch) << c.name;
    }
}

TEST(PictureEndings, AReplacementFolderIsSearchedInItsOwnOrder)
{
    const std::span<const char* const> endings = ReplacementFolderEndings();
    // The endings are copied into strings so that their text is compared and not their pointers.
    // Vector equality also checks order and count, so moving .gpf behind .bmp would fail here.
    EXPECT_EQ(std::vector<std::string>(endings.begin(), endings.end()),
        (std::vector<std::string> { ".gpf2", ".gpf", ".bmp", ".png", ".jpg", ".gif" }));
}

} // namespace
} // namespace pictavo
