#pragma once
// The command line's Prompter: the commands get their paths and answers in
// their requests, so a dialog or question that still comes is cancelled; a
// message goes to stderr. Nothing ever waits for standard input.

// std
#include <ostream>
#include <string>

#include "foundations/prompter.h"

namespace pictavo::cli {

class CliPrompter final : public Prompter {
public:
    explicit CliPrompter(std::ostream& err) : err_(err) { }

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
