/*
 * Reads, names and removes the files behind pending replacements and PNG blocks, and keeps the
 * marks and flags in step with them. Paths meant for writing come from folder(), which makes the
 * temporary folder. Reading and removing go through madeFile, which uses the folder only if it was
 * already made.
 */
#include "app/replacementstore.h"

#include "foundations/bytesource.h"
#include "foundations/fileinfo.h"
#include "fullflash/pit.h"

namespace pictavo {

namespace {
// No path, a missing file and a file that will not open all give nullopt, so callers need not tell
// them apart.
std::optional<Bytes> ReadWhole(const std::optional<std::filesystem::path>& path)
{
    if (!path || FileMissing(*path))
        return std::nullopt;
    const auto file = ByteSource::openFile(*path);
    if (!file)
        return std::nullopt;
    return file->read(0, file->size());
}
} // namespace

std::string ReplacementStore::pictureFileName(int number)
{
    return RowNumberText(number) + ".gpf2";
}

std::optional<std::filesystem::path> ReplacementStore::madeFile(const std::string& name) const
{
    const std::optional<std::filesystem::path> folder = folder_.madeFolder();
    if (!folder)
        return std::nullopt;
    return *folder / name;
}

std::optional<std::filesystem::path> ReplacementStore::pictureFile(int number) const
{
    const std::optional<std::filesystem::path> folder = folder_.folder();
    if (!folder)
        return std::nullopt;
    return *folder / pictureFileName(number);
}

std::optional<Bytes> ReplacementStore::picture(int number) const
{
    return ReadWhole(madeFile(pictureFileName(number)));
}

void ReplacementStore::discard(int number)
{
    // The mark goes even when there is no folder or file to remove.
    marks_.erase(number);
    if (const auto path = madeFile(pictureFileName(number)))
        RemoveFile(*path);
}

void ReplacementStore::keepMarks(std::set<int> marks, int entries)
{
    marks_ = std::move(marks);
    // The set is sorted, so everything from the first mark not below entries is cut off: marks 2,
    // 5 and 9 with entries = 5 leave only 2.
    marks_.erase(marks_.lower_bound(entries), marks_.end());
}

std::optional<std::filesystem::path> ReplacementStore::pngPatchFile() const
{
    const std::optional<std::filesystem::path> folder = folder_.folder();
    if (!folder)
        return std::nullopt;
    return *folder / kPngPatchName;
}

std::optional<Bytes> ReplacementStore::pngPatch() const
{
    return ReadWhole(madeFile(kPngPatchName));
}

Bytes ReplacementStore::pendingPng() const
{
    // The flag decides, not the file: the PNG patch file may exist while nothing in it is pending.
    if (!pngPending_)
        return {};
    return pngPatch().value_or(Bytes {});
}

void ReplacementStore::forgetPendingChanges()
{
    // Marks and replacement files are left alone here; only the flags and the PNG patch file go.
    pngPending_ = false;
    folderLoaded_ = false;
    if (const auto path = madeFile(kPngPatchName))
        RemoveFile(*path);
}

} // namespace pictavo
