// Every #include "..." under src/ stays within what its layer may use: data
// flows from the bytes on disk through the pure subsystems and the program
// state to the front ends, and no include runs the other way or in a circle.

// std
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

// The folders each folder of src/ may include besides its own. The front
// ends may use everything below them but not each other.
const std::map<std::string, std::set<std::string>> kAllowed = {
    { "foundations", {} },
    { "fullflash", { "foundations" } },
    { "picture", { "foundations" } },
    { "interchange", { "foundations", "picture" } },
    { "settings", { "foundations", "picture" } },
    { "extraction", { "foundations", "picture", "settings" } },
    { "patching", { "foundations", "fullflash", "picture", "interchange", "extraction" } },
    { "shell", { "foundations" } },
    { "demo", { "foundations", "fullflash", "picture" } },
    { "app", { "foundations", "fullflash", "picture", "interchange", "settings", "extraction", "patching", "shell" } },
    { "cli",
        { "foundations", "fullflash", "picture", "interchange", "settings", "extraction", "patching", "shell", "demo",
            "app" } },
    { "mainwindow",
        { "foundations", "fullflash", "picture", "interchange", "settings", "extraction", "patching", "shell",
            "app" } },
};

const std::filesystem::path kSource = PICTAVO_SOURCE_DIR "/src";

struct Include {
    std::filesystem::path file;
    int line = 0;
    std::string folder; // the included file's folder under src/
};

std::vector<Include> IncludesOf(const std::filesystem::path& file)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]+")");
    std::vector<Include> includes;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (std::regex_search(text, match, include))
            includes.push_back({ file, line, match[1] });
    }
    return includes;
}

// Follows the allowed uses from folder; true when they lead back to start.
bool LeadsBackTo(const std::string& start, const std::string& folder, std::set<std::string>& seen)
{
    for (const std::string& used : kAllowed.at(folder)) {
        if (used == start)
            return true;
        if (seen.insert(used).second && LeadsBackTo(start, used, seen))
            return true;
    }
    return false;
}

TEST(Layers, TheTableOfAllowedUsesHasNoCircle)
{
    for (const auto& [folder, uses] : kAllowed) {
        std::set<std::string> seen;
        EXPECT_FALSE(LeadsBackTo(folder, folder, seen)) << folder;
        for (const std::string& used : uses)
            EXPECT_TRUE(kAllowed.contains(used)) << folder << " uses " << used;
    }
}

TEST(Layers, EveryIncludeUnderSrcIsOneItsLayerMayUse)
{
    ASSERT_TRUE(std::filesystem::is_directory(kSource)) << kSource;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
            continue;
        ++files;
        const std::string folder = entry.path().parent_path().filename().string();
        ASSERT_TRUE(kAllowed.contains(folder)) << "a folder the table does not know: " << folder;
        for (const Include& include : IncludesOf(entry.path()))
            EXPECT_TRUE(include.folder == folder || kAllowed.at(folder).contains(include.folder))
                << include.file.string() << ":" << include.line << ": " << folder << " may not use " << include.folder;
    }
    EXPECT_GT(files, 100);
}

} // namespace
} // namespace pictavo
