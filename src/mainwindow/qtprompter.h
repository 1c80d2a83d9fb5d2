#pragma once
// Dialogs, message boxes and the batch conversion's pop-up for a person at the
// window, and the progress bar of long commands.

// Qt
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QWidget>

#include "app/controls.h"
#include "foundations/prompter.h"

namespace pictavo {

// Each CR of a message becomes a line break.
[[nodiscard]] QString DisplayText(const std::string& text);

// "Graphic files (*.gpf;*.gpf2)" as Qt's file dialogs expect it; extension
// patterns get their upper-case twins, as file names here keep their case.
[[nodiscard]] QString QtFilter(const FileFilter& filter);

class QtPrompter final : public Prompter {
public:
    // The batch pop-up takes its captions from these controls.
    void setControls(const Controls* controls) { controls_ = controls; }
    // Dialogs are centred on this window once it is shown.
    void setParent(QWidget* parent) { parent_ = parent; }

    std::string openFile(const FileDialogRequest& request) override;
    std::string saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const std::string& title, int flags) override;
    void message(const std::string& text, const std::string& title, MessageTone tone) override;
    bool question(Question kind, const std::string& text, const std::string& title) override;
    PictureCommand choosePictureCommand() override;

private:
    std::string fileDialog(const FileDialogRequest& request, bool save);

    const Controls* controls_ = nullptr;
    QPointer<QWidget> parent_;
};

class QtProgress final : public Progress {
public:
    void setBar(QProgressBar* bar) { bar_ = bar; }
    void setValue(int percent) override;

private:
    QPointer<QProgressBar> bar_;
};

} // namespace pictavo
