// std
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

// Qt
#include <QString>

// GoogleTest
#include <gtest/gtest.h>

#include "app/controls.h"
#include "app/programpaths.h"
#include "settings/catalogue.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// Writes the text as a language file into the test's root folder and reads it into the program. A
// second call with the same name overwrites the file but keeps the texts already in memory, which
// the tests of leftover words rely on.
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
    // The line break put in front lets the first line be found like the others: a search for a
    // line break, the key and "=" cannot match in the middle of a longer key.
    const Bytes lines = "\n" + ReadFile(std::filesystem::path(PICTAVO_BIN_DIR) / "English.lng");
    TestProgram bare;
    TestProgram english;
    english.loadEnglish();
    // The key is copied into a std::string because two C strings cannot be joined with "+".
    for (const std::string key : MessageKeys()) {
        EXPECT_NE(lines.find("\n" + key + "="), Bytes::npos) << key;
        // str_Locale has to stand in the file like the others, but its built-in text may differ
        // from the file's.
        if (key != "str_Locale") {
            EXPECT_EQ(bare->text(key), english->text(key)) << key;
        }
    }
}

TEST(LanguageFile, CompositionsTakeTheWordsAsTheyStandWhenTheirLineIsRead)
{
    TestProgram t;
    // The file is read from top to bottom. When cap_mnTsf is read, str_all is still the built-in
    // "all", so the caption becomes "Find G&IF (all)"; "every" arrives two lines later and changes
    // no caption already composed.
    Load(t, "Late", "cap_mnTsf=Find\r\ncap_mnAllBMP=BMP\r\nstr_all=every\r\nstr_Def=first\r\n");
    EXPECT_EQ(t->controls.caption(ControlId::ExtractGifs), "Find G&IF (all)");
    EXPECT_EQ(t->controls.caption(ControlId::ListSaveAsBmps), "BMP (all)");
    // The second file composes with "every", left over from the first, before its own str_all sets
    // "more".
    Load(t, "Late", "cap_mnTsf=Find\r\nstr_all=more\r\n");
    EXPECT_EQ(t->controls.caption(ControlId::ExtractXmls), "Find &XML (every)");
    EXPECT_EQ(t->text("str_all"), "more");
}

TEST(LanguageFile, AbsentKeysKeepTheFormerLanguage)
{
    TestProgram t;
    t.loadEnglish();
    // An empty value counts as a text and clears str_fnExi, whereas a key that is missing leaves
    // the former text alone.
    Load(t, "Partial", "cap_mnFileR=Datei\r\nstr_fnExi=\r\n");
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "Datei");
    EXPECT_EQ(t->controls.caption(ControlId::FileOpen), "&Open");
    EXPECT_EQ(t->text("str_fnExi"), "");
    EXPECT_EQ(t->text("str_Succes"), "Done successfully");
}

TEST(LanguageFile, ByteOrderMarkAndBlankBeforeTheSeparator)
{
    TestProgram t;
    // The three bytes of the mark must not become part of the first key, or cap_mnFileR would go
    // unrecognised. In the second line the key ends at the blank, and the value starts right after
    // that one character, so the "=" stays in the caption.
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
    // The file exists and could be read through this path, so the built-in caption can remain only
    // because the name itself is turned down.
    t->settings.language = "elsewhere/Other";
    ReadLanguage(*t);
    EXPECT_EQ(t->controls.caption(ControlId::FileMenu), "&File");
}

// The expected texts for one shipped language. Several of them are composed from more than one
// line of its file.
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

// Each TEST_P of this class runs once for every Shipped value listed in the instantiation below; a
// new language needs a new value there.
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

// The language becomes the suffix of the test name, so it must be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageTest,
    ::testing::Values(Shipped { "English", "Extract G&IF (all)", "Save as B&MP (all)", "GPF2 as &Default",
                          "Select English", "Select File to open", "&Settings", "Settings", "en" },
        Shipped { "Russian", "Извлечь G&IF (все)", "Сохранить как B&MP (все)", "GPF2 по &умолчанию", "Выберите Russian",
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
        // A blank line of a CRLF file still holds its CR and is not empty; it is skipped because
        // it has no "=".
        if (line.empty() || line.find('=') == std::string::npos)
            continue;
        EXPECT_TRUE(keys.contains(line.substr(0, line.find('=')))) << line;
        ++read;
    }
    // Guards against passing on nothing: a file that is missing or nearly empty would otherwise
    // give no line to fail on.
    EXPECT_GT(read, 80);
}

// The letter after a single "&", in lower case; empty for none.
std::string KeyboardLetter(const std::string& caption)
{
    // The loop stops one short of the end, so a "&" in last place has no letter after it. "Extract
    // G&IF (all)" gives "i".
    for (std::size_t at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] != '&')
            continue;
        // "&&" shows a plain "&". Both characters are passed over, or the second would be taken as
        // a mark for what follows it.
        if (caption[at + 1] == '&') {
            ++at;
            continue;
        }
        // Decoded as UTF-8 before the cut, because a Cyrillic letter takes two bytes: "&Настройки"
        // gives "н".
        const QString letter = QString::fromUtf8(caption.substr(at + 1)).left(1).toLower();
        return letter.toStdString();
    }
    return {};
}

// What the person reaches with Alt and a letter: the entries of each menu and
// pop-up, the boxes and buttons of each dialog (OK is Enter's).
bool NeedsKeyboardLetter(const ControlSpec& spec)
{
    const std::string_view name = spec.name;
    // Fields are picked by name, and "OK" is compared with the built-in caption, so a translation
    // does not change which controls are checked.
    if (spec.kind == ControlKind::Field)
        return (name.find("Check") != std::string_view::npos || name.find("Command") != std::string_view::npos)
            && std::string_view(spec.caption) != "OK";
    const bool recentFile = name.starts_with("mnu_File_MRU");
    return !recentFile
        && (spec.kind == ControlKind::Menu || spec.kind == ControlKind::Entry || spec.kind == ControlKind::Toggle
            || spec.kind == ControlKind::BarEntry);
}

void ExpectUniqueKeyboardLetters(const Controls& controls, const std::string& language)
{
    // The letters are kept apart by parent, so two menus may use the same letter, but two entries
    // of one menu may not.
    std::map<ControlId, std::map<std::string, std::string>> letters; // by menu or dialog
    for (const ControlSpec& spec : kControlTable) {
        if (!NeedsKeyboardLetter(spec))
            continue;
        const std::string& caption = controls.caption(spec.id);
        const std::string letter = KeyboardLetter(caption);
        EXPECT_FALSE(letter.empty()) << language << ": " << spec.name << " \"" << caption << "\" has no letter";
        // Captions without a letter have failed already; entering them under the empty text would
        // report them as clashes with each other too.
        if (letter.empty())
            continue;
        // emplace leaves an earlier caption in place, so on a clash "taken" points to the first
        // holder and the message can name both.
        auto [taken, fresh] = letters[spec.parent].emplace(letter, caption);
        EXPECT_TRUE(fresh) << language << ": \"" << caption << "\" and \"" << taken->second << "\" share " << letter;
    }
}

TEST(KeyboardLetters, TheBuiltInCaptionsGiveEveryEntryALetterOfItsOwn)
{
    const Controls builtIn;
    ExpectUniqueKeyboardLetters(builtIn, "built in");
}

// Translators choose the letters anew for each language, so a clash can arise in one file although
// the built-in captions have none.
TEST_P(ShippedLanguageTest, EveryEntryHasAKeyboardLetterOfItsOwnWithinItsMenuOrDialog)
{
    TestProgram t;
    t->settings.language = GetParam().language;
    ReadLanguage(*t);
    ExpectUniqueKeyboardLetters(t->controls, GetParam().language);
}

} // namespace
} // namespace pictavo::test
