// Qt
#include <QBuffer>
#include <QImage>

// std
#include <cstdint>
#include <span>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "extraction/embeddedscanner.h"
#include "support/fullflashbuilder.h"

namespace pictavo {
namespace {

// A PNG as a real encoder writes it, with its compressed data and checksums.
Bytes PngFile()
{
    QImage image(7, 5, QImage::Format_ARGB32);
    // Half transparent, so the file carries an alpha channel.
    image.fill(QColor(10, 200, 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The length is passed on because PNG data holds zero bytes.
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A 1 x 1 GIF89a whose only 00 3B is its trailer.
const Bytes kGifFile("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00\x21\xF9\x04\x01\x00\x00\x00\x00"
                     "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
    43);
const Bytes kXmlDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><menu><item id=\"1\"/></menu>";

TEST(EmbeddedScanner, CarvesExactlyTheFilesEmbeddedInAFullflash)
{
    const Bytes png = PngFile();
    // The first two places are 0xF7 = 247 bytes apart, so each embedded file must stay shorter
    // than that or the second copy would overwrite the end of the first.
    const std::vector<std::int64_t> offsets = { 0x200000, 0x2000F7, 0x231001, 0x3F3F00 };
    test::FullflashBuilder builder(test::FlashKind::NewSGold);
    for (std::int64_t offset : offsets) {
        builder.bytesAt(offset, kGifFile);
        builder.bytesAt(offset + 0x4000, png);
        // The space and zero end the document for the scanner but are no part of the carved file,
        // so kXmlDocument is expected without them.
        builder.bytesAt(offset + 0x8000, kXmlDocument + Bytes(" \0", 2));
    }
    const Bytes flash = builder.build();
    const struct {
        EmbeddedKind kind;
        Bytes file;
        std::int64_t shift;
    } expectations[] = { { EmbeddedKind::Gif, kGifFile, 0 }, { EmbeddedKind::Png, png, 0x4000 },
        { EmbeddedKind::Xml, kXmlDocument, 0x8000 } };
    for (const auto& expected : expectations) {
        std::vector<Bytes> carved;
        std::vector<std::int64_t> at;
        // The view only points into flash, which must outlive the search.
        const std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(flash.data()), flash.size());
        for (const EmbeddedFile& file : FindEmbeddedFiles(view, KindInfo(expected.kind))) {
            carved.push_back(
                flash.substr(static_cast<std::size_t>(file.offset), static_cast<std::size_t>(file.length)));
            // Taking the shift off again lets all three kinds be compared with the same list of
            // offsets.
            at.push_back(file.offset - expected.shift);
        }
        // Equality of the whole lists also rules out extra finds elsewhere in the built image.
        EXPECT_EQ(at, offsets);
        EXPECT_EQ(carved, std::vector<Bytes>(offsets.size(), expected.file));
    }
}

} // namespace
} // namespace pictavo
