#include "mainwindow/qtprompter.h"

// Qt
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

// std
#include <algorithm>
#include <utility>

#include "mainwindow/qttext.h"

namespace pictavo {

namespace {
const char* const kMessageTitle = "Pictavo";

QMessageBox::Icon IconFor(MessageTone tone)
{
    switch (tone) {
    case MessageTone::Stop:
        return QMessageBox::Warning;
    case MessageTone::Success:
    case MessageTone::Notice:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QString TitleOrDefault(const std::string& title)
{
    return title.empty() ? QString::fromLatin1(kMessageTitle) : DisplayText(title);
}
} // namespace

QString DisplayText(const std::string& text)
{
    QString shown = Text(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString QtFilter(const FileFilter& filter)
{
    QStringList patterns = Text(filter.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList given = patterns;
    for (const QString& pattern : given)
        if (pattern.startsWith(QLatin1String("*.")) && pattern.toUpper() != pattern)
            patterns << pattern.toUpper();
    QString label = Text(filter.text);
    const qsizetype open = label.lastIndexOf(QLatin1String(" ("));
    if (open >= 0)
        label.truncate(open);
    return label + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

DialogFolders::Start DialogFolders::startFor(const FileDialogRequest& request) const
{
    const QString name = Text(request.defaultName);
    if (name.contains(QLatin1Char('/')) || name.contains(QDir::separator())) {
        const QFileInfo proposed(QDir::current(), name);
        return { proposed.absolutePath(), proposed.absoluteFilePath() };
    }
    const QString folder = request.startFolder.empty() ? lastFolder() : Text(request.startFolder);
    return { folder, name.isEmpty() ? QString() : QDir(folder).absoluteFilePath(name) };
}

QString DialogFolders::lastFolder() const
{
    return last_.isEmpty() ? QDir::currentPath() : last_;
}

void DialogFolders::rememberFile(const QString& path)
{
    rememberFolder(QFileInfo(path).absolutePath());
}

void DialogFolders::rememberFolder(const QString& folder)
{
    if (!folder.isEmpty())
        last_ = QDir(folder).absolutePath();
}

std::string QtPrompter::fileDialog(const FileDialogRequest& request, bool save)
{
    QFileDialog dialog(parent_, DisplayText(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << QtFilter(filter);
    dialog.setNameFilters(filters);
    const DialogFolders::Start start = folders_.startFor(request);
    dialog.setDirectory(start.folder);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(Text(request.defaultExtension));
    if (!start.file.isEmpty())
        dialog.selectFile(start.file);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().constFirst();
    folders_.rememberFile(chosen);
    return QDir::toNativeSeparators(chosen).toStdString();
}

std::string QtPrompter::openFile(const FileDialogRequest& request)
{
    return fileDialog(request, false);
}

std::string QtPrompter::saveFile(const FileDialogRequest& request)
{
    return fileDialog(request, true);
}

std::string QtPrompter::chooseFolder(const std::string& title, FolderDialogStyle style)
{
    (void)style; // the platform's folder dialog always offers a new folder
    const QString folder = QFileDialog::getExistingDirectory(parent_, DisplayText(title), folders_.lastFolder());
    folders_.rememberFolder(folder);
    return QDir::toNativeSeparators(folder).toStdString();
}

void QtPrompter::message(const std::string& text, const std::string& title, MessageTone tone)
{
    QMessageBox box(IconFor(tone), TitleOrDefault(title), DisplayText(text), QMessageBox::Ok, parent_);
    box.exec();
}

void QtPrompter::report(const std::string& text, const std::string& title, MessageTone tone)
{
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("Report"));
    dialog.setWindowTitle(TitleOrDefault(title));
    auto* layout = new QVBoxLayout(&dialog);
    auto* icon = new QLabel(&dialog);
    const QStyle::StandardPixmap pixmap
        = tone == MessageTone::Stop ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(dialog.style()->standardIcon(pixmap).pixmap(32, 32));
    layout->addWidget(icon);
    auto* lines = new QPlainTextEdit(DisplayText(text), &dialog);
    lines->setObjectName(QStringLiteral("ReportText"));
    lines->setReadOnly(true);
    lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Offsets and sizes line up in columns in a fixed-width font.
    lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(lines);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for the longest line where the screen allows.
    int widest = 0;
    for (const QString& line : DisplayText(text).split(QLatin1Char('\n')))
        widest = std::max(widest, lines->fontMetrics().horizontalAdvance(line));
    dialog.resize(std::clamp(widest + 60, 480, 960), 360);
    dialog.exec();
}

bool QtPrompter::question(Question kind, const std::string& text, const std::string& title)
{
    (void)kind; // a person reads the text
    QMessageBox box(QMessageBox::Question, TitleOrDefault(title), DisplayText(text),
        QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool QtPrompter::showDocument(const std::string& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Text(path)));
}

void QtPrompter::status(const std::string& text)
{
    if (!statusBar_)
        return;
    const QString earlier = statusBar_->currentMessage();
    statusBar_->showMessage(earlier.isEmpty() ? DisplayText(text) : earlier + QLatin1String(", ") + DisplayText(text));
}

PictureCommand QtPrompter::choosePictureCommand()
{
    if (controls_ == nullptr)
        return PictureCommand::None;
    QMenu menu(parent_);
    std::vector<std::pair<QAction*, PictureCommand>> choices;
    auto add = [this, &choices](QMenu& into, ControlId control, PictureCommand command) {
        choices.emplace_back(into.addAction(Text(controls_->caption(control))), command);
    };
    add(menu, ControlId::PictureSaveAsBmp, PictureCommand::SaveAsBMP);
    add(menu, ControlId::PictureSaveAsPng, PictureCommand::SaveAsPNG);
    QMenu* gpf = menu.addMenu(Text(controls_->caption(ControlId::PictureSaveAsGpf)));
    add(*gpf, ControlId::PictureSaveAsGpf1bit, PictureCommand::SaveAsGPF1bit);
    add(*gpf, ControlId::PictureSaveAsGpf8bit, PictureCommand::SaveAsGPF8bit);
    add(*gpf, ControlId::PictureSaveAsGpf16bit, PictureCommand::SaveAsGPF16bit);
    add(*gpf, ControlId::PictureSaveAsGpf24bit, PictureCommand::SaveAsGPF24bit);
    QAction* chosen = menu.exec(QCursor::pos());
    const auto found
        = std::find_if(choices.begin(), choices.end(), [chosen](const auto& choice) { return choice.first == chosen; });
    return found == choices.end() ? PictureCommand::None : found->second;
}

void QtProgress::setValue(int percent)
{
    if (!bar_ || bar_->value() == percent)
        return;
    bar_->setValue(percent);
    // Long commands run inside one event; let the window repaint, but keep
    // the person's clicks and keys for after the command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace pictavo
