/*
 * Turns picture files into pending replacements for list entries, one at a time or a whole folder
 * at once. Both ways run the same two steps for a picture: OpenAndCheckPictureFile loads the file
 * into program.picture, then KeepReplacement encodes that buffer, writes it to the replacement
 * store and marks the entry. The Ask functions put the dialogs in front, and the menu table
 * chooses between them and supplies the type code. Since the buffer is shared, each picture must
 * be kept before the next one is opened.
 */
#include "app/replacementcommands.h"

// std
#include <cctype>
#include <string>

#include "app/entrystates.h"
#include "app/imageconverter.h"
#include "app/patchcommands.h"
#include "app/pictureendings.h"
#include "app/picturesloader.h"
#include "app/pictureview.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "interchange/sizelimit.h"
#include "picture/gpffile.h"
#include "settings/numberedfilename.h"

namespace pictavo {

namespace {
// The bit that makes a type code compressed: clearing it turns 0x88 into 0x08 and 0x81 into 0x01.
constexpr int kCompressed = 0x80;
constexpr int kCompressed1bit = 0x81;

// Each type code stands here twice, and the last field decides whether its entry asks for one file
// or for a folder.
constexpr ReplacementMenuEntry kMenuEntries[] = {
    { ControlId::LoadPicture1bit, 0x81, false },
    { ControlId::LoadPicture8bit, 0x85, false },
    { ControlId::LoadPicture16bit, 0x88, false },
    { ControlId::LoadPicture24bit, 0x8A, false },
    { ControlId::LoadPictures1bit, 0x81, true },
    { ControlId::LoadPictures8bit, 0x85, true },
    { ControlId::LoadPictures16bit, 0x88, true },
    { ControlId::LoadPictures24bit, 0x8A, true },
};

// A picture of no pixels is no replacement: the buffer keeps the sizes of
// the picture before it, and the command ends without a message.
bool LoadedByPicturesLoader(Program& program, const std::string& path)
{
    // Saved before the loader runs, because the loader may overwrite both sizes in the shared
    // buffer.
    const std::int16_t width = program.picture.width;
    const std::int16_t height = program.picture.height;
    if (!PicturesLoader(program, path).isCompleted())
        return false;
    if (program.picture.width != 0 || program.picture.height != 0)
        return true;
    program.picture.width = width;
    program.picture.height = height;
    return false;
}

// Opens the file into the picture buffer by its kind; false when nothing
// usable came of it (the loaders have said why).
bool OpenPictureFile(Program& program, const std::string& path)
{
    // An ending of no known kind gives nullopt, which equals neither kind below and so ends at the
    // unknown-file message.
    const std::optional<PictureFileKind> kind = PictureKindOf(path, EndingUse::LoadPicture);
    if (kind == PictureFileKind::Gpf)
        return LoadGPFfile(program, path) == ShowOutcome::Shown;
    if (kind == PictureFileKind::Outside)
        return LoadedByPicturesLoader(program, path);
    program.showMessage(program.text("str_UNKfile"));
    return false;
}

// A .png file needs the converter as well as a successful load. The converter is checked after the
// load and for that ending alone, so a false result can leave the new picture in the buffer.
bool OpenAndCheckPictureFile(Program& program, const std::string& path)
{
    if (!OpenPictureFile(program, path))
        return false;
    return LowerCaseEnding(path) != ".png" || ConverterAvailable(program);
}

// The compression question and the refusals; false ends the whole command.
// A Cancel clears the compression flag for this and every later picture of
// the command, which is why the type code is the caller's.
bool KeepReplacement(Program& program, int number, int& typeCode, const CompressionAnswer& keepCompressed)
{
    // The path comes first: without a temporary folder the command ends before the user is asked
    // about compression.
    const auto file = program.replacements.pictureFile(number);
    if (!file) {
        program.showNoTemporaryFolder(ReplacementStore::pictureFileName(number));
        return false;
    }
    // The size is checked before the question too, so a picture that would be refused for its size
    // raises no question.
    if (!kLoadableSize.admits(program.picture.width, program.picture.height)) {
        program.showMessage(program.text("str_LarPic") + "!");
        return false;
    }
    // With cmpGPF set the question is skipped and the type stays compressed. Otherwise it is asked
    // for each picture, but a yes never sets the bit again: after one no, 0x88 has become 0x08 and
    // stays so for the rest of the command.
    if (!program.settings.cmpGPF && !keepCompressed())
        typeCode &= ~kCompressed;
    // Compressed 1-bit is refused, so a request for 0x81 gets through only when the question was
    // answered no and left 0x01. With cmpGPF set there is no question, and 0x81 ends here.
    if (typeCode == kCompressed1bit) {
        program.showMessage(program.text("str_1bitGpf") + " " + program.text("str_CntCmp"));
        return false;
    }
    // A refusal or a failed write keeps an earlier replacement.
    const Bytes replacement = GpfFileBytes(program.picture, typeCode, true);
    // The pending PNG check runs before the write, so when it returns false the replacement file
    // has not been touched.
    if (!ReplacementClearsPendingPngs(program, number, replacement) || !program.writeFile(*file, replacement))
        return false;
    // The display shows the replacement as the list will show it from now on.
    static_cast<void>(LoadGPFfile(program, PathText(*file)));
    // Marked only after the write succeeded, because a mark stands for a replacement file that
    // exists.
    program.replacements.mark(number);
    return true;
}

// When a number has files with several endings, the order of ReplacementFolderEndings decides: the
// first one present is taken and the others are ignored.
std::optional<std::string> FirstExistingPicture(const std::string& base)
{
    for (const char* extension : ReplacementFolderEndings())
        if (InputPresent(TextPath(base + extension)))
            return base + extension;
    return std::nullopt;
}
} // namespace

// The returned function holds a reference to program, so it must not outlive it.
CompressionAnswer CompressionQuestion(Program& program)
{
    return [&program] { return program.ask(Question::Compress, program.text("str_CmpgpfF") + "?"); };
}

bool CanReplace(const Program& program, int row)
{
    return program.flash.isOpen() && program.row(row) != nullptr;
}

CommandResult AskLoadPicture(Program& program, int typeCode)
{
    if (!EntryAvailable(program, &EntryStates::loadPicture))
        return CommandResult::stopped();
    // The row is read before the dialog opens, so the chosen file goes to the entry that was
    // selected when the command began.
    const int number = program.selectedRow;
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { program.fileFilter("str_FltPic", "*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png") };
    request.defaultName = NumberedFileName(number, program.settings.numberedNames());
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    return LoadPicture(program, { number, answer.path, typeCode, CompressionQuestion(program) });
}

namespace {
// A load shows the replacement it made; with Show original ticked the screen
// goes back to what the entry says.
void FollowShowOriginal(Program& program)
{
    // Without a selected row there is no entry to go back to, and the display keeps the
    // replacement just loaded.
    if (program.controls.checked(ControlId::ViewShowOriginal) && program.selected() != nullptr)
        static_cast<void>(ShowSelectedPicture(program));
}
} // namespace

CommandResult LoadPicture(Program& program, const LoadPictureRequest& request)
{
    // Checked here and not only in AskLoadPicture, because the row comes from the request and a
    // dropped file reaches this function without the dialog.
    if (!CanReplace(program, request.row)) {
        program.showMessage(program.text("str_NotNow"));
        return CommandResult::stopped();
    }
    if (FileMissing(TextPath(request.path))) {
        program.showMissingFile(request.path);
        return CommandResult::stopped();
    }
    // A copy, since KeepReplacement may clear the compression bit and the request is constant.
    int typeCode = request.typeCode;
    // The order matters: KeepReplacement encodes whatever program.picture holds, so it may run
    // only after this file has been opened into it.
    if (!OpenAndCheckPictureFile(program, request.path)
        || !KeepReplacement(program, request.row, typeCode, request.keepCompressed))
        return CommandResult::stopped();
    FollowShowOriginal(program);
    program.notify(Change::List);
    program.notify(Change::Controls);
    return CommandResult::completed();
}

bool IsReplacementPictureName(const std::string& path)
{
    return PictureKindOf(path, EndingUse::LoadPicture).has_value();
}

CommandResult DiscardReplacement(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::discardReplacement))
        return CommandResult::stopped();
    // File and mark go before the picture is shown again, so that the display finds the stored
    // picture and not the replacement.
    program.replacements.discard(program.selectedRow);
    program.notify(Change::List);
    static_cast<void>(ShowSelectedPicture(program));
    // The last mark gone takes what an empty Load pictures left with it.
    if (!program.replacements.anyMarked())
        program.replacements.forgetFolderLoaded();
    program.notify(Change::Controls);
    return CommandResult::completed();
}

void ShowOriginal(Program& program, bool on)
{
    // The box is set before the redraw, which depends on it.
    program.controls.setChecked(ControlId::ViewShowOriginal, on);
    program.notify(Change::Controls);
    const PictureRow* row = program.selected();
    // The selected row is redrawn only when it has a replacement or differs in the comparison; for
    // another row both views are the same picture.
    if (row != nullptr && (program.replacements.marked(row->position) || DiffersInComparison(program, row->position)))
        static_cast<void>(ShowSelectedPicture(program));
}

CommandResult AskLoadPictures(Program& program, int typeCode)
{
    if (!EntryAvailable(program, &EntryStates::loadPictures))
        return CommandResult::stopped();
    const std::string title
        = program.text("str_PlSel") + " " + program.text("str_cFold") + " " + program.text("str_4open");
    const std::string answer = BrowseForFolder(program.prompter, title, FolderDialogStyle::FileSystemFolders);
    // The folder dialog reports a cancel as an empty path.
    if (answer.empty())
        return CommandResult::cancelled();
    return LoadPictures(program, { answer, typeCode, CompressionQuestion(program) });
}

// Walks the whole list and looks for a file named after each entry's number. An entry without a
// file is passed over, while the first file that cannot be opened or kept stops the command.
// Replacements made before that point stay, with their marks.
CommandResult LoadPictures(Program& program, const LoadPicturesRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::loadPictures))
        return CommandResult::stopped();
    if (!program.folderAvailable(request.folder))
        return CommandResult::stopped();
    const std::string folder = WithTrailingSeparator(request.folder);
    // One variable for the whole loop, which is how a refused compression carries over to the
    // pictures after it.
    int typeCode = request.typeCode;
    const int count = static_cast<int>(program.rows.size());
    // Entries are numbered from 0, while i counts from 1 so that the progress ends at 100. With
    // 200 rows, i = 50 handles entry 49 and reports 25. An empty list skips the loop, so count is
    // never a zero divisor.
    for (int i = 1; i <= count; ++i) {
        const int number = i - 1;
        if (const auto path
            = FirstExistingPicture(folder + NumberedFileName(number, program.settings.numberedNames()))) {
            if (!OpenAndCheckPictureFile(program, *path)
                || !KeepReplacement(program, number, typeCode, request.keepCompressed)) {
                // Entries before this one may already be marked, so the list and controls are
                // refreshed although the command failed.
                program.notify(Change::List);
                program.notify(Change::Controls);
                return CommandResult::stopped();
            }
        }
        program.setProgress(i * 100 / count);
    }
    // Reached only when no file stopped the loop; a stopped command does not count as a folder
    // loaded.
    program.replacements.noteFolderLoaded();
    // Called once after the loop, since each kept picture was put on the display and only the
    // final view matters.
    FollowShowOriginal(program);
    program.notify(Change::List);
    program.notify(Change::Controls);
    program.showSuccess();
    return CommandResult::completed();
}

std::span<const ReplacementMenuEntry> ReplacementMenuEntries()
{
    return kMenuEntries;
}

// The table alone decides which ids belong here, so a new entry in it needs no change to this
// function.
std::optional<CommandResult> RunReplacementMenuEntry(Program& program, ControlId id)
{
    for (const ReplacementMenuEntry& entry : kMenuEntries)
        if (id == entry.entry)
            return entry.wholeList ? AskLoadPictures(program, entry.typeCode) : AskLoadPicture(program, entry.typeCode);
    return std::nullopt;
}

} // namespace pictavo
