// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "app/configuration.h"
#include "app/settingscommands.h"
#include "foundations/pathtext.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

constexpr const char* kSaved = "nConvert=/opt/nconvert\r\nLanguage=English\r\nTransparency=true\r\n"
                               "CompressGPF=true\r\nDefaultGPF2=false\r\nZeroFilename=true\r\nHEXFilename=false\r\n"
                               "ChanR=false\r\nChanG=true\r\nChanB=false\r\nChanA=false\r\nMRU1=/f/a.bin\r\n";

class SettingsCommandsTest : public ::testing::Test {
protected:
    SettingsCommandsTest()
    {
        t->paths.configFile = ini();
        WriteFile(ini(), kSaved);
    }
    [[nodiscard]] std::filesystem::path ini() const { return t.root / "Pictavo.ini"; }
    [[nodiscard]] bool applyEnabled() const { return t.program->controls.enabled(ControlId::SettingsApply); }

    TestProgram t;
};

TEST_F(SettingsCommandsTest, OpeningRefillsTheDialogWithApplyDisabled)
{
    t->controls.setEnabled(ControlId::SettingsApply, true);
    OpenSettingsDialog(*t);
    EXPECT_FALSE(applyEnabled());
    EXPECT_EQ(t->controls.caption(ControlId::ConverterPath), "/opt/nconvert");
    EXPECT_TRUE(t->controls.checked(ControlId::CompressGpfSetting));
    EXPECT_EQ(t->controls.caption(ControlId::SettingsDialog), "Settings");
    EXPECT_EQ(t->controls.caption(ControlId::LanguageFrame), "Select English");
}

TEST_F(SettingsCommandsTest, EveryEditEnablesApplyAndApplyDisablesIt)
{
    OpenSettingsDialog(*t);
    SetSettingsCheck(*t, ControlId::HexFilenameSetting, true);
    EXPECT_TRUE(applyEnabled());
    SettingsApply(*t);
    EXPECT_FALSE(applyEnabled());
    EXPECT_TRUE(t->settings.hexNames);
    SetSettingsText(*t, ControlId::ConverterPath, "/other");
    EXPECT_TRUE(applyEnabled());
}

TEST_F(SettingsCommandsTest, OkWithoutChangesRewritesTheSameFile)
{
    OpenSettingsDialog(*t);
    SettingsOK(*t);
    EXPECT_EQ(ReadFile(ini()), kSaved);
}

TEST_F(SettingsCommandsTest, ApplyWritesThenReadsBackSoTransparencyFollows)
{
    OpenSettingsDialog(*t);
    SetSettingsCheck(*t, ControlId::TransparencySetting, false);
    SettingsApply(*t);
    EXPECT_FALSE(t->controls.checked(ControlId::TransparencyBox));
    EXPECT_NE(ReadFile(ini()).find("Transparency=false\r\n"), std::string::npos);
}

TEST_F(SettingsCommandsTest, TypedLanguageNameIsNotSaved)
{
    OpenSettingsDialog(*t);
    SetSettingsText(*t, ControlId::LanguageName, "Klingon");
    SettingsApply(*t);
    EXPECT_NE(ReadFile(ini()).find("Language=English\r\n"), std::string::npos);
    EXPECT_EQ(t->controls.caption(ControlId::LanguageName), "English");
}

TEST_F(SettingsCommandsTest, BrowsedLanguageTakesEffectAtApplyWithItsOwnCaptions)
{
    OpenSettingsDialog(*t);
    t.prompter.fileAnswers.push_back(std::string(PICTAVO_BIN_DIR) + "/Russian.lng ");
    EXPECT_EQ(BrowseLanguageFile(*t).outcome, Outcome::Completed);
    const FileDialogRequest request = t.prompter.prompts.at(0).request;
    EXPECT_EQ(t.prompter.prompts.at(0).kind, Prompt::Kind::SaveFile);
    EXPECT_EQ(request.title, "Select File to open");
    EXPECT_EQ(request.filters.at(0).text, "Pictavo Language File (*.lng)");
    EXPECT_EQ(request.defaultExtension, "lng");
    EXPECT_EQ(t->settings.language, "Russian");
    EXPECT_EQ(t->controls.caption(ControlId::LanguageName), "Russian");
    EXPECT_TRUE(applyEnabled());
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "&File");
    SettingsApply(*t);
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "&Файл");
    EXPECT_EQ(t->controls.caption(ControlId::SettingsDialog), "Настройки");
    EXPECT_EQ(t->controls.caption(ControlId::LanguageFrame), "Выберите Russian");
}

// An installed program keeps its language files apart from the program file;
// the dialog starts where the chosen language was found.
TEST_F(SettingsCommandsTest, LanguageBrowseStartsInTheFolderOfTheCurrentLanguage)
{
    OpenSettingsDialog(*t);
    EXPECT_EQ(BrowseLanguageFile(*t).outcome, Outcome::Cancelled);
    EXPECT_EQ(TextPath(t.prompter.prompts.at(0).request.startFolder), std::filesystem::path(PICTAVO_BIN_DIR));
}

TEST_F(SettingsCommandsTest, LanguageBrowseStartsInTheProgramFolderWhenTheLanguageIsNowhere)
{
    WriteFile(ini(), "Language=Klingon\r\n");
    OpenSettingsDialog(*t);
    EXPECT_EQ(BrowseLanguageFile(*t).outcome, Outcome::Cancelled);
    EXPECT_EQ(TextPath(t.prompter.prompts.at(0).request.startFolder), t->paths.programFolder);
}

TEST_F(SettingsCommandsTest, BrowsingForAMissingFileChangesNothing)
{
    OpenSettingsDialog(*t);
    const std::string missing = (t.work() / "nconvert").string();
    t.prompter.fileAnswers.push_back(missing);
    EXPECT_EQ(BrowseNconvert(*t).outcome, Outcome::Stopped);
    EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "File not found!\r" + missing });
    EXPECT_EQ(t->controls.caption(ControlId::ConverterPath), "/opt/nconvert");
    EXPECT_FALSE(applyEnabled());
    WriteFile(missing, "#!/bin/sh\n");
    t.prompter.fileAnswers.push_back(missing);
    EXPECT_EQ(BrowseNconvert(*t).outcome, Outcome::Completed);
    EXPECT_EQ(t->controls.caption(ControlId::ConverterPath), missing);
    EXPECT_EQ(t->settings.nConvert, "/opt/nconvert");
}

TEST_F(SettingsCommandsTest, CancelWritesNothingAndTheNextOpeningRefills)
{
    OpenSettingsDialog(*t);
    SetSettingsCheck(*t, ControlId::CompressGpfSetting, false);
    CloseSettingsDialog(*t);
    EXPECT_EQ(ReadFile(ini()), kSaved);
    OpenSettingsDialog(*t);
    EXPECT_TRUE(t->controls.checked(ControlId::CompressGpfSetting));
}

} // namespace
} // namespace pictavo::test
