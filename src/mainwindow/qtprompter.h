#pragma once
// Dialogs, message boxes and the batch conversion's pop-up for a person at the
// window, and the progress bar of long commands.

// Qt
#include <QAbstractButton>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QString>
#include <QWidget>

// std
#include <map>
#include <memory>

#include "app/controls.h"
#include "foundations/prompter.h"

namespace pictavo {

// Each CR of a message becomes a line break.
[[nodiscard]] QString DisplayText(const std::string& text);

// "Graphic files (*.gpf;*.gpf2)" as Qt's file dialogs expect it; extension
// patterns get their upper-case twins, as file names here keep their case.
[[nodiscard]] QString QtFilter(const FileFilter& filter);

// What a file dialog is for, told by the files it lists: each kind opens
// where the person last chose a file of that kind.
enum class DialogKind { Fullflash, Pictures, Patches, LanguageFiles, Folders, Other };
[[nodiscard]] DialogKind KindOfDialog(const FileDialogRequest& request);

// Where a file dialog opens and what it proposes. The platform dialog does not
// change the process's current folder, so the folder the person last chose in
// is kept here for the session, one for each kind of dialog.
class DialogFolders {
public:
    struct Start {
        QString folder;
        QString file; // empty: nothing proposed
    };

    // A proposed name with a folder of its own opens in that folder (resolved
    // against the current folder, so a relative path given on the command line
    // keeps its folder); a start folder the command asks for comes next; else
    // the last folder of the request's kind.
    [[nodiscard]] Start startFor(const FileDialogRequest& request) const;
    // The last folder of the kind; before any dialog of it, the last folder
    // of any kind, and before any dialog at all the current folder.
    [[nodiscard]] QString lastFolder(DialogKind kind) const;
    // The folder of a chosen file, or a chosen folder itself.
    void rememberFile(DialogKind kind, const QString& path);
    void rememberFolder(DialogKind kind, const QString& folder);

private:
    std::map<DialogKind, QString> last_;
    QString latest_;
};

class QtPrompter final : public Prompter {
public:
    // The batch pop-up takes its captions from these controls.
    void setControls(const Controls* controls) { controls_ = controls; }
    // Dialogs are centred on this window once it is shown.
    void setParent(QWidget* parent) { parent_ = parent; }
    // Remarks go to this line; the window clears it before each command.
    void setStatusBar(QStatusBar* bar) { statusBar_ = bar; }

    std::string openFile(const FileDialogRequest& request) override;
    std::vector<std::string> openFiles(const FileDialogRequest& request) override;
    std::string saveFile(const FileDialogRequest& request) override;
    std::string chooseFolder(const std::string& title, FolderDialogStyle style) override;
    void message(const std::string& text, const std::string& title, MessageTone tone) override;
    // A dialog named "Report" whose text scrolls and can be selected and copied.
    void report(const std::string& text, const std::string& title, MessageTone tone) override;
    bool question(Question kind, const std::string& text, const std::string& title) override;
    // A message box with the buttons in their order, the last one taking
    // Escape.
    int choose(Question kind, const std::string& text, const std::vector<std::string>& buttons) override;
    // The question with its box below the text.
    OfferAnswer offer(Question kind, const std::string& text, const std::string& dontAsk) override;
    // Remarks of one command share the line, in the order they came.
    void status(const std::string& text) override;
    PictureCommand choosePictureCommand() override;

private:
    enum class FileChoice { Open, OpenSeveral, Save };
    std::vector<std::string> fileDialog(const FileDialogRequest& request, FileChoice choice);

    const Controls* controls_ = nullptr;
    QPointer<QWidget> parent_;
    QPointer<QStatusBar> statusBar_;
    DialogFolders folders_;
};

// The progress bar and the Cancel button of the status line, shown only while
// a command works (between start and finish); the button comes once the
// command asks whether to stop. While they show, clicks and keys reach the
// Cancel button only (Escape presses it), so nothing else starts in the
// middle of the command.
class QtProgress final : public Progress {
public:
    QtProgress();
    ~QtProgress() override;
    QtProgress(const QtProgress&) = delete;
    QtProgress& operator=(const QtProgress&) = delete;

    void setBar(QProgressBar* bar) { bar_ = bar; }
    void setCancelButton(QAbstractButton* button);
    // A command begins.
    void start();
    void setValue(int percent) override;
    [[nodiscard]] bool cancelRequested() override;
    // The command ended: the bar and the button go.
    void finish();

private:
    class InputGuard;
    void guardInput();

    QPointer<QProgressBar> bar_;
    QPointer<QAbstractButton> cancel_;
    std::unique_ptr<InputGuard> guard_;
    bool working_ = false;
    bool cancelled_ = false;
};

} // namespace pictavo
