/*
 * Passes folder questions to the prompter and trims answers.
 */
#include "foundations/dialoganswer.h"

namespace pictavo {

std::string BrowseForFolder(Prompter& prompter, const std::string& title, FolderDialogStyle style)
{
    return prompter.chooseFolder(title, style);
}

std::string TrimDialogAnswer(std::string answer)
{
    // Spaces and low punctuation go too: "name (" becomes "name".
    while (!answer.empty() && static_cast<unsigned char>(answer.back()) <= 40)
        answer.pop_back();
    return answer;
}

} // namespace pictavo
