// std
#include <string>

// gtest
#include <gtest/gtest.h>

#include "foundations/pathtext.h"
#include "picture/gpfcodec.h"
#include "support/fullflashbuilder.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::CliRun;
using test::FlashKind;
using test::FullflashBuilder;
using test::RunCli;
using test::TempDir;

// Builds a small fullflash with three picture entries over one block of picture data and runs the
// show command on each row. The first row must be described on standard output, and the other two
// must fail with a message on the error stream and nothing on standard output.
TEST(ShowCli, PrintsTheDescriptionOrNothing)
{
    TempDir dir;
    PictureBuffer picture;
    picture.width = 16;
    picture.height = 16;
    const Bytes data = EncodePicture(picture, 16, 16, 0x88, false);
    FullflashBuilder builder(FlashKind::SGold);
    // Row 0 matches the encoded data. Row 1 claims 250 x 10 over data made for 16 x 16, and row 2
    // differs only in its type, 0x83.
    builder.entry({ 16, 16, 0x88, 0x00, 0x200000, 0 })
        .entry({ 250, 10, 0x88, 0x00, 0x200000, 0 })
        .entry({ 16, 16, 0x83, 0x00, 0x200000, 0 })
        .bytesAt(0x200000, data);
    const std::string path = PathText(builder.write(dir / "flash.bin"));

    const CliRun shown = RunCli({ "show", path, "0" });
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.out, "0000 :: 16 x 16 :: 16bit :: compressed :: " + std::to_string(data.size()) + " bytes\n");

    for (const char* row : { "1", "2" }) {
        const CliRun refused = RunCli({ "show", path, row });
        EXPECT_EQ(refused.exitCode, 1) << row;
        EXPECT_EQ(refused.out, "") << row;
        EXPECT_NE(refused.err, "") << row;
    }
    EXPECT_NE(RunCli({ "show", path, "2" }).err.find("Not Supported GPF!"), std::string::npos);
    EXPECT_EQ(RunCli({ "show", path, "x" }).exitCode, 2);
}

} // namespace
} // namespace pictavo
