#pragma once
// The program state: one instance holds the open fullflash, the picture list,
// the picture buffer, the settings and texts, and the state of the controls
// that commands change. Commands are free functions over it; every dialog and
// question goes through its Prompter, so each command runs headless too.

// std
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/commandresult.h"
#include "app/controls.h"
#include "app/edithistory.h"
#include "app/replacementstore.h"
#include "app/shownpicture.h"
#include "foundations/filewriter.h"
#include "foundations/prompter.h"
#include "foundations/tempfolder.h"
#include "fullflash/fullflashstate.h"
#include "fullflash/pit.h"
#include "patching/freespace.h"
#include "picture/picturebuffer.h"
#include "settings/catalogue.h"
#include "settings/settings.h"

namespace pictavo {

struct ProgramPaths {
    std::filesystem::path programFolder; // the executable's folder
    std::optional<std::filesystem::path> configFile; // Pictavo.ini; nullopt: no configuration file is used
    std::vector<std::filesystem::path> languageFolders; // searched in order for NAME.lng
    TemporaryFolder temporary; // this process's, made on first use, unless one is given
};

// What a front end has to redraw after a command.
enum class Change { Controls, List, Selection, Picture };

class ProgramObserver {
public:
    virtual ~ProgramObserver() = default;
    virtual void changed(Change change) = 0;
};

// The answer to a file dialog that must name an existing file.
struct ExistingFileAnswer {
    std::string path; // empty unless the outcome is Completed
    Outcome outcome = Outcome::Completed; // else Cancelled, or Stopped at the missing-file message

    [[nodiscard]] bool chosen() const { return outcome == Outcome::Completed; }
};

// The command-line batch conversion's state, shared with the picture save
// commands.
struct BatchState {
    bool active = false;
    std::string baseName; // the picture token without its extension letters, dot kept
    PictureCommand lastCommand = PictureCommand::None;
};

// The patches the phone carries already, in install order, and the
// fullflash as they leave it, which takes the opened fullflash's place in the
// state: every command then works on that state, so what it makes installs
// after them. This keeps the fullflash as it was opened, to come back to.
struct InstalledPatches {
    FullflashState opened; // the fullflash the person opened
    std::vector<std::string> paths; // in install order
    std::vector<int> changedRows; // sorted: the entries the patches change
    // The bytes each patch changes, by its place in paths.
    std::vector<std::pair<int, std::vector<ByteRange>>> writes;
};

// A second fullflash of the same size held against the one shown: the rows
// whose table entry or picture data differ carry a mark and show its picture
// unless View > Show original is on.
struct Comparison {
    std::string path;
    ByteSource other;
    std::vector<PictureRow> rows; // its table, read where the shown one's stands
    std::vector<int> differingRows; // sorted
    std::int64_t differingBytes = 0;
};

// Whether an existing file (or anything else the overwrite question is about)
// that stands where an output goes may be written over; asked per file, in
// the middle of the work.
using OverwriteAnswer = std::function<bool(const std::filesystem::path&)>;

class Program {
public:
    Program(ProgramPaths paths, Prompter& prompter, Progress& progress);

    ProgramPaths paths;
    Prompter& prompter;
    Progress& progress;
    ProgramObserver* observer = nullptr;

    FullflashState flash;
    std::vector<PictureRow> rows; // the picture list, the working copy of the table
    int selectedRow = -1;

    // Row n of the picture list; nullptr when n lies beyond it.
    [[nodiscard]] const PictureRow* row(int n) const;
    [[nodiscard]] PictureRow* row(int n);
    [[nodiscard]] const PictureRow* selected() const { return row(selectedRow); }
    PictureBuffer picture;
    Settings settings;
    std::optional<SettingsDraft> settingsDraft; // while the Settings dialog is open
    Catalogue catalogue;
    Controls controls;
    std::int16_t magnify = 1;
    BatchState batch;
    std::optional<InstalledPatches> installed;
    std::optional<Comparison> comparison;
    ReplacementStore replacements;
    EditHistory history; // of the replacement store
    // The fullflash file the person opened, which the installed patches' state
    // stands in for;
    // nullptr when none is open.
    [[nodiscard]] const ByteSource* openedFullflash() const;
    // Files the running command reads besides the fullflash: no output may
    // replace one of them.
    std::vector<FileIdentity> commandInputs;

    void notify(Change change);
    void setProgress(int percent);

    // Runs a command and gives its result the stop messages shown meanwhile;
    // every front end calls its commands through this.
    [[nodiscard]] CommandResult run(const std::function<CommandResult()>& command);

    // Message boxes and questions with the compositions every command uses.
    void showMessage(const std::string& text, const std::string& title = {}, MessageTone tone = MessageTone::Stop);
    // A long text, such as the report of a patch check.
    void showReport(const std::string& text, const std::string& title, MessageTone tone);
    void showSuccess();
    // The missing-file message; "Can't read" when something stands there that
    // is no readable file (a folder, a FIFO, a file without permission).
    void showMissingFile(const std::string& path);
    void showUnreadablePicture(const std::string& path);
    // A GPF or GPF2 file that ends before its picture does.
    void showCutShortFile(const std::string& path);
    // A folder a command reads from; false after the missing-file message
    // when no folder stands there.
    [[nodiscard]] bool folderAvailable(const std::string& folder);
    void showWriteFailure(const std::filesystem::path& path);
    // True when the file may be written: nothing stands there that the
    // overwrite question is about, or the person said OK to it. Nothing is
    // deleted: the write replaces the old file only once it has succeeded.
    [[nodiscard]] bool confirmOverwrite(const std::filesystem::path& path);
    // The overwrite question through the Prompter, as the window asks it.
    [[nodiscard]] OverwriteAnswer overwriteQuestion();
    // True when nothing stands at path that the overwrite question is about,
    // or the answer lets the file be written over.
    [[nodiscard]] static bool mayWrite(const std::filesystem::path& path, const OverwriteAnswer& answer);
    // The whole content through the one writer, never over the open fullflash
    // or another input of the command; false after the message naming the
    // file.
    [[nodiscard]] bool writeFile(const std::filesystem::path& path, std::string_view bytes);
    // As writeFile, but the content as the disk holds it must pass check
    // before it replaces the file: a check that fails (after its own message)
    // leaves an old file there exactly as it was.
    [[nodiscard]] bool writeCheckedFile(const std::filesystem::path& path, std::string_view bytes,
        const std::function<bool(const RandomAccessBytes& written)>& check);
    // The same for content that make writes a piece at a time as it makes
    // it, so that a patch of a hundred megabytes never stands in memory;
    // make returns false (after its own message) when there is nothing to
    // write, and the file stays as it was.
    [[nodiscard]] bool writeMadeFile(const std::filesystem::path& path,
        const std::function<bool(const std::function<void(std::string_view)>& write)>& make,
        const std::function<bool(const RandomAccessBytes& written)>& check);
    [[nodiscard]] std::vector<FileIdentity> protectedInputs() const;
    [[nodiscard]] bool ask(Question kind, const std::string& text, const std::string& title = {});

    enum class FileDialog { Open, Save };
    // The chosen file's name cut after its last character of code 41 or more;
    // a file that does not exist gets the missing-file message.
    [[nodiscard]] ExistingFileAnswer askForExistingFile(
        const FileDialogRequest& request, FileDialog kind = FileDialog::Open);

    // A file dialog's filter: the catalogue's text of key, then the patterns
    // in parentheses (shown, when the patterns differ from what it shows).
    [[nodiscard]] FileFilter fileFilter(
        const std::string& key, const std::string& patterns, const std::string& shown = {}) const;
    [[nodiscard]] std::string openDialogTitle() const;
    [[nodiscard]] std::string saveDialogTitle() const;
    [[nodiscard]] std::string folderDialogTitle() const;
    [[nodiscard]] const std::string& text(const std::string& key) const { return catalogue.text(key); }

    // The temporary folder + name; nullopt when there is no temporary folder.
    [[nodiscard]] std::optional<std::filesystem::path> temporaryFile(const std::string& name) const;
    // The message of a command that needs a temporary file and has none: it
    // names the folder that could not be made.
    void showNoTemporaryFolder(const std::string& name);

private:
    void showStop(std::string key, const std::string& text, const std::string& title = {});
    // Reads back what the writer wrote and checks it; the reader is closed
    // again before the caller renames the file.
    [[nodiscard]] bool checkWritten(FileWriter& writer, const std::filesystem::path& path,
        const std::function<bool(const RandomAccessBytes& written)>& check);
    // Checks what the writer wrote, then renames it over path.
    [[nodiscard]] bool commitChecked(FileWriter& writer, const std::filesystem::path& path,
        const std::function<bool(const RandomAccessBytes& written)>& check);

    std::vector<Problem> shownProblems_; // every stop message shown, in order

public:
    // The picture description: the caption of PICframe.
    // What the picture frame shows; nullopt: nothing yet, or nothing since
    // the fullflash was closed.
    std::optional<ShownPicture> shown;
    // The picture description: empty when nothing is shown.
    [[nodiscard]] std::string pictureDescription() const
    {
        return shown ? DescriptionOf(*shown, catalogue) : std::string();
    }
    void show(ShownPicture picture);
};

// An input of the running command, which no output may replace while this
// stands.
class InputInUse {
public:
    InputInUse(Program& program, const FileIdentity& identity) : program_(program)
    {
        program_.commandInputs.push_back(identity);
    }
    ~InputInUse() { program_.commandInputs.pop_back(); }
    InputInUse(const InputInUse&) = delete;
    InputInUse& operator=(const InputInUse&) = delete;

private:
    Program& program_;
};

} // namespace pictavo
