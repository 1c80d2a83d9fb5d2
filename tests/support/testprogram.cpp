/*
 * Builds the Program that command tests drive: the folders first, then the paths that name them,
 * then the Program with the scripted prompter and the progress recorder, and last its first-run
 * settings.
 */
#include "support/testprogram.h"

#include "app/programpaths.h"

namespace pictavo {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Outcome.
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

TestProgram::TestProgram()
{
    std::filesystem::create_directories(tmp());
    std::filesystem::create_directories(work());
    ProgramPaths paths;
    paths.programFolder = root.path();
    paths.languageFolders = { root.path(), PICTAVO_BIN_DIR };
    paths.temporary = TemporaryFolder(tmp(), {});
    program = std::make_unique<Program>(std::move(paths), prompter, progress);
    program->settings = FirstRunSettings();
}

void TestProgram::loadEnglish()
{
    // Set first, as ReadLanguage is handed no language name, only the program.
    program->settings.language = "English";
    ReadLanguage(*program);
}

} // namespace pictavo::test
