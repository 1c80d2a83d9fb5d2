/*
 * Plays the person at the dialogs. Each override first appends a Prompt to prompts, then, if it
 * returns something, takes the next answer from the queue for that sort of dialog. A test fills
 * the queues before it runs a command and reads prompts afterwards, whole or filtered by kind.
 */
#include "support/scriptedprompter.h"

namespace pictavo::test {

namespace {
template <typename T> T TakeFront(std::deque<T>& queue, T fallback)
{
    if (queue.empty())
        return fallback;
    // Moved out before pop_front, which destroys the element front() refers to.
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}
} // namespace

std::vector<Prompt> ScriptedPrompter::promptsOf(Prompt::Kind kind) const
{
    std::vector<Prompt> found;
    for (const Prompt& prompt : prompts)
        if (prompt.kind == kind)
            found.push_back(prompt);
    return found;
}

std::vector<Prompt> ScriptedPrompter::messages() const
{
    return promptsOf(Prompt::Kind::Message);
}

std::vector<Prompt> ScriptedPrompter::questions() const
{
    return promptsOf(Prompt::Kind::Question);
}

std::vector<Prompt> ScriptedPrompter::reports() const
{
    return promptsOf(Prompt::Kind::Report);
}

// Texts passed to report() are not among these, as they are recorded under their own kind.
std::vector<std::string> ScriptedPrompter::messageTexts() const
{
    std::vector<std::string> texts;
    for (const Prompt& prompt : messages())
        texts.push_back(prompt.text);
    return texts;
}

std::vector<std::string> ScriptedPrompter::statusTexts() const
{
    std::vector<std::string> texts;
    for (const Prompt& prompt : prompts)
        if (prompt.kind == Prompt::Kind::Status)
            texts.push_back(prompt.text);
    return texts;
}

std::string ScriptedPrompter::openFile(const FileDialogRequest& request)
{
    prompts.push_back({ Prompt::Kind::OpenFile, request.defaultName, request.title, {}, {}, request, 0 });
    return TakeFront<std::string>(fileAnswers, {});
}

// Draws on the same queue as openFile, so a script lists open and save answers together, in the
// order the dialogs come.
std::string ScriptedPrompter::saveFile(const FileDialogRequest& request)
{
    prompts.push_back({ Prompt::Kind::SaveFile, request.defaultName, request.title, {}, {}, request, 0 });
    return TakeFront<std::string>(fileAnswers, {});
}

std::string ScriptedPrompter::chooseFolder(const std::string& title, FolderDialogStyle style)
{
    prompts.push_back({ Prompt::Kind::Folder, {}, title, {}, {}, {}, static_cast<int>(style) });
    return TakeFront<std::string>(folderAnswers, {});
}

void ScriptedPrompter::message(const std::string& text, const std::string& title, MessageTone tone)
{
    prompts.push_back({ Prompt::Kind::Message, text, title, tone, {}, {}, 0 });
}

void ScriptedPrompter::report(const std::string& text, const std::string& title, MessageTone tone)
{
    prompts.push_back({ Prompt::Kind::Report, text, title, tone, {}, {}, 0 });
}

bool ScriptedPrompter::question(Question kind, const std::string& text, const std::string& title)
{
    prompts.push_back({ Prompt::Kind::Question, text, title, {}, kind, {}, 0 });
    return TakeFront(questionAnswers, false);
}

int ScriptedPrompter::choose(Question kind, const std::string& text, const std::vector<std::string>& buttons)
{
    std::string captions;
    // Buttons "Yes" and "No" give "Yes|No": the separator is left out only while captions is still
    // empty.
    for (const std::string& button : buttons)
        captions += (captions.empty() ? "" : "|") + button;
    prompts.push_back({ Prompt::Kind::Question, text, captions, {}, kind, {}, 0 });
    return TakeFront(choiceAnswers, -1);
}

// Going through question() records one Question prompt and takes the answer from questionAnswers.
// The box's answer is taken even when the offer is declined, so a script needs an entry for it
// then too.
OfferAnswer ScriptedPrompter::offer(Question kind, const std::string& text, const std::string& dontAsk)
{
    const bool ok = question(kind, text, dontAsk);
    return { ok, TakeFront(dontAskAnswers, false) };
}

void ScriptedPrompter::status(const std::string& text)
{
    prompts.push_back({ Prompt::Kind::Status, text, {}, {}, {}, {}, 0 });
}

PictureCommand ScriptedPrompter::choosePictureCommand()
{
    prompts.push_back({ Prompt::Kind::Menu, {}, {}, {}, {}, {}, 0 });
    return TakeFront(menuAnswers, PictureCommand::None);
}

} // namespace pictavo::test
