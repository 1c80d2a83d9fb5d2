#pragma once
// A Program over a fresh temporary folder with a scripted Prompter, as every
// command test needs it.

// std
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/program.h"
#include "support/scriptedprompter.h"
#include "support/tempdir.h"

namespace pictavo {
// Failed expectations name the outcome.
void PrintTo(Outcome outcome, std::ostream* out);
} // namespace pictavo

namespace pictavo::test {

// The program folder, the temporary folder ("tmp") and a work folder ("work")
// all lie inside one TempDir. The settings are those of a first run, without a
// language file (every message text empty) unless loadEnglish() is called.
struct TestProgram {
    TestProgram();

    TempDir root;
    ScriptedPrompter prompter;
    RecordingProgress progress;
    std::unique_ptr<Program> program;

    [[nodiscard]] std::filesystem::path tmp() const { return root.path() / "tmp"; }
    [[nodiscard]] std::filesystem::path work() const { return root.path() / "work"; }
    // Reads the English.lng shipped beside the programs.
    void loadEnglish();

    Program* operator->() { return program.get(); }
    Program& operator*() { return *program; }
};

} // namespace pictavo::test
