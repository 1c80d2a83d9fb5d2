/*
 * Checks which paths count as readable input and how reads behave at the edges of the data. The
 * path check and the opening of a source must agree on the status for each kind of path. The
 * readers report how many bytes they delivered instead of filling up with zeros, so callers have
 * to use the returned count.
 */
#include "foundations/fileinfo.h"

// std
#include <array>
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "foundations/bytesource.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

TEST(InputFiles, OnlyRegularFilesAreOpenedAndAFifoNeverBlocks)
{
    test::TempDir dir;
    test::WriteFile(dir / "file.bin", "abc");
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::string name;
        InputStatus status;
    };
    std::vector<Case> cases = {
        { "file.bin", InputStatus::Readable },
        { "folder", InputStatus::NotAFile },
        { "missing", InputStatus::Missing },
        { "file.bin/below", InputStatus::Missing },
    };
#ifndef _WIN32
    std::filesystem::create_symlink(dir / "file.bin", dir / "link.bin");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    cases.push_back({ "link.bin", InputStatus::Readable });
    // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the test
    // here.
    cases.push_back({ "fifo", InputStatus::NotAFile });
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(CheckInput(dir / c.name), c.status) << c.name;
        // Starts as Readable so that the refused cases pass only if open overwrites it.
        InputStatus status = InputStatus::Readable;
        EXPECT_EQ(ByteSource::open(dir / c.name, status).has_value(), c.status == InputStatus::Readable) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
#ifndef _WIN32
    EXPECT_EQ(CheckInput("/dev/null"), InputStatus::NotAFile);
#endif
}

TEST(InputFiles, AFileCutShortWhileOpenReadsFewerBytesAndNoSignal)
{
    test::TempDir dir;
    test::WriteFile(dir / "flash.bin", Bytes(10000, 'x'));
    InputStatus status = InputStatus::Readable;
    const std::optional<FileReader> reader = FileReader::open(dir / "flash.bin", status);
    ASSERT_TRUE(reader);
    std::filesystem::resize_file(dir / "flash.bin", 100);
    std::array<std::uint8_t, 64> buffer {};
    EXPECT_EQ(reader->size(), 10000);
    // Of the 64 bytes asked for at offset 80, only 20 lie before the new end at 100.
    EXPECT_EQ(reader->readAt(80, buffer), 20u);
    EXPECT_EQ(reader->readAt(5000, buffer), 0u);
    // Shortening a file in place does not make it another file, so its identity still matches the
    // path.
    EXPECT_EQ(reader->identity(), IdentityOf(dir / "flash.bin"));
}

TEST(InputFiles, ReadsStayInsideTheBytes)
{
    const Bytes bytes = "0123456789";
    const SpanBytes span({ reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() });
    std::array<std::uint8_t, 4> buffer {};
    EXPECT_EQ(span.readAt(8, buffer), 2u);
    EXPECT_EQ(buffer[0], '8');
    EXPECT_EQ(span.readAt(10, buffer), 0u);
    // A negative offset gives nothing at all; the read is not moved up to the start of the data.
    EXPECT_EQ(span.readAt(-1, buffer), 0u);
}

TEST(FileMissingTest, AnswersFalseOnlyForReadableFiles)
{
    test::TempDir dir;
    test::WriteFile(dir / "a.bin", "data");
    EXPECT_FALSE(FileMissing(dir / "a.bin"));
    EXPECT_EQ(test::ReadFile(dir / "a.bin"), "data");
    EXPECT_TRUE(FileMissing(dir / "absent.bin"));
    // A folder counts as missing although it exists, so a true answer does not mean that the name
    // is free.
    EXPECT_TRUE(FileMissing(dir.path()));
}

} // namespace
} // namespace pictavo
