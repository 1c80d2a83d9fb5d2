#pragma once
// How a user command ended and what it wrote. The window mostly ignores it;
// the command line turns it into its exit code and prints what was written.

// std
#include <filesystem>
#include <utility>
#include <vector>

namespace pictavo {

enum class Outcome {
    Completed,
    Cancelled, // the person closed a dialog or answered a question with Cancel
    Stopped, // a message said why the command could not go on, or there was nothing to act on
};

struct [[nodiscard]] CommandResult {
    Outcome outcome = Outcome::Completed;
    std::vector<std::filesystem::path> written; // files written, in the order they were written
    std::vector<int> skippedRows; // list positions a list-wide command went past without writing
    std::vector<std::filesystem::path> skippedFiles; // existing files a command kept and went on

    [[nodiscard]] static CommandResult of(Outcome outcome) { return { outcome, {}, {}, {} }; }
    [[nodiscard]] static CommandResult completed() { return of(Outcome::Completed); }
    [[nodiscard]] static CommandResult cancelled() { return of(Outcome::Cancelled); }
    [[nodiscard]] static CommandResult stopped() { return of(Outcome::Stopped); }

    [[nodiscard]] bool isCompleted() const { return outcome == Outcome::Completed; }

    // The same files written, ending another way.
    [[nodiscard]] CommandResult endedAs(Outcome ending) &&
    {
        outcome = ending;
        return std::move(*this);
    }
};

} // namespace pictavo
