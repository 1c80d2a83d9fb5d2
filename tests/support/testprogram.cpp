#include "support/testprogram.h"

// std
#include <fstream>
#include <iterator>
#include <random>

#include "app/programpaths.h"

namespace pictavo {

void PrintTo(Outcome outcome, std::ostream* out)
{
    switch (outcome) {
    case Outcome::Completed:
        *out << "Completed";
        return;
    case Outcome::Cancelled:
        *out << "Cancelled";
        return;
    case Outcome::Stopped:
        *out << "Stopped";
        return;
    }
}

} // namespace pictavo

namespace pictavo::test {

TempDir::TempDir()
{
    std::random_device device;
    std::mt19937_64 random(device());
    path_ = std::filesystem::temp_directory_path() / ("pictavo-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir()
{
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TestProgram::TestProgram()
{
    std::filesystem::create_directories(tmp());
    std::filesystem::create_directories(work());
    ProgramPaths paths;
    paths.programFolder = root.path();
    paths.languageFolders = { root.path(), PICTAVO_BIN_DIR };
    paths.tempFolder = tmp();
    program = std::make_unique<Program>(std::move(paths), prompter, progress);
    program->settings = FirstRunSettings();
}

void TestProgram::loadEnglish()
{
    program->settings.language = "English";
    ReadLanguage(*program);
}

} // namespace pictavo::test
