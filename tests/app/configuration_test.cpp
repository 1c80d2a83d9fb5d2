// std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/configuration.h"
#include "app/fullflashcommands.h"
#include "app/recentfiles.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// The whole file a first run writes, in the order of its keys and with CRLF endings. Some tests
// expect it as output and others use it as starting content, so changing a default affects both.
constexpr const char* kFirstRunEnglish = "nConvert=\r\nLanguage=English\r\nTransparency=true\r\nCompressGPF=false\r\n"
                                         "DefaultGPF2=false\r\nZeroFilename=true\r\nHEXFilename=false\r\n"
                                         "ChanR=false\r\nChanG=false\r\nChanB=false\r\nChanA=false\r\n";

// Keeps the reported changes in order, not merely as totals, because one test asks which change
// came last.
class RecordingObserver final : public ProgramObserver {
public:
    std::vector<Change> changes;
    void changed(Change change) override { changes.push_back(change); }
    [[nodiscard]] int count(Change change) const
    {
        // std::count returns a signed difference type wider than int on common 64-bit platforms,
        // hence the cast.
        return static_cast<int>(std::count(changes.begin(), changes.end(), change));
    }
};

class ConfigurationTest : public ::testing::Test {
protected:
    // Only the path is set, no file is created. A test that does not call writeIni therefore
    // begins as a first run.
    ConfigurationTest()
    {
        t->paths.configFile = ini();
        t->observer = &observer;
    }
    [[nodiscard]] std::filesystem::path ini() const { return t.root / "Pictavo.ini"; }
    void writeIni(const std::string& text) { WriteFile(ini(), text); }

    TestProgram t;
    RecordingObserver observer;
};

// With no file present, reading writes the defaults and then takes effect at once: the language is
// set and both menu captions and message texts are in English.
TEST_F(ConfigurationTest, FirstRunCreatesTheDefaultsInEnglishWhenTheEnglishFileShips)
{
    ReadConfiguration(*t);
    EXPECT_EQ(ReadFile(ini()), kFirstRunEnglish);
    EXPECT_EQ(t->settings.language, "English");
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "&File");
    EXPECT_EQ(t->text("str_fnExi"), "File not found");
}

TEST_F(ConfigurationTest, FirstRunWithoutTheEnglishFileLeavesTheLanguageEmpty)
{
    // Points the language search at a folder without the English file, so the default language
    // cannot be chosen.
    t->paths.languageFolders = { t.root.path() };
    ReadConfiguration(*t);
    std::string expected = kFirstRunEnglish;
    // Cuts the seven letters of English, leaving the bare line "Language=". The key is still
    // written when it has no value.
    expected.replace(expected.find("English"), 7, "");
    EXPECT_EQ(ReadFile(ini()), expected);
    EXPECT_EQ(t->settings.language, "");
}

// One configuration text with the state expected after reading it. Keys missing from the text are
// expected at their starting values.
struct ReadCase {
    const char* name;
    const char* file;
    bool transparency;
    bool zeroPaddedNames;
    bool redChannel;
    const char* mru1; // nullptr: entry stays hidden
};

// Joins the fixture's file helpers with GoogleTest's parameter interface, so the cases use the
// same setup as the plain tests.
class ConfigurationReadTest : public ConfigurationTest, public ::testing::WithParamInterface<ReadCase> { };

TEST_P(ConfigurationReadTest, AppliesEachLineAsTheRulesSay)
{
    const ReadCase& c = GetParam();
    // Yes-or-no values are matched loosely but by case: "untrue" reads as true and "TRUE" as
    // false. The character after the key may be a colon or a blank instead of an equals sign. Text
    // values keep the blanks around them.
    writeIni(c.file);
    ReadConfiguration(*t);
    EXPECT_EQ(t->controls.checked(ControlId::TransparencyBox), c.transparency);
    EXPECT_EQ(t->settings.transparency, c.transparency);
    EXPECT_EQ(t->settings.zeroPaddedNames, c.zeroPaddedNames);
    // ChanR goes to the presets for the channels dialog. The flags in use stay off, so reading the
    // file does not filter the shown picture.
    EXPECT_FALSE(t->settings.channels.any());
    EXPECT_EQ(t->settings.channelPresets.red, c.redChannel);
    const std::optional<std::string>& mru1 = t->settings.recentFiles.entry(1);
    // Checked apart from the text, because value_or alone could not tell a hidden entry from one
    // that holds an empty text.
    EXPECT_EQ(mru1.has_value(), c.mru1 != nullptr);
    EXPECT_EQ(mru1.value_or(""), c.mru1 != nullptr ? c.mru1 : "");
}

// TestProgram starts from the first-run settings: ZeroFilename true.
INSTANTIATE_TEST_SUITE_P(Lines, ConfigurationReadTest,
    ::testing::Values(ReadCase { "CapitalsReadFalse", "Transparency=TRUE\r\n", false, true, false, nullptr },
        ReadCase { "UntrueReadsTrue", "Transparency=untrue\r\nChanR=untrue\r\n", true, true, true, nullptr },
        ReadCase { "AnySeparator", "Transparency:false\r\nZeroFilename false\r\n", false, false, false, nullptr },
        ReadCase { "LaterDuplicateWins", "MRU1=/a.bin\r\nMRU1=/b.bin\r\n", true, true, false, "/b.bin" },
        ReadCase { "AbsentKeysKeepTheirState", "ChanR=true\r\n", true, true, true, nullptr },
        ReadCase { "LoneCrEndsLines", "Transparency=false\rMRU1=/c d.bin\r", false, true, false, "/c d.bin" },
        ReadCase { "SpacesStayInTexts", "MRU1= /x.bin \r\n", true, true, false, " /x.bin " }),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigurationTest, TextValuesFillTheSettings)
{
    writeIni("nConvert=/opt/nconvert\r\nLanguage=Russian\r\nCompressGPF=true\r\nHEXFilename=true\r\n");
    ReadConfiguration(*t);
    EXPECT_EQ(t->settings.nConvert, "/opt/nconvert");
    EXPECT_EQ(t->settings.language, "Russian");
    EXPECT_TRUE(t->settings.cmpGPF);
    EXPECT_TRUE(t->settings.hexNames);
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "&Файл");
}

TEST_F(ConfigurationTest, ChangingTransparencyRedrawsAndKeepingItDoesNot)
{
    writeIni("Transparency=true\r\n");
    ReadConfiguration(*t);
    // The program starts with transparency on, so reading true changes nothing and must not cause
    // a redraw. The second read switches it off and reports one.
    EXPECT_EQ(observer.count(Change::Picture), 0);
    writeIni("Transparency=false\r\n");
    ReadConfiguration(*t);
    EXPECT_EQ(observer.count(Change::Picture), 1);
}

TEST_F(ConfigurationTest, WriteTakesTheSettingsAndTheRecentFilesInUse)
{
    t->settings.nConvert = "/usr/bin/nconvert";
    t->settings.language = "Russian";
    t->settings.transparency = false;
    t->settings.defGPF2 = true;
    // The preset is what reaches the file as ChanA=true; the channel flags in use are not what
    // gets written.
    t->settings.channelPresets.alpha = true;
    t->settings.recentFiles.set(1, "/f/a.bin");
    // The old line holds no key and value, so the rewrite has to drop it.
    writeIni("old content that must go\r\n");
    WriteConfiguration(*t);
    EXPECT_EQ(ReadFile(ini()),
        "nConvert=/usr/bin/nconvert\r\nLanguage=Russian\r\nTransparency=false\r\n"
        "CompressGPF=false\r\nDefaultGPF2=true\r\nZeroFilename=true\r\nHEXFilename=false\r\n"
        "ChanR=false\r\nChanG=false\r\nChanB=false\r\nChanA=true\r\nMRU1=/f/a.bin\r\n");
    // No file with the added ending .new may stay beside the configuration once writing is done.
    EXPECT_FALSE(std::filesystem::exists(t.root / "Pictavo.ini.new"));
}

TEST_F(ConfigurationTest, TheWindowPlacementAndKeysOfOtherVersionsSurviveARewrite)
{
    // Covers what a rewrite keeps: an unknown key stays with its whole value, the second equals
    // sign included, while the line without a key is lost. The configuration has to be read first,
    // as the rewrite takes the unknown key from what was read.
    writeIni("Language=English\r\nWindowGeometry=-10,20,700,600\r\nFutureKey=a=b\r\nno key here\r\n"
             "WindowSplitter=300,400\r\n");
    ReadConfiguration(*t);
    EXPECT_EQ(t->settings.placement.geometry, (std::vector<int> { -10, 20, 700, 600 }));
    EXPECT_EQ(t->settings.placement.splitter, (std::vector<int> { 300, 400 }));
    WriteConfiguration(*t);
    EXPECT_EQ(ReadFile(ini()),
        "nConvert=\r\nLanguage=English\r\nTransparency=true\r\nCompressGPF=false\r\nDefaultGPF2=false\r\n"
        "ZeroFilename=true\r\nHEXFilename=false\r\nChanR=false\r\nChanG=false\r\nChanB=false\r\nChanA=false\r\n"
        "WindowGeometry=-10,20,700,600\r\nWindowSplitter=300,400\r\nFutureKey=a=b\r\n");
    // Saving a placement replaces the two window lines instead of adding to them, and puts them at
    // the end. They stood before FutureKey after the write above and stand behind it now.
    SaveWindowPlacement(*t, { { 1, 2, 800, 650 }, { 250, 500 } });
    EXPECT_EQ(ReadFile(ini()),
        "nConvert=\r\nLanguage=English\r\nTransparency=true\r\nCompressGPF=false\r\nDefaultGPF2=false\r\n"
        "ZeroFilename=true\r\nHEXFilename=false\r\nChanR=false\r\nChanG=false\r\nChanB=false\r\nChanA=false\r\n"
        "FutureKey=a=b\r\nWindowGeometry=1,2,800,650\r\nWindowSplitter=250,500\r\n");
}

TEST_F(ConfigurationTest, APlacementThatIsNotWholeIsIgnored)
{
    // Each text breaks both values. Among the causes are a wrong count of numbers, a zero width, a
    // trailing comma, a leading blank and letters. In the case of 32000 with a width of 800 each
    // number fits by itself, but the right edge at 32800 passes the limit of 32767.
    const char* const lines[] = { "WindowGeometry=1,2,3\r\nWindowSplitter=5\r\n",
        "WindowGeometry=1,2,0,4\r\nWindowSplitter=-1,5\r\n", "WindowGeometry=1,2,3,4,5\r\nWindowSplitter=1,2,\r\n",
        "WindowGeometry=a,b,c,d\r\nWindowSplitter= 1,2\r\n", "WindowGeometry=\r\nWindowSplitter\r\n",
        // Beyond the window system's coordinates, or overflowing them.
        "WindowGeometry=2147483647,2147483647,1283,1283\r\nWindowSplitter=2147483647,1\r\n",
        "WindowGeometry=99999999999,0,800,600\r\nWindowSplitter=1,99999999999\r\n",
        "WindowGeometry=32000,0,800,600\r\nWindowSplitter=32768,1\r\n",
        "WindowGeometry=-32768,0,800,600\r\nWindowSplitter=-1,1\r\n",
        "WindowGeometry=0,0,32768,600\r\nWindowSplitter=1\r\n" };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // Starts from a usable placement, so empty lists afterwards prove that a bad line clears
        // the old value instead of leaving it.
        t->settings.placement = { { 1, 1, 1, 1 }, { 1, 1 } };
        writeIni(line);
        ReadConfiguration(*t);
        EXPECT_TRUE(t->settings.placement.geometry.empty());
        EXPECT_TRUE(t->settings.placement.splitter.empty());
    }
}

TEST_F(ConfigurationTest, APlacementAtTheEdgesOfTheCoordinatesIsKept)
{
    // The limits themselves are allowed: -32767 plus a width of 32767 puts the right edge at 0. A
    // splitter part may be 0, though a window width may not.
    writeIni("WindowGeometry=-32767,-32767,32767,32767\r\nWindowSplitter=32767,0\r\n");
    ReadConfiguration(*t);
    EXPECT_EQ(t->settings.placement.geometry, (std::vector<int> { -32767, -32767, 32767, 32767 }));
    EXPECT_EQ(t->settings.placement.splitter, (std::vector<int> { 32767, 0 }));
}

TEST_F(ConfigurationTest, ClosingWithoutAConfigurationFileWritesNone)
{
    // Without a file the placement is kept in the settings alone. Closing the program must not
    // create a configuration that would pass for an earlier run.
    SaveWindowPlacement(*t, { { 1, 2, 800, 650 }, { 250, 500 } });
    EXPECT_FALSE(std::filesystem::exists(ini()));
    EXPECT_EQ(t->settings.placement.splitter, (std::vector<int> { 250, 500 }));
}

TEST_F(ConfigurationTest, WriteIntoAFolderThatIsGoneKeepsNothingHalfWritten)
{
    t->paths.configFile = t.root / "missing-folder" / "Pictavo.ini";
    WriteConfiguration(*t);
    // The missing folder is not created either, so a failed write leaves the disk as it was.
    EXPECT_FALSE(std::filesystem::exists(t.root / "missing-folder"));
}

// A file from a Windows-1251 system, then a recent file named in UTF-8.
TEST_F(ConfigurationTest, AppendedRecentFilesKeepTheWholeFileInOneEncoding)
{
    // The period after the last escape matters, since a hexadecimal escape goes on for as long as
    // hexadecimal digits follow.
    writeIni(std::string(kFirstRunEnglish) + "MRU1=/f/\xCF\xF0\xEE\xF8\xE8\xE2\xEA\xE0.bin\r\n");
    ReadConfiguration(*t);
    AddRecentFile(*t, "/f/\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F.bin");
    // The same name as in the file above, now 16 bytes of UTF-8 instead of 8 single bytes.
    // Appending a UTF-8 line must convert the older text too, or one of the two names would be
    // misread later.
    const std::string oldName = "/f/\xD0\x9F\xD1\x80\xD0\xBE\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB0.bin";
    // A second program knows nothing of the first one's list, so its entries can come from the
    // file alone.
    TestProgram other;
    other->paths.configFile = ini();
    ReadConfiguration(*other);
    EXPECT_EQ(other->settings.recentFiles.entry(1).value_or(""), "/f/\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F.bin");
    EXPECT_EQ(other->settings.recentFiles.entry(2).value_or(""), oldName);
}

TEST_F(ConfigurationTest, OpeningAFullflashAppendsTheRecentFilesAndTheNextReadTakesTheLast)
{
    writeIni(kFirstRunEnglish);
    AddRecentFile(*t, "/f/a.bin");
    AddRecentFile(*t, "/f/b.bin");
    // Each opening appends the whole list without removing older lines. After b.bin the file holds
    // MRU1 twice, and as a later duplicate wins, reading gives b.bin first and a.bin second.
    EXPECT_EQ(ReadFile(ini()), std::string(kFirstRunEnglish) + "MRU1=/f/a.bin\r\nMRU1=/f/b.bin\r\nMRU2=/f/a.bin\r\n");
    TestProgram other;
    other->paths.configFile = ini();
    ReadConfiguration(*other);
    EXPECT_EQ(other->settings.recentFiles.entry(1).value_or(""), "/f/b.bin");
    EXPECT_EQ(other->settings.recentFiles.entry(2).value_or(""), "/f/a.bin");
    EXPECT_FALSE(other->settings.recentFiles.entry(3).has_value());
}

TEST_F(ConfigurationTest, ANewLanguageRelabelsTheOpenFullflashsInformation)
{
    writeIni("Language=English\r\n");
    ReadConfiguration(*t);
    EXPECT_EQ(OpenFullflash(*t, FullflashBuilder(FlashKind::SGold).write(t.work() / "flash.bin").string()).outcome,
        Outcome::Completed);
    EXPECT_EQ(t->controls.caption(ControlId::FullflashInfo),
        "Model: C75\rFirmware: 52\rLanguage pack: ru1\r\rPlatform: SGold\rManufacturer: SIEMENS");
    writeIni("Language=Russian\r\n");
    // Forgets the changes of opening, so the last one recorded belongs to the read that switches
    // the language.
    observer.changes.clear();
    ReadConfiguration(*t);
    EXPECT_EQ(t->controls.caption(ControlId::FullflashInfo),
        "Модель: C75\rПрошивка: 52\rЯзыковой пакет: ru1\r\rПлатформа: SGold\rПроизводитель: SIEMENS");
    EXPECT_EQ(observer.changes.back(), Change::Controls);
    // With the fullflash closed, a further read has nothing to relabel and must not bring the old
    // information back.
    CloseFullflash(*t);
    ReadConfiguration(*t);
    EXPECT_EQ(t->controls.caption(ControlId::FullflashInfo), "");
}

} // namespace
} // namespace pictavo::test
