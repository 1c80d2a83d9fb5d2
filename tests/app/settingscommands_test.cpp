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

// Drives the settings dialog's commands and compares three places: the draft the dialog edits, the
// settings the program runs on, and the configuration file. Opening fills the draft from the file,
// edits mark the draft as changed, and applying carries it into settings and file. A browsed
// language is the exception, as it reaches the settings before Apply. This text has the lines in
// the order and with the CRLF ends the program writes, so a save without edits can be compared
// byte for byte.
constexpr const char* kSaved = "nConvert=/opt/nconvert\r\nLanguage=English\r\nTransparency=true\r\n"
                               "CompressGPF=true\r\nDefaultGPF2=false\r\nZeroFilename=true\r\nHEXFilename=false\r\n"
                               "ChanR=false\r\nChanG=true\r\nChanB=false\r\nChanA=false\r\nMRU1=/f/a.bin\r\n";

class SettingsCommandsTest : public ::testing::Test {
protected:
    SettingsCommandsTest()
    {
        // Both steps come before any command, because opening the dialog reads the file at this
        // path.
        t->paths.configFile = ini();
        WriteFile(ini(), kSaved);
    }
    [[nodiscard]] std::filesystem::path ini() const { return t.root / "Pictavo.ini"; }
    [[nodiscard]] bool applyEnabled() const { return draft().changed; }
    // The draft exists only while the dialog is open; value() throws otherwise, so call this and
    // applyEnabled() between opening and closing.
    [[nodiscard]] const SettingsDraft& draft() const { return t.program->settingsDraft.value(); }

    TestProgram t;
};

TEST_F(SettingsCommandsTest, OpeningRefillsTheDialogWithApplyDisabled)
{
    OpenSettingsDialog(*t);
    EXPECT_FALSE(applyEnabled());
    EXPECT_EQ(draft().nConvert, "/opt/nconvert");
    EXPECT_EQ(draft().languageName, "English");
    EXPECT_TRUE(draft().cmpGPF);
    EXPECT_TRUE(draft().transparency);
    EXPECT_EQ(t->controls.caption(ControlId::SettingsDialog), "Settings");
    EXPECT_EQ(t->controls.caption(ControlId::LanguageFrame), "Select English");
}

TEST_F(SettingsCommandsTest, EveryEditEnablesApplyAndApplyDisablesIt)
{
    OpenSettingsDialog(*t);
    SetSettingsCheck(*t, &SettingsDraft::hexNames, true);
    EXPECT_TRUE(applyEnabled());
    SettingsApply(*t);
    EXPECT_FALSE(applyEnabled());
    EXPECT_TRUE(t->settings.hexNames);
    // A second edit, this time of a text, shows that Apply left the dialog open and that the
    // changed flag can rise again.
    SetSettingsText(*t, &SettingsDraft::nConvert, "/other");
    EXPECT_TRUE(applyEnabled());
}

TEST_F(SettingsCommandsTest, OkWithoutChangesRewritesTheSameFile)
{
    OpenSettingsDialog(*t);
    SettingsOK(*t);
    // The comparison covers the MRU1 line too, so saving the settings must keep the recent files.
    EXPECT_EQ(ReadFile(ini()), kSaved);
}

TEST_F(SettingsCommandsTest, ApplyWritesAndTheTransparencyBoxFollows)
{
    OpenSettingsDialog(*t);
    SetSettingsCheck(*t, &SettingsDraft::transparency, false);
    SettingsApply(*t);
    // The box belongs to the main window, not to the dialog, and has to show the new value once it
    // is applied.
    EXPECT_FALSE(t->controls.checked(ControlId::TransparencyBox));
    EXPECT_NE(ReadFile(ini()).find("Transparency=false\r\n"), std::string::npos);
}

TEST_F(SettingsCommandsTest, TypedLanguageNameIsNotSaved)
{
    OpenSettingsDialog(*t);
    SetSettingsText(*t, &SettingsDraft::languageName, "Klingon");
    SettingsApply(*t);
    EXPECT_NE(ReadFile(ini()).find("Language=English\r\n"), std::string::npos);
    // The draft goes back to the name in force, so the dialog does not go on showing a language
    // that was not taken.
    EXPECT_EQ(draft().languageName, "English");
}

TEST_F(SettingsCommandsTest, BrowsedLanguageTakesEffectAtApplyWithItsOwnCaptions)
{
    OpenSettingsDialog(*t);
    // The answer ends in a blank, and the language must still come out as "Russian".
    t.prompter.fileAnswers.push_back(std::string(PICTAVO_BIN_DIR) + "/Russian.lng ");
    EXPECT_EQ(BrowseLanguageFile(*t).outcome, Outcome::Completed);
    const FileDialogRequest request = t.prompter.prompts.at(0).request;
    EXPECT_EQ(t.prompter.prompts.at(0).kind, Prompt::Kind::SaveFile);
    EXPECT_EQ(request.title, "Select File to open");
    EXPECT_EQ(request.filters.at(0).text, "Pictavo Language File (*.lng)");
    EXPECT_EQ(request.defaultExtension, "lng");
    // The chosen language is in the settings at once, while the captions stay English until
    // SettingsApply below.
    EXPECT_EQ(t->settings.language, "Russian");
    EXPECT_EQ(draft().languageName, "Russian");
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
    // No answer is queued, so the prompter cancels; the request is recorded all the same and its
    // start folder can be read.
    EXPECT_EQ(BrowseLanguageFile(*t).outcome, Outcome::Cancelled);
    EXPECT_EQ(TextPath(t.prompter.prompts.at(0).request.startFolder), std::filesystem::path(PICTAVO_BIN_DIR));
}

TEST_F(SettingsCommandsTest, LanguageBrowseStartsInTheProgramFolderWhenTheLanguageIsNowhere)
{
    // Replaces the saved text before the dialog opens, so opening meets a language that has no
    // file.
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
    // A failed choice is reported with the path after a carriage return, and it leaves both the
    // draft and its changed flag alone.
    EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "File not found!\r" + missing });
    EXPECT_EQ(draft().nConvert, "/opt/nconvert");
    EXPECT_FALSE(applyEnabled());
    WriteFile(missing, "#!/bin/sh\n");
    // The same path is answered again now that the file exists, so only its presence makes the
    // difference.
    t.prompter.fileAnswers.push_back(missing);
    EXPECT_EQ(BrowseNconvert(*t).outcome, Outcome::Completed);
    EXPECT_EQ(draft().nConvert, missing);
    // Browsing fills the draft only; the settings keep the old path until Apply.
    EXPECT_EQ(t->settings.nConvert, "/opt/nconvert");
}

TEST_F(SettingsCommandsTest, CancelWritesNothingAndTheNextOpeningRefills)
{
    OpenSettingsDialog(*t);
    SetSettingsCheck(*t, &SettingsDraft::cmpGPF, false);
    CloseSettingsDialog(*t);
    EXPECT_FALSE(t->settingsDraft.has_value());
    EXPECT_TRUE(t->settings.cmpGPF);
    EXPECT_EQ(ReadFile(ini()), kSaved);
    OpenSettingsDialog(*t);
    // The edit to false died with the closed draft, and the new one is filled from the untouched
    // file.
    EXPECT_TRUE(draft().cmpGPF);
}

// Apply puts the draft into the settings and the file; it does not read the
// file back, so what another program wrote there meanwhile does not slip in.
TEST_F(SettingsCommandsTest, ApplyTakesTheDraftAndNotTheFileAsItStandsNow)
{
    OpenSettingsDialog(*t);
    // Written after the opening, so the draft still holds HEXFilename=false from the earlier text.
    WriteFile(ini(), "HEXFilename=true\r\nMRU1=/f/a.bin\r\n");
    SetSettingsCheck(*t, &SettingsDraft::defGPF2, true);
    SettingsApply(*t);
    EXPECT_FALSE(t->settings.hexNames);
    EXPECT_TRUE(t->settings.defGPF2);
    // Keys missing from the shortened file come back, because the whole text is written from the
    // settings and not patched line by line.
    EXPECT_EQ(ReadFile(ini()),
        "nConvert=/opt/nconvert\r\nLanguage=English\r\nTransparency=true\r\nCompressGPF=true\r\n"
        "DefaultGPF2=true\r\nZeroFilename=true\r\nHEXFilename=false\r\nChanR=false\r\nChanG=true\r\n"
        "ChanB=false\r\nChanA=false\r\nMRU1=/f/a.bin\r\n");
}

} // namespace
} // namespace pictavo::test
