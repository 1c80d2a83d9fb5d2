#pragma once
// A Prompter that answers from the command line's arguments: dialogs take
// the paths queued by the command, questions are answered by the options, and
// nothing ever waits for standard input.

// std
#include <deque>
#include <map>
#include <ostream>
#include <string>

#include "foundations/prompter.h"

namespace pictavo::cli {

class CliPrompter final : public Prompter {
public:
    explicit CliPrompter(std::ostream& err) : err_(err) { }

    void queueFileAnswer(std::string path) { fileAnswers_.push_back(std::move(path)); }
    void queueFolderAnswer(std::string folder) { folderAnswers_.push_back(std::move(folder)); }
    void setAnswer(Question kind, bool ok) { answers_[kind] = ok; }

    std::string openFile(const FileDialogRequest& request) override;
    std::string saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const std::string& title, FolderDialogStyle style) override;
    void message(const std::string& text, const std::string& title, MessageTone tone) override;
    bool question(Question kind, const std::string& text, const std::string& title) override;
    // Printed as a notice is.
    void status(const std::string& text) override { message(text, {}, MessageTone::Notice); }
    PictureCommand choosePictureCommand() override { return PictureCommand::None; }

private:
    std::ostream& err_;
    std::deque<std::string> fileAnswers_;
    std::deque<std::string> folderAnswers_;
    std::map<Question, bool> answers_;
};

class TerminalProgress final : public Progress {
public:
    explicit TerminalProgress(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) { }
    ~TerminalProgress() override;
    void setValue(int percent) override;

private:
    std::ostream& err_;
    bool enabled_;
    int last_ = -1;
};

} // namespace pictavo::cli
