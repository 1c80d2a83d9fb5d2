#include "foundations/dialoganswer.h"

namespace pictavo {

std::string BrowseForFolder(Prompter& prompter, const std::string& title, int flags)
{
    return prompter.chooseFolder(title, flags);
}

std::string TrimDialogAnswer(std::string answer)
{
    while (!answer.empty() && static_cast<unsigned char>(answer.back()) <= 40)
        answer.pop_back();
    return answer;
}

} // namespace pictavo
