#pragma once
// The one way everything above the foundations talks to a person: dialogs,
// message boxes, questions and the batch conversion's pop-up menu. The window
// answers with real dialogs, the command line from its arguments, tests from a
// script.

// std
#include <string>
#include <vector>

namespace pictavo {

struct FileFilter {
    std::string text; // "FullFlash files (*.bin)"
    std::string pattern; // "*.bin" or "*.gpf;*.gpf2"
};

struct FileDialogRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string defaultName;
    std::string defaultExtension;
    std::string startFolder; // empty: the process's current folder
};

// How a message box matters to whoever drives the program without a window:
// a stop ends the command, a success completes it, a notice is neither.
enum class MessageTone { Notice, Success, Stop };

// What an OK/Cancel question decides, so that a front end without a person
// (the command line, a test) can answer it without reading its text.
enum class Question {
    Overwrite, // OK writes the new file over the old one, which stays as it was until the new one is whole
    Compress, // OK keeps the type code compressed
    SaveAsGPF2, // OK gives ".gpf2", Cancel ".gpf"
    SaveAllChannels, // OK saves the picture with its alpha
    ApplyToAll, // the batch conversion repeats the last command
    RegisterFileTypes,
    InstallPatches, // OK installs the patches remembered for a fullflash again
    MovePictures, // OK moves a patch that collides with earlier ones onto them
    PendingChanges, // the first button saves them, the second lets them go
};

// The folder dialog's form, as the values of the Windows folder browser
// name them.
enum class FolderDialogStyle {
    FileSystemFolders = 1, // folders of the file system only
    WithNewFolderButton = 65, // the resizable form with a button for a new folder
};

// The commands of the picture pop-up menu that the batch conversion repeats.
enum class PictureCommand {
    None = 0,
    SaveAsBMP = 1,
    SaveAsPNG = 2,
    SaveAsGPF1bit = 3,
    SaveAsGPF8bit = 4,
    SaveAsGPF16bit = 5,
    SaveAsGPF24bit = 6,
};

struct OfferAnswer {
    bool ok = false;
    bool dontAskAgain = false;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // Each answers the empty text when the person cancels.
    virtual std::string openFile(const FileDialogRequest& request) = 0;
    virtual std::string saveFile(const FileDialogRequest& request) = 0;
    // Several files of one open dialog; none when the person cancels. A front
    // end without such a dialog asks for one file.
    virtual std::vector<std::string> openFiles(const FileDialogRequest& request)
    {
        std::string file = openFile(request);
        if (file.empty())
            return {};
        return { std::move(file) };
    }
    virtual std::string chooseFolder(const std::string& title, FolderDialogStyle style) = 0;

    // Texts hold CR (character 13) where a line break belongs.
    virtual void message(const std::string& text, const std::string& title, MessageTone tone) = 0;
    // A long text to read, search and scroll through, such as the report of
    // a patch check or the user guide; the tone tells whether it reports a
    // fault. A front end without a
    // box that scrolls shows it as a message.
    virtual void report(const std::string& text, const std::string& title, MessageTone tone)
    {
        message(text, title, tone);
    }
    // OK/Cancel; true for OK.
    virtual bool question(Question kind, const std::string& text, const std::string& title) = 0;
    // A question with buttons of its own (captions with their keyboard
    // letters); the index of the one chosen, or -1 for Cancel, which is always
    // offered last. A front end without such buttons asks OK/Cancel, OK
    // taking the first.
    virtual int choose(Question kind, const std::string& text, const std::vector<std::string>& buttons)
    {
        static_cast<void>(buttons);
        return question(kind, text, {}) ? 0 : -1;
    }
    // An OK/Cancel question with a box the person ticks so that it is not
    // asked again (dontAsk is the box's caption); a front end without such a
    // box asks the plain question.
    virtual OfferAnswer offer(Question kind, const std::string& text, const std::string& dontAsk)
    {
        static_cast<void>(dontAsk);
        return { question(kind, text, {}), false };
    }
    // A remark that asks nothing of the person and must not stop them, such as
    // what a PNG's zlib header says; the window shows it on its status line.
    virtual void status(const std::string& text) = 0;
    // The picture pop-up menu shown during the batch conversion; None when the
    // person picks nothing.
    virtual PictureCommand choosePictureCommand() = 0;
};

class Progress {
public:
    virtual ~Progress() = default;
    virtual void setValue(int percent) = 0; // 0..100
    // Asked between the steps of a command that can stop early: true once the
    // person asked it to stop. A front end may offer the stop only to
    // commands that ask.
    [[nodiscard]] virtual bool cancelRequested() { return false; }
};

// Cancels every dialog and question, shows nothing: for benchmarks and fuzz
// targets, which run commands without a person.
class SilentPrompter final : public Prompter {
public:
    std::string openFile(const FileDialogRequest&) override { return {}; }
    std::string saveFile(const FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const std::string&, FolderDialogStyle) override { return {}; }
    void message(const std::string&, const std::string&, MessageTone) override { }
    bool question(Question, const std::string&, const std::string&) override { return false; }
    void status(const std::string&) override { }
    PictureCommand choosePictureCommand() override { return PictureCommand::None; }
};

class SilentProgress final : public Progress {
public:
    void setValue(int) override { }
};

} // namespace pictavo
