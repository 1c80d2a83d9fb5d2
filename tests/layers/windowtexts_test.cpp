// Every text a person reads in the window comes from the message catalogue
// or the control table's built-in captions, so that a language file
// translates it: no English phrase stands as a literal in the commands or
// the window's code.

// std
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

const std::filesystem::path kSource = PICTAVO_SOURCE_DIR "/src";

// Two words of letters: a phrase a person would read. Names of objects,
// keys, file names, patterns and markup have none.
bool ReadsAsEnglish(const std::string& literal)
{
    static const std::regex kWords("[A-Za-z]{2,}[ ,:]+[A-Za-z]{2,}");
    return literal.find('<') == std::string::npos && std::regex_search(literal, kWords);
}

std::vector<std::string> EnglishLiteralsIn(const std::filesystem::path& file)
{
    static const std::regex kLiteral(R"re("((?:[^"\\]|\\.)*)")re");
    std::vector<std::string> found;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t comment = line.find("//");
        const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
        if (code.find("#include") != std::string::npos)
            continue;
        for (auto match = std::sregex_iterator(code.begin(), code.end(), kLiteral); match != std::sregex_iterator();
             ++match) {
            const std::string literal = (*match)[1].str();
            if (ReadsAsEnglish(literal))
                found.push_back(file.filename().string() + ":" + std::to_string(number) + ": \"" + literal + "\"");
        }
    }
    return found;
}

TEST(WindowTexts, NoEnglishPhraseStandsInTheCommandsOrTheWindowOutsideTheBuiltInCaptions)
{
    std::string found;
    for (const char* folder : { "app", "mainwindow" }) {
        for (const auto& entry : std::filesystem::directory_iterator(kSource / folder)) {
            const std::string extension = entry.path().extension().string();
            // The control table holds the built-in captions.
            if ((extension != ".cpp" && extension != ".h") || entry.path().filename() == "controls.h")
                continue;
            for (const std::string& literal : EnglishLiteralsIn(entry.path()))
                found += literal + "\n";
        }
    }
    EXPECT_EQ(found, "");
}

TEST(WindowTexts, ThePhrasesThatCountAreTheOnesAPersonReads)
{
    struct Case {
        const char* literal;
        bool english;
    };
    const Case cases[] = {
        { "Not Supported GPF!", true },
        { "FullFlash files (*.bin)", true },
        { ", block skipped!", true },
        { "mnu_PopupPictures_SaveAsBMP", false },
        { "*.gpf;*.gpf2", false },
        { "Pictavo ", false },
        { "%1 of %2", false },
        { "<span style=\"color:%1\">", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsAsEnglish(c.literal), c.english) << c.literal;
}

} // namespace
} // namespace pictavo
