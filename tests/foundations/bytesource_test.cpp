#include "foundations/bytesource.h"

// GoogleTest
#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace pictavo {
namespace {

TEST(ByteSourceTest, ReadsOutsideTheFileYieldZeroBytes)
{
    const ByteSource source = ByteSource::fromBytes("ABCD");
    EXPECT_EQ(source.read(2, 4), Bytes("CD\0\0", 4));
    EXPECT_EQ(source.read(-2, 4), Bytes("\0\0AB", 4));
    EXPECT_EQ(source.read(10, 2), Bytes(2, '\0'));
    EXPECT_EQ(source.at(-1), 0);
    EXPECT_EQ(source.at(3), 'D');
    EXPECT_TRUE(source.slice(4, 1).empty());
    EXPECT_EQ(source.slice(1, 100).size(), 3u);
}

TEST(ByteSourceTest, ReadsAFileAndRefusesFoldersAndMissingFiles)
{
    test::TempDir dir;
    test::WriteFile(dir / "flash.bin", Bytes("\x01\x02\x03", 3));
    const auto source = ByteSource::openFile(dir / "flash.bin");
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(source->size(), 3);
    EXPECT_EQ(source->read(0, 3), Bytes("\x01\x02\x03", 3));
    EXPECT_FALSE(ByteSource::openFile(dir / "missing.bin").has_value());
    EXPECT_FALSE(ByteSource::openFile(dir.path()).has_value());
    test::WriteFile(dir / "empty.bin", Bytes());
    const auto empty = ByteSource::openFile(dir / "empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->size(), 0);
}

TEST(ByteCursorTest, NotesWhenAReadPassesTheEnd)
{
    const ByteSource source = ByteSource::fromBytes("XY");
    ByteCursor cursor(source);
    EXPECT_EQ(cursor.next(), 'X');
    EXPECT_EQ(cursor.next(), 'Y');
    EXPECT_FALSE(cursor.passedEnd());
    EXPECT_TRUE(cursor.atEnd());
    EXPECT_EQ(cursor.next(), 0);
    EXPECT_TRUE(cursor.passedEnd());
    EXPECT_EQ(cursor.position(), 3);
    cursor.seek(1);
    cursor.clearPassedEnd();
    EXPECT_EQ(cursor.take(3), Bytes("Y\0\0", 3));
    EXPECT_TRUE(cursor.passedEnd());
}

} // namespace
} // namespace pictavo
