#pragma once
// Answers of the file and folder dialogs, as the commands use them.

// std
#include <string>

#include "foundations/prompter.h"

namespace pictavo {

// The chosen folder's full path, empty on Cancel.
[[nodiscard]] std::string BrowseForFolder(Prompter& prompter, const std::string& title, FolderDialogStyle style);

// A dialog's answer cut after its last character whose code is 41 or more.
[[nodiscard]] std::string TrimDialogAnswer(std::string answer);

} // namespace pictavo
