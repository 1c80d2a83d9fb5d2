/*
 * Checks that byte access stays defined beyond the data and after the file behind it changes.
 * Sources come from literal bytes or from temporary files; the tests then read, slice or walk them
 * with a cursor, and bytes outside the data come back as zeros. The larger tests share one pattern
 * of capital letters, which holds no zero byte, so a zero in a result shows that the byte did not
 * come from the file. Those tests open the source first and only then replace or shorten the file.
 */
#include "foundations/bytesource.h"

// std
#include <algorithm>
#include <filesystem>

// GoogleTest
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "foundations/filewriter.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

TEST(ByteSourceTest, ReadsOutsideTheFileYieldZeroBytes)
{
    const ByteSource source = ByteSource::fromBytes("ABCD");
    // A read returns the length asked for and fills the gaps on either side, whereas a slice is
    // cut to what exists: slice(1, 100) of four bytes has three.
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
    // Folders can be opened for reading on some systems, so a refusal has to be explicit. An empty
    // file, by contrast, is a valid source of size 0.
    EXPECT_FALSE(ByteSource::openFile(dir.path()).has_value());
    test::WriteFile(dir / "empty.bin", Bytes());
    const auto empty = ByteSource::openFile(dir / "empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->size(), 0);
}

// Large enough to be mapped rather than copied.
constexpr std::int64_t kLargeFile = 1 << 20;

// The letter at offset i follows from i % 26, so expected bytes can be worked out by hand: 98 % 26
// is 20, which gives 'U'.
Bytes Numbered(std::int64_t size)
{
    Bytes bytes(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('A' + i % 26);
    return bytes;
}

TEST(ByteSourceTest, AFileReplacedOnDiskReadsAsItWasOpened)
{
    test::TempDir dir;
    const Bytes old = Numbered(kLargeFile);
    test::WriteFile(dir / "flash.bin", old);
    const auto source = ByteSource::openFile(dir / "flash.bin");
    ASSERT_TRUE(source.has_value());
    ASSERT_EQ(WriteFileSafely(dir / "flash.bin", Bytes(100, 'z')), WriteStatus::Written);
    EXPECT_EQ(source->size(), kLargeFile);
    EXPECT_EQ(source->read(0, kLargeFile), old);
}

#ifndef _WIN32
// Windows builds copy the file when it is opened, so there it keeps its bytes.
TEST(ByteSourceTest, AFileCutShortWhileOpenReadsZeroBytesPastItsNewEnd)
{
    struct Case {
        std::int64_t newSize;
        std::int64_t offset;
        Bytes expected;
    };
    // Each read straddles or lies past the new end. With 4096-byte pages, 100 falls in the first
    // page and 5000 in the second.
    const Case cases[] = {
        { 100, 98, Bytes("UV\0\0", 4) },
        { 100, kLargeFile - 2, Bytes(4, '\0') },
        { 0, 0, Bytes(4, '\0') },
        { 5000, 4998, Bytes("GH\0\0", 4) },
        { kLargeFile - 1, kLargeFile - 3, Bytes("TU\0\0", 4) },
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        test::WriteFile(dir / "flash.bin", Numbered(kLargeFile));
        const auto source = ByteSource::openFile(dir / "flash.bin");
        ASSERT_TRUE(source.has_value());
        std::filesystem::resize_file(dir / "flash.bin", static_cast<std::uintmax_t>(c.newSize));
        // The size stays as it was at opening, so offsets computed from it remain valid after the
        // cut.
        EXPECT_EQ(source->size(), kLargeFile) << c.newSize;
        EXPECT_EQ(source->read(c.offset, 4), c.expected) << c.newSize;
        const std::span<const std::uint8_t> rest = source->slice(c.newSize, kLargeFile);
        EXPECT_EQ(std::count(rest.begin(), rest.end(), 0), kLargeFile - c.newSize) << c.newSize;
    }
}

// A bus error outside the files the program maps is none of its business:
// it still ends the process, as it did before any file was mapped.
TEST(ByteSourceDeathTest, ABusErrorElsewhereStillEndsTheProcess)
{
    test::TempDir dir;
    test::WriteFile(dir / "flash.bin", Numbered(kLargeFile));
    test::WriteFile(dir / "other.bin", Numbered(kLargeFile));
    // The volatile pointer keeps the compiler from dropping a read whose result is unused; without
    // that read nothing would fault.
    EXPECT_DEATH(
        {
            const auto source = ByteSource::openFile(dir / "flash.bin");
            const int descriptor = ::open((dir / "other.bin").c_str(), O_RDONLY);
            const auto* other = static_cast<const volatile std::uint8_t*>(
                ::mmap(nullptr, kLargeFile, PROT_READ, MAP_PRIVATE, descriptor, 0));
            std::filesystem::resize_file(dir / "other.bin", 0);
            static_cast<void>(other[kLargeFile / 2]);
        },
        "");
}
#endif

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
    // The position moves on even when the read finds nothing, so it can exceed the size: two
    // bytes, three reads, position 3.
    EXPECT_EQ(cursor.position(), 3);
    cursor.seek(1);
    cursor.clearPassedEnd();
    EXPECT_EQ(cursor.take(3), Bytes("Y\0\0", 3));
    EXPECT_TRUE(cursor.passedEnd());
}

} // namespace
} // namespace pictavo
