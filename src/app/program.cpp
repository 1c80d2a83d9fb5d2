/*
 * Gives the commands their common services: row lookup, messages and questions, and output files.
 * Stop messages that pass through showStop or showReport go to the Prompter and are also kept in
 * shownProblems_, from which run copies those of one command into its result. Output is handed to
 * a writer together with protectedInputs, the files it must not replace. Content that needs a
 * check is written, read back, checked and only then committed, so a failure before the commit
 * leaves the target as it was.
 */
#include "app/program.h"

// std
#include <system_error>
#include <utility>

#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"

namespace pictavo {

// replacements is built from the member paths, not from the parameter, which is moved from by
// then. Members are initialised in declaration order, so paths must stay declared before
// replacements.
Program::Program(ProgramPaths paths_, Prompter& prompter_, Progress& progress_)
    : paths(std::move(paths_)), prompter(prompter_), progress(progress_), replacements(paths.temporary)
{
}

const PictureRow* Program::row(int n) const
{
    // std::ssize is signed, so the -1 of selectedRow when nothing is selected compares correctly
    // and is refused. With three rows, 0 to 2 pass and 3 gives nullptr.
    if (n < 0 || n >= std::ssize(rows))
        return nullptr;
    return &rows[static_cast<std::size_t>(n)];
}

PictureRow* Program::row(int n)
{
    // as_const picks the const overload; without it this method would call itself without end.
    // Casting the const away is sound because this object is not const here.
    return const_cast<PictureRow*>(std::as_const(*this).row(n));
}

void Program::notify(Change change)
{
    if (observer != nullptr)
        observer->changed(change);
}

void Program::setProgress(int percent)
{
    progress.setValue(percent);
}

CommandResult Program::run(const std::function<CommandResult()>& command)
{
    // A count is kept rather than an iterator, because a push during the command may move the
    // vector's storage. With 2 messages kept before and 3 shown by the command, the entries at 2,
    // 3 and 4 are appended to its result.
    const std::size_t before = shownProblems_.size();
    CommandResult result = command();
    result.problems.insert(
        result.problems.end(), shownProblems_.begin() + static_cast<std::ptrdiff_t>(before), shownProblems_.end());
    return result;
}

void Program::showStop(std::string key, const std::string& text, const std::string& title)
{
    // A message that has only a title is recorded by that title, so the command's result never
    // loses its wording.
    shownProblems_.push_back({ std::move(key), text.empty() ? title : text });
    prompter.message(text, title, MessageTone::Stop);
}

void Program::showMessage(const std::string& text, const std::string& title, MessageTone tone)
{
    // Stop messages take the way through showStop so that they are recorded as well as shown; they
    // carry no catalogue key.
    if (tone == MessageTone::Stop) {
        showStop({}, text, title);
        return;
    }
    prompter.message(text, title, tone);
}

void Program::showReport(const std::string& text, const std::string& title, MessageTone tone)
{
    if (tone == MessageTone::Stop)
        shownProblems_.push_back({ {}, text });
    prompter.report(text, title, tone);
}

void Program::showSuccess()
{
    prompter.message(SuccessMessage(catalogue), {}, MessageTone::Success);
}

void Program::showMissingFile(const std::string& path)
{
    // An empty path counts as missing without asking the file system.
    const bool missing = path.empty() || CheckInput(TextPath(path)) == InputStatus::Missing;
    if (missing)
        showStop("str_fnExi", MissingFileMessage(catalogue, path));
    else
        showStop("str_CantRd", CantReadMessage(catalogue, path));
}

void Program::showWriteFailure(const std::filesystem::path& path)
{
    showStop("str_CantWr", CantWriteMessage(catalogue, PathText(path)));
}

void Program::showUnreadablePicture(const std::string& path)
{
    showStop("str_UNKfile", UnreadablePictureMessage(catalogue, path));
}

void Program::showCutShortFile(const std::string& path)
{
    prompter.message(CutShortMessage(catalogue, path), {}, MessageTone::Stop);
}

bool Program::folderAvailable(const std::string& folder)
{
    // The error_code form does not throw: a folder that cannot be examined ends in the same
    // message as one that is not there.
    std::error_code error;
    if (std::filesystem::is_directory(TextPath(folder), error))
        return true;
    showMissingFile(folder);
    return false;
}

bool Program::confirmOverwrite(const std::filesystem::path& path)
{
    return mayWrite(path, overwriteQuestion());
}

OverwriteAnswer Program::overwriteQuestion()
{
    // The answer captures this Program, so it must not be called after the Program is gone. The
    // question is put together at each call, in the catalogue's language of that moment.
    return [this](const std::filesystem::path& path) {
        const OverwriteQuestion question = OverwriteQuestionFor(catalogue, PathText(path));
        return prompter.question(Question::Overwrite, question.text, question.title);
    };
}

bool Program::mayWrite(const std::filesystem::path& path, const OverwriteAnswer& answer)
{
    // The answer is called only when the place is occupied, so a free path never raises a
    // question. It must hold a callable whenever a file may stand there.
    return !OccupiedByFile(path) || answer(path);
}

bool Program::ask(Question kind, const std::string& text, const std::string& title)
{
    return prompter.question(kind, text, title);
}

const ByteSource* Program::openedFullflash() const
{
    // While patches count as installed, flash holds the patched state and the file the person
    // opened is kept in installed. The pointer leads into that state, so it is good only until the
    // fullflash is closed or replaced.
    const std::optional<ByteSource>& file = installed ? installed->opened.file : flash.file;
    return file ? &*file : nullptr;
}

std::vector<FileIdentity> Program::protectedInputs() const
{
    // A copy, so adding the fullflash here does not lengthen commandInputs, whose last entry
    // InputInUse removes by position.
    std::vector<FileIdentity> inputs = commandInputs;
    const ByteSource* fullflash = openedFullflash();
    if (fullflash != nullptr && fullflash->identity())
        inputs.push_back(*fullflash->identity());
    return inputs;
}

bool Program::writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    if (WriteFileSafely(path, bytes, protectedInputs()) == WriteStatus::Written)
        return true;
    showWriteFailure(path);
    return false;
}

bool Program::writeCheckedFile(const std::filesystem::path& path, std::string_view bytes,
    const std::function<bool(const RandomAccessBytes& written)>& check)
{
    FileWriter writer(path, protectedInputs());
    writer.append(bytes);
    return commitChecked(writer, path, check);
}

bool Program::writeMadeFile(const std::filesystem::path& path,
    const std::function<bool(const std::function<void(std::string_view)>& write)>& make,
    const std::function<bool(const RandomAccessBytes& written)>& check)
{
    FileWriter writer(path, protectedInputs());
    // The callback refers to the local writer, so make may use it only during this call. When make
    // returns false nothing is committed and no message is added, since make has shown its own.
    if (!make([&writer](std::string_view piece) { writer.append(piece); }))
        return false;
    return commitChecked(writer, path, check);
}

bool Program::checkWritten(FileWriter& writer, const std::filesystem::path& path,
    const std::function<bool(const RandomAccessBytes& written)>& check)
{
    // Failing to read the content back is reported as a write failure here, while a failing check
    // has to show its own message.
    const std::optional<FileReader> written = writer.readBack();
    if (!written) {
        showWriteFailure(path);
        return false;
    }
    return check(*written);
}

bool Program::commitChecked(FileWriter& writer, const std::filesystem::path& path,
    const std::function<bool(const RandomAccessBytes& written)>& check)
{
    // No message here: checkWritten or the check itself has already shown one. Only a failing
    // commit is still unreported.
    if (!checkWritten(writer, path, check))
        return false;
    if (writer.commit() == WriteStatus::Written)
        return true;
    showWriteFailure(path);
    return false;
}

ExistingFileAnswer Program::askForExistingFile(const FileDialogRequest& request, FileDialog kind)
{
    const std::string answer = kind == FileDialog::Open ? prompter.openFile(request) : prompter.saveFile(request);
    // The answer is trimmed before the test for empty, so one made of blanks alone counts as
    // cancelled instead of raising the missing-file message.
    std::string path = TrimDialogAnswer(answer);
    if (path.empty())
        return { {}, Outcome::Cancelled };
    if (FileMissing(TextPath(path))) {
        showMissingFile(path);
        return { {}, Outcome::Stopped };
    }
    return { std::move(path), Outcome::Completed };
}

FileFilter Program::fileFilter(const std::string& key, const std::string& patterns, const std::string& shown) const
{
    // With the text Pictures, the patterns *.a *.b and *.a as shown, the label is Pictures (*.a),
    // yet the dialog still gets both patterns.
    return { text(key) + " (" + (shown.empty() ? patterns : shown) + ")", patterns };
}

std::string Program::openDialogTitle() const
{
    return OpenDialogTitle(catalogue, PlainCaption(controls.caption(ControlId::FileMenu)));
}

std::string Program::saveDialogTitle() const
{
    return SaveDialogTitle(catalogue, PlainCaption(controls.caption(ControlId::FileMenu)));
}

std::string Program::folderDialogTitle() const
{
    return FolderDialogTitle(catalogue);
}

std::optional<std::filesystem::path> Program::temporaryFile(const std::string& name) const
{
    const std::optional<std::filesystem::path> folder = paths.temporary.folder();
    if (!folder)
        return std::nullopt;
    return *folder / name;
}

void Program::showNoTemporaryFolder(const std::string& name)
{
    showWriteFailure(paths.temporary.base() / name);
}

void Program::show(ShownPicture picture)
{
    // The picture is stored before the notice goes out, so an observer that asks for
    // pictureDescription at once gets the new one.
    shown = std::move(picture);
    notify(Change::Controls);
}

} // namespace pictavo
