/*
 * Takes the command line as one text, cuts it into tokens, strips each and opens it by the kind
 * its ending gives. With several tokens, each one of a picture kind then goes through a save step,
 * whose command is chosen per picture or repeated for the rest. The batch state in the program
 * carries the base name and the last command between these steps, and is switched off at the end.
 */
#include "app/batchconversion.h"

#include "app/exportcommands.h"
#include "app/fullflashcommands.h"
#include "app/pictureendings.h"
#include "app/picturesloader.h"
#include "app/pictureview.h"

namespace pictavo {

namespace {
// A file that does not open has said why in a message; the batch goes on
// with the next one either way.
bool OpenToken(Program& program, const std::string& token)
{
    const std::optional<PictureFileKind> kind = PictureKindOf(token, EndingUse::Batch);
    if (kind == PictureFileKind::Fullflash)
        static_cast<void>(OpenFullflash(program, token));
    else if (kind == PictureFileKind::Gpf)
        static_cast<void>(LoadGPFfile(program, token));
    else if (kind == PictureFileKind::Outside)
        static_cast<void>(PicturesLoader(program, token));
    // Tells the kind, not whether the file opened; a fullflash gives false and so is never offered
    // for conversion.
    return kind == PictureFileKind::Gpf || kind == PictureFileKind::Outside;
}

// The token without the letters of its extension, the dot kept.
std::string BatchBaseName(const std::string& token)
{
    // "a.gpf2" loses 4 letters and "a.bmp" loses 3; both give "a.", ready for a new extension.
    const std::size_t letters = token.ends_with(".gpf2") ? 4 : 3;
    return token.substr(0, token.size() - letters);
}

// Works on whatever the program holds after OpenToken, so it must run straight after it.
// applyToAll belongs to the caller's loop: once true it stays true, and neither question is asked
// again.
void ConvertPicture(Program& program, const std::string& token, bool& applyToAll)
{
    program.batch.active = true;
    program.batch.baseName = BatchBaseName(token);
    // With no picture described there is nothing to save, yet the question below is still asked.
    if (!program.pictureDescription().empty()) {
        const PictureCommand command = applyToAll ? program.batch.lastCommand : program.prompter.choosePictureCommand();
        static_cast<void>(RunPictureCommand(program, command));
    }
    if (!applyToAll)
        applyToAll = program.ask(Question::ApplyToAll, "Применить для всех?");
}
} // namespace

std::string CommandLineText(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty())
            text += ' ';
        if (argument.find(' ') != std::string::npos)
            text += '"' + argument + '"';
        else
            text += argument;
    }
    return text;
}

// Positions are 1-based, so a cut at j makes substr(lastCut) start just after the blank, while the
// middle tokens start on it. "a b c" is cut at 2 and 4 and gives "a", " b" and "c". Empty text
// gives no tokens.
std::vector<std::string> SplitCommandLine(const std::string& text)
{
    std::vector<std::string> tokens;
    std::size_t lastCut = 0; // 1-based position of the last cut; 0 before any
    bool insideQuotes = false;
    const std::size_t n = text.size();
    for (std::size_t j = 1; j <= n; ++j) {
        const char c = text[j - 1];
        if (c == '"')
            insideQuotes = !insideQuotes;
        if (c == ' ' && !insideQuotes) {
            const std::size_t from = lastCut == 0 ? 1 : lastCut;
            tokens.push_back(text.substr(from - 1, j - from));
            lastCut = j;
        }
        if (j == n)
            tokens.push_back(text.substr(lastCut));
    }
    return tokens;
}

// The order matters: the blank kept by the split hides the opening quote, so it goes first, and a
// blank, "a b" in quotes, ends as a b. Emptiness is tested before each step because the one before
// may have removed the last character.
std::string CleanToken(std::string token)
{
    if (!token.empty() && token.front() == ' ')
        token.erase(0, 1);
    if (!token.empty() && token.back() == ' ')
        token.pop_back();
    if (!token.empty() && token.front() == '"')
        token.erase(0, 1);
    if (!token.empty() && token.back() == '"')
        token.pop_back();
    return token;
}

void ConvertCommandLine(Program& program, const std::string& argumentText)
{
    std::vector<std::string> tokens = SplitCommandLine(argumentText);
    if (tokens.empty())
        return;
    if (tokens.size() > kMaxCommandLineTokens)
        tokens.resize(kMaxCommandLineTokens);
    if (tokens.size() > 1)
        program.showMessage(program.text("str_MultFFound"), {}, MessageTone::Notice);
    bool applyToAll = false;
    for (const std::string& rawToken : tokens) {
        const std::string token = CleanToken(rawToken);
        const bool pictureToken = OpenToken(program, token);
        // A single file is only opened: no batch state is set and nothing is asked.
        if (tokens.size() == 1)
            break;
        if (pictureToken)
            ConvertPicture(program, token, applyToAll);
    }
    program.batch.active = false;
}

} // namespace pictavo
