#pragma once
// Files named on the command line: one is opened; several are opened one after
// another, and each picture among them can be saved at once in another format.

// std
#include <string>
#include <vector>

#include "app/program.h"

namespace pictavo {

// The most file names the command line is taken for; further names are left
// alone.
inline constexpr std::size_t kMaxCommandLineTokens = 257;

// The arguments as one command-line text: blanks between them, double quotes
// around an argument that holds a blank.
[[nodiscard]] std::string CommandLineText(const std::vector<std::string>& arguments);

// Cuts the text at blanks outside double quotes. Tokens after the first keep
// the blank they were cut at; a trailing blank gives a last, empty token.
[[nodiscard]] std::vector<std::string> SplitCommandLine(const std::string& text);

// Removes one leading and one trailing blank, then one leading and one
// trailing double quote.
[[nodiscard]] std::string CleanToken(std::string token);

// Opens every file the text names; with more than one, offers to save each
// picture and to repeat that for all of them.
void ConvertCommandLine(Program& program, const std::string& argumentText);

} // namespace pictavo
