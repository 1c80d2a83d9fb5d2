#pragma once
// A Prompter that answers from a script and records every dialog, message and
// question, so tests assert exact texts and the order they came in.

// std
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "foundations/prompter.h"

namespace pictavo::test {

struct Prompt {
    enum class Kind { OpenFile, SaveFile, Folder, Message, Report, Question, Menu, Status } kind;
    std::string text; // the message or question text, or the dialog's default name
    std::string title; // the title, or the folder dialog's title
    MessageTone tone = MessageTone::Notice;
    Question question = Question::Overwrite;
    FileDialogRequest request; // for file dialogs
    int flags = 0; // for folder dialogs
};

class ScriptedPrompter final : public Prompter {
public:
    // Answers are taken in order; an empty queue answers Cancel.
    std::deque<std::string> fileAnswers;
    std::deque<std::string> folderAnswers;
    std::deque<bool> questionAnswers;
    std::deque<int> choiceAnswers; // an empty queue: Cancel (-1)
    std::deque<bool> dontAskAnswers; // the box of an offer; an empty queue leaves it clear
    std::deque<PictureCommand> menuAnswers;

    std::vector<Prompt> prompts;

    [[nodiscard]] std::vector<Prompt> promptsOf(Prompt::Kind kind) const;
    [[nodiscard]] std::vector<Prompt> messages() const;
    [[nodiscard]] std::vector<Prompt> questions() const;
    [[nodiscard]] std::vector<Prompt> reports() const;
    // The texts of the messages shown, in order.
    [[nodiscard]] std::vector<std::string> messageTexts() const;
    // The texts shown on the status line, in order.
    [[nodiscard]] std::vector<std::string> statusTexts() const;

    std::string openFile(const FileDialogRequest& request) override;
    std::string saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const std::string& title, FolderDialogStyle style) override;
    void message(const std::string& text, const std::string& title, MessageTone tone) override;
    void report(const std::string& text, const std::string& title, MessageTone tone) override;
    bool question(Question kind, const std::string& text, const std::string& title) override;
    // Recorded as a question, the buttons joined by "|" as its title.
    int choose(Question kind, const std::string& text, const std::vector<std::string>& buttons) override;
    // Recorded as a question, the box's caption as its title.
    OfferAnswer offer(Question kind, const std::string& text, const std::string& dontAsk) override;
    void status(const std::string& text) override;
    PictureCommand choosePictureCommand() override;
};

class RecordingProgress final : public Progress {
public:
    std::vector<int> values;
    // The person presses Cancel once this many values were reported.
    std::optional<std::size_t> cancelAfter;
    void setValue(int percent) override { values.push_back(percent); }
    bool cancelRequested() override { return cancelAfter && values.size() >= *cancelAfter; }
};

} // namespace pictavo::test
