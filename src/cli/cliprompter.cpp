/*
 * Answers the program's dialogs without a user and writes its messages and progress to the stream
 * given. An empty path or a false answer stands for a cancelled dialog, and success messages are
 * dropped.
 */
#include "cli/cliprompter.h"

namespace pictavo::cli {

std::string CliPrompter::openFile(const FileDialogRequest&)
{
    return {};
}

std::string CliPrompter::saveFile(const FileDialogRequest&)
{
    return {};
}

std::string CliPrompter::chooseFolder(const std::string&, FolderDialogStyle)
{
    return {};
}

void CliPrompter::message(const std::string& text, const std::string& title, MessageTone tone)
{
    if (tone == MessageTone::Success)
        return;
    // A message without text falls back to its title, and each CR becomes a line break.
    std::string lines = text.empty() ? title : text;
    for (char& c : lines)
        if (c == '\r')
            c = '\n';
    err_ << lines << '\n';
}

bool CliPrompter::question(Question, const std::string&, const std::string&)
{
    return false;
}

TerminalProgress::~TerminalProgress()
{
    if (enabled_ && last_ >= 0)
        err_ << '\n';
}

void TerminalProgress::setValue(int percent)
{
    // An unchanged percentage draws nothing, so frequent calls do not flood the stream.
    if (!enabled_ || percent == last_)
        return;
    last_ = percent;
    // The bar has 40 cells: 45 percent fills 45 * 40 / 100 = 18 and leaves 22 blank. The
    // percentage must lie within 0 to 100, or one of the two lengths turns negative before its
    // cast to size_t.
    const int filled = percent * 40 / 100;
    err_ << '\r' << '[' << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(40 - filled), ' ') << "] " << percent << '%' << std::flush;
}

} // namespace pictavo::cli
