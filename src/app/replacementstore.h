#pragma once
// The pending changes of a patch in the making: one GPF2 file per replaced
// picture (NNNN.gpf2) and the PNG blocks (PNGpatch.vkp), kept in the
// process's temporary folder until a patch or a rebuilt table takes them, and
// the marks: the entries whose replacement is pending, which the picture list
// shows bold.

// std
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "foundations/bytestring.h"
#include "foundations/tempfolder.h"

namespace pictavo {

class ReplacementStore {
public:
    static constexpr char kPngPatchName[] = "PNGpatch.vkp";

    explicit ReplacementStore(TemporaryFolder folder) : folder_(std::move(folder)) { }

    // The replacement file of a picture number, whatever the file-name
    // settings; nullopt without a temporary folder. Asking makes the folder:
    // the path is asked for to write there.
    [[nodiscard]] std::optional<std::filesystem::path> pictureFile(int number) const;
    [[nodiscard]] static std::string pictureFileName(int number);
    // The replacement file's bytes; nullopt when it is gone.
    [[nodiscard]] std::optional<Bytes> picture(int number) const;

    // A mark stands for a replacement file kept for the entry; a mark without
    // its file (gone from the temporary folder) shows nothing.
    [[nodiscard]] bool marked(int number) const { return marks_.contains(number); }
    [[nodiscard]] bool anyMarked() const { return !marks_.empty(); }
    [[nodiscard]] const std::set<int>& marks() const { return marks_; }
    void mark(int number) { marks_.insert(number); }
    // The entry's replacement file goes with its mark.
    void discard(int number);
    // The marks as an earlier state had them (an undo), or as they stand
    // when another table is shown, on those of the first entries of a table
    // that it has: entries 0 .. entries - 1.
    void keepMarks(std::set<int> marks, int entries);
    // A fullflash closed or another one opened: its marks mean nothing there.
    void forgetMarks() { marks_.clear(); }

    [[nodiscard]] std::optional<std::filesystem::path> pngPatchFile() const;
    // The PNG patch file's bytes, pending or not; nullopt when there is none.
    [[nodiscard]] std::optional<Bytes> pngPatch() const;
    // The pending PNG blocks; empty when there are none.
    [[nodiscard]] Bytes pendingPng() const;
    [[nodiscard]] bool pngPending() const { return pngPending_; }
    // Called once the PNG patch file holds the blocks.
    void setPngPending() { pngPending_ = true; }

    // A Load pictures went through since the last patch, whether or not it
    // found a picture: Save Patch then writes a patch, of its header alone
    // when nothing else is pending.
    [[nodiscard]] bool folderLoaded() const { return folderLoaded_; }
    void noteFolderLoaded() { folderLoaded_ = true; }
    void forgetFolderLoaded() { folderLoaded_ = false; }
    // Both flags as an earlier state of the store had them (an undo).
    void restoreFlags(bool pngPending, bool folderLoaded)
    {
        pngPending_ = pngPending;
        folderLoaded_ = folderLoaded;
    }

    // The pending PNG blocks go, and what Load pictures left: after a patch
    // took them, or when another fullflash opens.
    void forgetPendingChanges();

private:
    // The file in the temporary folder when the folder exists.
    [[nodiscard]] std::optional<std::filesystem::path> madeFile(const std::string& name) const;

    TemporaryFolder folder_;
    std::set<int> marks_;
    bool pngPending_ = false;
    bool folderLoaded_ = false;
};

} // namespace pictavo
