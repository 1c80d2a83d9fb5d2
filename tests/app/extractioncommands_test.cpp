// std
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/extractioncommands.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "picture/gpffile.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::Prompt;

// The explicit length 2 is required because the first byte is zero: a constructor taking a plain C
// string would stop there and yield an empty value. The two bytes are a GIF's closing block
// terminator and trailer.
const Bytes kGifEnd("\x00\x3B", 2);

// GoogleTest builds a new fixture for each test, so queued answers and recorded prompts don't
// carry over between tests. Within one test they do, which is why the looping tests reset them by
// hand.
struct ExtractionCommands : ::testing::Test {
    ExtractionCommands()
    {
        // The expected prompt texts below are the English ones, so the language has to be loaded
        // before a command runs.
        program.loadEnglish();
        // The folder must exist up front: filesInOut iterates it, and directory_iterator throws on
        // a missing directory.
        std::filesystem::create_directories(out());
    }

    [[nodiscard]] std::filesystem::path out() const { return program.work() / "out"; }
    [[nodiscard]] std::filesystem::path input() const { return program.work() / "input.bin"; }

    // The input exists and both dialogs are answered.
    void answerWith(const Bytes& bytes)
    {
        // Queues one file answer and one folder answer, enough for a single command run.
        test::WriteFile(input(), bytes);
        program.prompter.fileAnswers.push_back(PathText(input()));
        program.prompter.folderAnswers.push_back(PathText(out()));
    }

    [[nodiscard]] std::vector<std::string> filesInOut() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out()))
            names.push_back(PathText(entry.path().filename()));
        // directory_iterator gives entries in an unspecified order, so sorting is what makes
        // comparison with a fixed list reliable.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TestProgram program;
};

TEST_F(ExtractionCommands, ScanAsksForFileAndFolderWritesEachFileAndShowsTheCount)
{
    const Bytes gif1 = "GIF89a-one" + kGifEnd;
    const Bytes gif2 = "GIF89a-second" + kGifEnd;
    // The file names are the start offsets in eight hex digits. gif1 starts after 0x1A2F0 filler
    // bytes and is 10 + 2 = 12 bytes long; 300 more filler bytes put gif2 at 0x1A2F0 + 312 =
    // 0x1A428. Changing any of these lengths changes the second expected name.
    answerWith(Bytes(0x1A2F0, '\xFF') + gif1 + Bytes(300, '\xFF') + gif2 + "end");
    const auto written = AskExtractEmbeddedFiles(*program, EmbeddedKind::Gif).written;

    const std::vector<Prompt>& prompts = program.prompter.prompts;
    // ASSERT ends the test here on a wrong count, so the indexing below can't run past the end.
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].kind, Prompt::Kind::OpenFile);
    EXPECT_EQ(prompts[0].title, "Select File to open");
    ASSERT_EQ(prompts[0].request.filters.size(), 2u);
    EXPECT_EQ(prompts[0].request.filters[0].text, "FullFlash files (*.bin)");
    EXPECT_EQ(prompts[0].request.filters[0].pattern, "*.bin");
    EXPECT_EQ(prompts[0].request.filters[1].text, "All files (*.*)");
    EXPECT_EQ(prompts[0].request.filters[1].pattern, "*.*");
    EXPECT_EQ(prompts[1].kind, Prompt::Kind::Folder);
    EXPECT_EQ(prompts[1].title, "Select folder to save");
    EXPECT_EQ(prompts[1].flags, 65);
    EXPECT_EQ(prompts[2].kind, Prompt::Kind::Message);
    EXPECT_EQ(prompts[2].text, "Done successfully");
    // The scan reports its count of written files as the title of the closing message.
    EXPECT_EQ(prompts[2].title, "2");
    EXPECT_EQ(prompts[2].tone, MessageTone::Success);

    EXPECT_EQ(filesInOut(), (std::vector<std::string> { "0001A2F0.gif", "0001A428.gif" }));
    EXPECT_EQ(test::ReadFile(out() / "0001A2F0.gif"), gif1);
    EXPECT_EQ(test::ReadFile(out() / "0001A428.gif"), gif2);
    EXPECT_EQ(written, (std::vector<std::filesystem::path> { out() / "0001A2F0.gif", out() / "0001A428.gif" }));
    ASSERT_FALSE(program.progress.values.empty());
    EXPECT_EQ(program.progress.values.back(), 100);
}

TEST_F(ExtractionCommands, ScanOfAnEmptyInputShowsZero)
{
    // An empty file is valid input: the scan completes and reports zero instead of stopping with
    // an error.
    answerWith("");
    const CommandResult result = AskExtractEmbeddedFiles(*program, EmbeddedKind::Xml);
    EXPECT_EQ(result.outcome, Outcome::Completed);
    EXPECT_TRUE(result.written.empty());
    const auto messages = program.prompter.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Done successfully");
    EXPECT_EQ(messages[0].title, "0");
}

TEST_F(ExtractionCommands, DeclinedOverwriteSkipsThatFileOnly)
{
    const Bytes xml1 = "<?xml a";
    const Bytes xml2 = "<?xml b";
    // The first block takes 7 + 1 + 1 = 9 bytes and the dots 400, so the second starts at 409 =
    // 0x199, hence 00000199.xml. The expected content is xml2 alone, so neither the space nor the
    // zero byte after it may end up in the file.
    answerWith(xml1 + " " + Bytes(1, '\0') + Bytes(400, '.') + xml2 + " " + Bytes(1, '\0'));
    test::WriteFile(out() / "00000000.xml", "old");
    test::WriteFile(out() / "00000199.xml", "old too");
    // Answers are used in scan order: the file at offset 0 is declined, the one at 0x199 is
    // replaced.
    program.prompter.questionAnswers = { false, true };
    const CommandResult result = AskExtractEmbeddedFiles(*program, EmbeddedKind::Xml);

    const auto questions = program.prompter.questions();
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].question, Question::Overwrite);
    EXPECT_EQ(questions[0].text, PathText(out() / "00000000.xml") + "\rReplace it?");
    EXPECT_EQ(questions[0].title, "File already exists!");
    EXPECT_EQ(test::ReadFile(out() / "00000000.xml"), "old");
    EXPECT_EQ(test::ReadFile(out() / "00000199.xml"), xml2);
    EXPECT_EQ(result.outcome, Outcome::Completed);
    EXPECT_EQ(result.written, (std::vector<std::filesystem::path> { out() / "00000199.xml" }));
    EXPECT_EQ(result.skippedFiles, (std::vector<std::filesystem::path> { out() / "00000000.xml" }));
    // The count covers written files, so the declined one is left out and the title is 1, not 2.
    EXPECT_EQ(program.prompter.messages().back().title, "1");
}

TEST_F(ExtractionCommands, MissingInputShowsTheMissingFileMessage)
{
    const std::string missing = PathText(program.work() / "nothing.bin");
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and the braced list could not be deduced.
    for (auto command : { +[](Program& p) { return AskExtractEmbeddedFiles(p, EmbeddedKind::Png); },
             +[](Program& p) { return AskExtractFromGraphPatch(p); },
             +[](Program& p) { return AskExtractFromGPN(p); } }) {
        program.prompter.prompts.clear();
        program.prompter.fileAnswers = { missing };
        // This answer should stay unused: the two expected prompts are the file dialog and the
        // error, so the missing file is reported before a folder is asked for.
        program.prompter.folderAnswers = { PathText(out()) };
        const CommandResult result = command(*program);
        EXPECT_EQ(result.outcome, Outcome::Stopped);
        EXPECT_TRUE(result.written.empty());
        const auto& prompts = program.prompter.prompts;
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_EQ(prompts[1].kind, Prompt::Kind::Message);
        EXPECT_EQ(prompts[1].text, "File not found!\r" + missing);
        EXPECT_EQ(prompts[1].tone, MessageTone::Stop);
    }
}

TEST_F(ExtractionCommands, CancelInEitherDialogEndsWithoutAMessage)
{
    test::WriteFile(input(), "GIF89a" + kGifEnd);
    for (auto command : { +[](Program& p) { return AskExtractEmbeddedFiles(p, EmbeddedKind::Gif); },
             +[](Program& p) { return AskExtractFromGraphPatch(p); },
             +[](Program& p) { return AskExtractFromGPN(p); } }) {
        program.prompter.prompts.clear();
        // No answer is queued at this point, which stands for cancelling the file dialog. Later
        // passes rely on the file answer queued below having been used up by the previous command.
        EXPECT_EQ(command(*program).outcome, Outcome::Cancelled);
        ASSERT_EQ(program.prompter.prompts.size(), 1u);
        program.prompter.prompts.clear();
        program.prompter.fileAnswers = { PathText(input()) };
        EXPECT_EQ(command(*program).outcome, Outcome::Cancelled);
        ASSERT_EQ(program.prompter.prompts.size(), 2u);
        EXPECT_EQ(program.prompter.prompts[1].kind, Prompt::Kind::Folder);
    }
    // Checked once after the loop, so it covers both cancelled runs of all three commands.
    EXPECT_TRUE(filesInOut().empty());
}

// Builds one patch line: offset, old bytes, new bytes. The old half is zeros of the same length as
// the data, so four bytes at 0x100 give 00000100, a colon, eight zeros, then the data in hex.
std::string DataLine(std::uint32_t offset, const Bytes& data)
{
    return HexText(offset, 8) + ": " + BytesToHex(Bytes(data.size(), '\0'), false) + " " + BytesToHex(data, false);
}

TEST_F(ExtractionCommands, GraphPatchWritesPicturesAndPngsAndSkipsUnsafeNames)
{
    // Twenty bytes spread over two patch lines, 16 at 0x400B00 and 4 at 0x400B10, so the command
    // has to join adjacent lines. In the picture record, the replacement half begins 10 20 85,
    // matching the 16, 32 and 0x85 of the header expected below.
    const Bytes data = Bytes(16, 'p') + Bytes(4, 'q');
    const std::string patch = "; header\r\n\r\n; ##### Picture 012 #####\r\n"
                              "0008FC50: 10200500000123A0 1020850000400BA0\r\n\r\n"
        + DataLine(0x400B00, data.substr(0, 16)) + "\r\n" + DataLine(0x400B10, data.substr(16))
        + "\r\n\r\n; ##### PNG Picture ../escape #####\r\n" + DataLine(0x100, "evil")
        + "\r\n\r\n; ##### PNG Picture 0001A2F0 #####\r\n" + DataLine(0x1A2F0, "png!") + "\r\n";
    answerWith(patch);
    // With hexNames set, picture 012 is read as decimal 12 and named 00C.
    program->settings.hexNames = true;
    const auto written = AskExtractFromGraphPatch(*program).written;

    const auto& prompts = program.prompter.prompts;
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].title, "Select File to open");
    ASSERT_EQ(prompts[0].request.filters.size(), 1u);
    EXPECT_EQ(prompts[0].request.filters[0].text, "ViKlay Patch File (*.vkp)");
    EXPECT_EQ(prompts[0].request.filters[0].pattern, "*.vkp");
    EXPECT_EQ(prompts[1].title, "Select folder to save");
    EXPECT_EQ(prompts[2].kind, Prompt::Kind::Message);
    // The rejected block gives a notice and is skipped, while the PNG block after it is still
    // written.
    EXPECT_EQ(prompts[2].text, "Not a plain file name, block skipped!\r; ##### PNG Picture ../escape #####");
    EXPECT_EQ(prompts[2].tone, MessageTone::Notice);
    EXPECT_EQ(prompts[3].text, "Done successfully");
    EXPECT_EQ(prompts[3].title, "");
    EXPECT_EQ(prompts[3].tone, MessageTone::Success);

    EXPECT_EQ(filesInOut(), (std::vector<std::string> { "0001A2F0.png", "00C.gpf2" }));
    Bytes gpf = GpfHeaderBytes({ 16, 32, 0x85, 12, false }) + data;
    // The padding depends on header plus data, so it is computed from the size before being
    // appended.
    gpf += PaddingTo16(static_cast<std::int64_t>(gpf.size()));
    EXPECT_EQ(test::ReadFile(out() / "00C.gpf2"), gpf);
    EXPECT_EQ(test::ReadFile(out() / "0001A2F0.png"), "png!");
    // The output folder lies directly under work(), so this is where ../escape would have landed.
    EXPECT_FALSE(std::filesystem::exists(program.work() / "escape.png"));
    // Written files are listed in patch order, picture first, unlike the sorted directory listing
    // above.
    EXPECT_EQ(written, (std::vector<std::filesystem::path> { out() / "00C.gpf2", out() / "0001A2F0.png" }));
}

TEST_F(ExtractionCommands, GraphPatchWithoutBlocksStillSucceeds)
{
    answerWith("; nothing here\r\n");
    const CommandResult result = AskExtractFromGraphPatch(*program);
    EXPECT_EQ(result.outcome, Outcome::Completed);
    EXPECT_TRUE(result.written.empty());
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Done successfully" }));
}

TEST_F(ExtractionCommands, GpnSplitsIntoItsFiles)
{
    // The two pictures are joined without a separator, so the split has to follow from the
    // headers: 4 by 4 has 16 data bytes with 0x05 and 32 with 0x88. These also lead to the
    // different extensions, gpf and gpf2.
    const Bytes gpf = GpfHeaderBytes({ 4, 4, 0x05, 300, false }) + Bytes(16, 'a');
    const Bytes gpf2 = GpfHeaderBytes({ 4, 4, 0x88, 301, true }) + Bytes(32, 'b');
    answerWith(gpf + gpf2);
    test::WriteFile(out() / "0301.gpf2", "old");
    // One answer is enough, as 0300.gpf does not exist yet and raises no question.
    program.prompter.questionAnswers = { false };
    const auto written = AskExtractFromGPN(*program).written;

    const auto& prompts = program.prompter.prompts;
    ASSERT_EQ(prompts.size(), 4u);
    ASSERT_EQ(prompts[0].request.filters.size(), 1u);
    EXPECT_EQ(prompts[0].request.filters[0].text, "Graphic Patch N (*.gpn)");
    EXPECT_EQ(prompts[0].request.filters[0].pattern, "*.gpn");
    EXPECT_EQ(prompts[2].kind, Prompt::Kind::Question);
    EXPECT_EQ(prompts[3].text, "Done successfully");
    EXPECT_EQ(prompts[3].title, "");
    EXPECT_EQ(test::ReadFile(out() / "0300.gpf"), gpf);
    EXPECT_EQ(test::ReadFile(out() / "0301.gpf2"), "old");
    // The declined 0301.gpf2 is missing from the list, though the command still ends with the
    // success message.
    EXPECT_EQ(written, (std::vector<std::filesystem::path> { out() / "0300.gpf" }));
}

} // namespace
} // namespace pictavo
