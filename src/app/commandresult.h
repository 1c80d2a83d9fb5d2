#pragma once
// How a user command ended, what it wrote and what it had to say. The window
// mostly ignores it; the command line takes its exit code from it alone and
// prints what was written.

// std
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pictavo {

enum class Outcome {
    Completed,
    Cancelled, // the person closed a dialog or answered a question with Cancel
    Stopped, // a message said why the command could not go on, or there was nothing to act on
};

// A message that stopped the command or told of a fault on its way: a
// refusal the window shows in a box and goes past still fails a script.
struct Problem {
    std::string key; // the message's key in the catalogue; empty for a text of its own
    std::string text; // as shown, lines separated by CR

    friend bool operator==(const Problem&, const Problem&) = default;
};

struct [[nodiscard]] CommandResult {
    Outcome outcome = Outcome::Completed;
    std::vector<std::filesystem::path> written; // files written, in the order they were written
    std::vector<int> skippedRows; // list positions a list-wide command went past without writing
    std::vector<std::filesystem::path> skippedFiles; // existing files a command kept and went on
    std::vector<Problem> problems; // the stop messages shown, in order

    [[nodiscard]] static CommandResult of(Outcome outcome) { return { outcome, {}, {}, {}, {} }; }
    [[nodiscard]] static CommandResult completed() { return of(Outcome::Completed); }
    [[nodiscard]] static CommandResult cancelled() { return of(Outcome::Cancelled); }
    [[nodiscard]] static CommandResult stopped() { return of(Outcome::Stopped); }

    [[nodiscard]] bool isCompleted() const { return outcome == Outcome::Completed; }
    // Completed with no stop message on the way.
    [[nodiscard]] bool wentThrough() const { return isCompleted() && problems.empty(); }

    // The same files written, ending another way.
    [[nodiscard]] CommandResult endedAs(Outcome ending) &&
    {
        outcome = ending;
        return std::move(*this);
    }
};

} // namespace pictavo
