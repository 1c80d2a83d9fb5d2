#pragma once
// The message catalogue: language-file key -> text, and the standard ways
// of composing dialog titles and common messages from it.

// std
#include <map>
#include <span>
#include <string>

namespace pictavo {

// The keys whose text is stored for later messages, titles and labels.
[[nodiscard]] std::span<const char* const> MessageKeys();
// The keys whose text goes straight into control captions (str_PlSel,
// str_CmpgpfF and str_Def are in both lists).
[[nodiscard]] std::span<const char* const> CaptionKeys();

class Catalogue {
public:
    // The built-in English text for a message key no language file has set;
    // empty for any other key no file has set.
    [[nodiscard]] const std::string& text(const std::string& key) const;
    void set(const std::string& key, std::string text) { texts_[key] = std::move(text); }

private:
    std::map<std::string, std::string> texts_;
};

struct OverwriteQuestion {
    std::string text;
    std::string title;
};

// fileMenu is the File menu's current caption.
[[nodiscard]] std::string OpenDialogTitle(const Catalogue& catalogue, const std::string& fileMenu);
[[nodiscard]] std::string SaveDialogTitle(const Catalogue& catalogue, const std::string& fileMenu);
[[nodiscard]] std::string FolderDialogTitle(const Catalogue& catalogue);
[[nodiscard]] std::string MissingFileMessage(const Catalogue& catalogue, const std::string& path);
// A file that exists but holds no picture the program can read.
[[nodiscard]] std::string UnreadablePictureMessage(const Catalogue& catalogue, const std::string& path);
// Texts a language file may lack: the built-in English text stands in.
[[nodiscard]] std::string CantWriteMessage(const Catalogue& catalogue, const std::string& path);
[[nodiscard]] std::string CantReadMessage(const Catalogue& catalogue, const std::string& path);
// A picture file that ends before its picture does.
[[nodiscard]] std::string CutShortMessage(const Catalogue& catalogue, const std::string& path);
// A file that could be read but not held in memory.
[[nodiscard]] std::string NoMemoryMessage(const Catalogue& catalogue, const std::string& path);
[[nodiscard]] OverwriteQuestion OverwriteQuestionFor(const Catalogue& catalogue, const std::string& path);
[[nodiscard]] std::string SuccessMessage(const Catalogue& catalogue);

} // namespace pictavo
