/*
 * Gathers small helpers over Qt and std::filesystem. Both ways of starting a program first split
 * the argument vector into a program and its arguments, and the text helpers convert paths to and
 * from UTF-8 or tidy their ends.
 */
#include "foundations/fsactions.h"

#include "foundations/fileinfo.h"

// Qt
#include <QProcess>
#include <QString>
#include <QStringList>

// std
#include <system_error>

namespace pictavo {

bool FileMissing(const std::filesystem::path& path)
{
    return CheckInput(path) != InputStatus::Readable;
}

std::string BrowseForFolder(Prompter& prompter, const std::string& title, int flags)
{
    return prompter.chooseFolder(title, flags);
}

namespace {
bool SplitProgram(const std::vector<std::string>& arguments, QString& program, QStringList& rest)
{
    if (arguments.empty() || arguments.front().empty())
        return false;
    program = QString::fromStdString(arguments.front());
    for (std::size_t i = 1; i < arguments.size(); ++i)
        rest << QString::fromStdString(arguments[i]);
    return true;
}
} // namespace

bool RunAndWait(const std::vector<std::string>& arguments)
{
    QString program;
    QStringList rest;
    if (!SplitProgram(arguments, program, rest))
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, rest);
    if (!process.waitForStarted(-1))
        return false;
    // The -1 waits without a time limit. The exit code is not looked at, so true means started,
    // not succeeded.
    process.waitForFinished(-1);
    return true;
}

bool StartDetached(const std::vector<std::string>& arguments)
{
    QString program;
    QStringList rest;
    if (!SplitProgram(arguments, program, rest))
        return false;
    return QProcess::startDetached(program, rest);
}

std::string WithTrailingSeparator(std::string folder)
{
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    // An empty folder becomes the separator alone; a slash is accepted as an ending on every
    // platform.
    if (folder.empty() || (folder.back() != separator && folder.back() != '/'))
        folder.push_back(separator);
    return folder;
}

std::string TrimDialogAnswer(std::string answer)
{
    // Cuts spaces, line ends and also marks such as the opening bracket, code 40. The unsigned
    // cast keeps UTF-8 bytes above 127 from counting as negative and being cut.
    while (!answer.empty() && static_cast<unsigned char>(answer.back()) <= 40)
        answer.pop_back();
    return answer;
}

void RemoveFile(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

std::string PathText(const std::filesystem::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path TextPath(const std::string& text)
{
    // A path built from char8_t text is read as UTF-8 whatever the platform's narrow encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace pictavo
