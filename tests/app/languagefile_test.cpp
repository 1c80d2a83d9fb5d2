// std
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "app/programpaths.h"
#include "settings/catalogue.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

void Load(TestProgram& t, const std::string& name, const std::string& text)
{
    WriteFile(t.root / (name + ".lng"), text);
    t->settings.language = name;
    ReadLanguage(*t);
}

// The shipped English file and the built-in texts say the same, so a file
// that lacks a key reads as if it had the English line.
TEST(LanguageFile, EveryMessageKeyHasTheShippedEnglishTextBuiltIn)
{
    const Bytes lines = "\n" + ReadFile(std::filesystem::path(PICTAVO_BIN_DIR) / "English.lng");
    TestProgram bare;
    TestProgram english;
    english.loadEnglish();
    for (const std::string key : MessageKeys()) {
        EXPECT_NE(lines.find("\n" + key + "="), Bytes::npos) << key;
        if (key != "str_Locale") {
            EXPECT_EQ(bare->text(key), english->text(key)) << key;
        }
    }
}

TEST(LanguageFile, CompositionsTakeTheWordsAsTheyStandWhenTheirLineIsRead)
{
    TestProgram t;
    Load(t, "Late", "cap_mnTsf=Find\r\ncap_mnSBMP=BMP\r\nstr_all=every\r\nstr_Def=first\r\n");
    EXPECT_EQ(t->controls.caption(ControlId::ExtractGifs), "Find GIF (all)");
    EXPECT_EQ(t->controls.caption(ControlId::ListSaveAsBmps), "BMP (all)");
    Load(t, "Late", "cap_mnTsf=Find\r\nstr_all=more\r\n");
    EXPECT_EQ(t->controls.caption(ControlId::ExtractXmls), "Find XML (every)");
    EXPECT_EQ(t->text("str_all"), "more");
}

TEST(LanguageFile, AbsentKeysKeepTheFormerLanguage)
{
    TestProgram t;
    t.loadEnglish();
    Load(t, "Partial", "cap_mnFileR=Datei\r\nstr_fnExi=\r\n");
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "Datei");
    EXPECT_EQ(t->controls.caption(ControlId::FileOpen), "&Open");
    EXPECT_EQ(t->text("str_fnExi"), "");
    EXPECT_EQ(t->text("str_Succes"), "Done successfully");
}

TEST(LanguageFile, ByteOrderMarkAndBlankBeforeTheSeparator)
{
    TestProgram t;
    Load(t, "Marked",
        "\xEF\xBB\xBF"
        "cap_mnFileR=Fichier\r\ncap_mnView =Vue\r\n");
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "Fichier");
    EXPECT_EQ(t->controls.caption(ControlId::ViewMenu), "=Vue");
}

TEST(LanguageFile, ANameReachingIntoAnotherFolderReadsNothing)
{
    TestProgram t;
    std::filesystem::create_directories(t.root / "elsewhere");
    WriteFile(t.root / "elsewhere" / "Other.lng", "cap_mnFileR=Other\r\n");
    t->settings.language = "elsewhere/Other";
    ReadLanguage(*t);
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "&File");
}

struct Shipped {
    const char* language;
    const char* findGif;
    const char* saveBmps;
    const char* check3;
    const char* frame1;
    const char* openTitle;
    const char* settingsMenu;
    const char* settingsTitle;
    const char* locale;
};

class ShippedLanguageTest : public ::testing::TestWithParam<Shipped> { };

TEST_P(ShippedLanguageTest, SetsEveryKeyAndComposesEveryCaption)
{
    TestProgram t;
    t->settings.language = GetParam().language;
    ReadLanguage(*t);
    for (const char* key : MessageKeys())
        EXPECT_FALSE(t->text(key).empty()) << key;
    EXPECT_EQ(t->controls.caption(ControlId::ExtractGifs), GetParam().findGif);
    EXPECT_EQ(t->controls.caption(ControlId::ListSaveAsBmps), GetParam().saveBmps);
    EXPECT_EQ(t->controls.caption(ControlId::DefaultGpf2Setting), GetParam().check3);
    EXPECT_EQ(t->controls.caption(ControlId::LanguageFrame), GetParam().frame1);
    EXPECT_EQ(t->openDialogTitle(), GetParam().openTitle);
    EXPECT_EQ(t->controls.caption(ControlId::SettingsMenu), GetParam().settingsMenu);
    EXPECT_EQ(t->controls.caption(ControlId::SettingsDialog), GetParam().settingsTitle);
    EXPECT_EQ(t->text("str_Locale"), GetParam().locale);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageTest,
    ::testing::Values(Shipped { "English", "Extract GIF (all)", "Save as &BMP (all)", "GPF2 as Default",
                          "Select English", "Select File to open", "&Settings", "Settings", "en" },
        Shipped { "Russian", "Извлечь GIF (все)", "Сохранить как &BMP (все)", "GPF2 по умолчанию", "Выберите Russian",
            "Выберите Файл для открытия", "&Настройки", "Настройки", "ru" }),
    [](const ::testing::TestParamInfo<Shipped>& info) { return std::string(info.param.language); });

// A line whose key the program does not read would leave its text in
// English, or empty, in that language.
TEST_P(ShippedLanguageTest, EveryLineOfTheFileIsReadIntoATextOrACaption)
{
    std::set<std::string> keys(MessageKeys().begin(), MessageKeys().end());
    keys.insert(CaptionKeys().begin(), CaptionKeys().end());
    const std::string file
        = ReadFile(std::filesystem::path(PICTAVO_BIN_DIR) / (std::string(GetParam().language) + ".lng"));
    std::istringstream lines(file);
    std::string line;
    int read = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line.find('=') == std::string::npos)
            continue;
        EXPECT_TRUE(keys.contains(line.substr(0, line.find('=')))) << line;
        ++read;
    }
    EXPECT_GT(read, 80);
}

} // namespace
} // namespace pictavo::test
