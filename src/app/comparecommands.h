#pragma once
// FullFlash > Compare with: a second fullflash of the same size held against
// the one shown (with its installed patches), and the patch that turns the
// one into the other.

// std
#include <filesystem>
#include <string>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

struct CompareRequest {
    std::string path; // the other fullflash
};

// The file dialog, then CompareWith.
CommandResult AskCompareWith(Program& program);
// Marks the rows whose table entry or picture data differ and says on the
// status line how many, and how many bytes; a file of another size is
// refused. Nothing differs: "no byte differs".
CommandResult CompareWith(Program& program, const CompareRequest& request);

struct SaveDifferenceRequest {
    std::filesystem::path path; // ".vkp" appended already
    OverwriteAnswer mayOverwrite;
};

// The save dialog, then SaveDifference.
CommandResult AskSaveDifference(Program& program);
// The patch that turns the fullflash shown into the compared one: Save
// Patch's header, then a line for every run of differing bytes. It is read
// back and checked against the fullflash shown before it replaces the file.
CommandResult SaveDifference(Program& program, const SaveDifferenceRequest& request);

} // namespace pictavo
