/*
 * Puts the program's questions to a person through modal Qt dialogs and menus, and shows how far a
 * long command has come. File dialogs share one routine, which takes its starting folder from the
 * folder memory and writes the chosen folder back only when something was chosen. Progress runs
 * from start to finish: the first report or cancel query in between installs an application-wide
 * event filter that holds back user input, and finish removes it. Both calls may run the event
 * loop, so other handlers can run inside them.
 */
#include "mainwindow/qtprompter.h"

// Qt
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

// std
#include <algorithm>
#include <utility>

#include "mainwindow/qttext.h"
#include "mainwindow/reportdialog.h"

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
// No file becomes an empty string, which is how openFile and saveFile report a cancelled dialog.
std::string FirstOf(std::vector<std::string> files)
{
    return files.empty() ? std::string() : std::move(files.front());
}
} // namespace

QString DisplayText(const std::string& text)
{
    QString shown = Text(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

// Rebuilds the label with blanks between the patterns. The text "Pictures (*.bmp;*.png)" with the
// pattern "*.bmp;*.png" gives "Pictures (*.bmp *.png *.BMP *.PNG)". A pattern that is already
// upper case gets no twin.
QString QtFilter(const FileFilter& filter)
{
    QStringList patterns = Text(filter.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // The loop walks a copy because it appends to the list itself.
    const QStringList given = patterns;
    for (const QString& pattern : given)
        if (pattern.startsWith(QLatin1String("*.")) && pattern.toUpper() != pattern)
            patterns << pattern.toUpper();
    QString label = Text(filter.text);
    // Only the last bracket goes, so a label such as "Files (old) (*.bin)" keeps its "(old)".
    const qsizetype open = label.lastIndexOf(QLatin1String(" ("));
    if (open >= 0)
        label.truncate(open);
    return label + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

DialogKind KindOfDialog(const FileDialogRequest& request)
{
    if (request.filters.empty())
        return DialogKind::Other;
    const QString patterns = Text(request.filters.front().pattern).toLower();
    const auto lists = [&patterns](std::initializer_list<const char*> endings) {
        return std::any_of(endings.begin(), endings.end(),
            [&patterns](const char* ending) { return patterns.contains(QLatin1String(ending)); });
    };
    if (lists({ "*.bin" }))
        return DialogKind::Fullflash;
    if (lists({ "*.vkp", "*.gpn" }))
        return DialogKind::Patches;
    if (lists({ "*.lng" }))
        return DialogKind::LanguageFiles;
    if (lists({ "*.gpf", "*.bmp", "*.png", "*.gif", "*.jpg" }))
        return DialogKind::Pictures;
    return DialogKind::Other;
}

// With the current folder /work, the name "out/a.bmp" opens /work/out and proposes
// /work/out/a.bmp, whatever start folder was asked for. A bare "a.bmp" is joined to the start
// folder or, without one, to the remembered folder.
DialogFolders::Start DialogFolders::startFor(const FileDialogRequest& request) const
{
    const QString name = Text(request.defaultName);
    if (name.contains(QLatin1Char('/')) || name.contains(QDir::separator())) {
        const QFileInfo proposed(QDir::current(), name);
        return { proposed.absolutePath(), proposed.absoluteFilePath() };
    }
    const QString folder = request.startFolder.empty() ? lastFolder(KindOfDialog(request)) : Text(request.startFolder);
    return { folder, name.isEmpty() ? QString() : QDir(folder).absoluteFilePath(name) };
}

QString DialogFolders::lastFolder(DialogKind kind) const
{
    const auto found = last_.find(kind);
    if (found != last_.end())
        return found->second;
    return latest_.isEmpty() ? QDir::currentPath() : latest_;
}

void DialogFolders::rememberFile(DialogKind kind, const QString& path)
{
    rememberFolder(kind, QFileInfo(path).absolutePath());
}

void DialogFolders::rememberFolder(DialogKind kind, const QString& folder)
{
    // A cancelled folder dialog arrives here as an empty string. QDir would take that for the
    // current folder and overwrite the remembered one.
    if (folder.isEmpty())
        return;
    // Both memories change together: the one for this kind, and the latest folder that kinds
    // without an entry fall back on.
    latest_ = QDir(folder).absolutePath();
    last_[kind] = latest_;
}

std::vector<std::string> QtPrompter::fileDialog(const FileDialogRequest& request, FileChoice choice)
{
    const bool save = choice == FileChoice::Save;
    QFileDialog dialog(parent_, DisplayText(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save                     ? QFileDialog::AnyFile
            : choice == FileChoice::OpenSeveral ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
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
    // Leaving here on cancel keeps the remembered folders as they were; the callers see an empty
    // list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Several files chosen at once share a folder, so the first one is enough. The kind is worked
    // out from the request again, so it matches the one startFor looked up.
    folders_.rememberFile(KindOfDialog(request), dialog.selectedFiles().constFirst());
    std::vector<std::string> chosen;
    for (const QString& file : dialog.selectedFiles())
        chosen.push_back(QDir::toNativeSeparators(file).toStdString());
    return chosen;
}

std::string QtPrompter::openFile(const FileDialogRequest& request)
{
    return FirstOf(fileDialog(request, FileChoice::Open));
}

std::vector<std::string> QtPrompter::openFiles(const FileDialogRequest& request)
{
    return fileDialog(request, FileChoice::OpenSeveral);
}

std::string QtPrompter::saveFile(const FileDialogRequest& request)
{
    return FirstOf(fileDialog(request, FileChoice::Save));
}

// Returns an empty string when the dialog is cancelled.
std::string QtPrompter::chooseFolder(const std::string& title, FolderDialogStyle style)
{
    (void)style; // the platform's folder dialog always offers a new folder
    const QString folder
        = QFileDialog::getExistingDirectory(parent_, DisplayText(title), folders_.lastFolder(DialogKind::Folders));
    folders_.rememberFolder(DialogKind::Folders, folder);
    return QDir::toNativeSeparators(folder).toStdString();
}

void QtPrompter::message(const std::string& text, const std::string& title, MessageTone tone)
{
    QMessageBox box(IconFor(tone), TitleOrDefault(title), DisplayText(text), QMessageBox::Ok, parent_);
    box.exec();
}

void QtPrompter::report(const std::string& text, const std::string& title, MessageTone tone)
{
    // Supplies the find caption as long as no controls have been set, so a report can be shown
    // before setControls is called.
    static const Controls builtIn;
    const Controls& controls = controls_ != nullptr ? *controls_ : builtIn;
    ReportDialog dialog(
        TitleOrDefault(title), DisplayText(text), tone, Text(controls.caption(ControlId::ReportFind)), parent_);
    dialog.exec();
}

// Only OK gives true; Escape and closing the box count as Cancel.
bool QtPrompter::question(Question kind, const std::string& text, const std::string& title)
{
    (void)kind; // a person reads the text
    QMessageBox box(QMessageBox::Question, TitleOrDefault(title), DisplayText(text),
        QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

// Returns the position of the pressed button, or -1 for the last one, which stands for backing
// out. Of three buttons the first gives 0, the second 1 and the third -1. A lone button is also
// the last, so it gives -1 too.
int QtPrompter::choose(Question kind, const std::string& text, const std::vector<std::string>& buttons)
{
    static_cast<void>(kind);
    QMessageBox box(QMessageBox::Question, TitleOrDefault({}), DisplayText(text), QMessageBox::NoButton, parent_);
    box.setObjectName(QStringLiteral("Choice"));
    std::vector<QPushButton*> shown;
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const bool last = index + 1 == buttons.size();
        const QMessageBox::ButtonRole role = index == 0 ? QMessageBox::AcceptRole
            : last                                      ? QMessageBox::RejectRole
                                                        : QMessageBox::DestructiveRole;
        shown.push_back(box.addButton(Text(buttons[index]), role));
    }
    if (!shown.empty()) {
        box.setDefaultButton(shown.front());
        box.setEscapeButton(shown.back());
    }
    box.exec();
    // The clicked button is looked up by pointer because exec returns no usable code for buttons
    // added with a role.
    const auto chosen = std::find(shown.begin(), shown.end(), box.clickedButton());
    const int index = chosen == shown.end() ? -1 : static_cast<int>(chosen - shown.begin());
    return index + 1 == static_cast<int>(shown.size()) ? -1 : index;
}

// The state of the box is handed back with either answer, so a caller can get a tick together with
// Cancel.
OfferAnswer QtPrompter::offer(Question kind, const std::string& text, const std::string& dontAsk)
{
    static_cast<void>(kind);
    QMessageBox box(
        QMessageBox::Question, TitleOrDefault({}), DisplayText(text), QMessageBox::Ok | QMessageBox::Cancel, parent_);
    box.setObjectName(QStringLiteral("Offer"));
    box.setDefaultButton(QMessageBox::Ok);
    auto* dontAskBox = new QCheckBox(Text(dontAsk), &box);
    dontAskBox->setObjectName(QStringLiteral("DontAskAgain"));
    box.setCheckBox(dontAskBox);
    const bool ok = box.exec() == QMessageBox::Ok;
    return { ok, dontAskBox->isChecked() };
}

// Adds to what the line already shows: "Saved" followed by "2 skipped" reads "Saved, 2 skipped".
// Without a status bar the remark is dropped.
void QtPrompter::status(const std::string& text)
{
    if (!statusBar_)
        return;
    const QString earlier = statusBar_->currentMessage();
    statusBar_->showMessage(earlier.isEmpty() ? DisplayText(text) : earlier + QLatin1String(", ") + DisplayText(text));
}

// Shows the menu at the mouse pointer and waits for the choice. Without controls there are no
// captions, so nothing is shown and the answer is None.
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
    // A dismissed menu returns a null action, which matches no entry and so becomes None.
    const auto found
        = std::find_if(choices.begin(), choices.end(), [chosen](const auto& choice) { return choice.first == chosen; });
    return found == choices.end() ? PictureCommand::None : found->second;
}

namespace {
// True for the outer widget itself and for its descendants within the same window. An object that
// is no widget counts as outside; that test must come before the cast.
bool InsideOf(const QWidget* outer, const QObject* watched)
{
    if (outer == nullptr || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    return widget == outer || outer->isAncestorOf(widget);
}

// Painting, timers and layout are not listed, so they go on while the guard stands.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}
} // namespace

// Filters events for the whole application for as long as it lives; QObject's destructor takes the
// filter off again. Returning true swallows an event, returning false lets it through.
class QtProgress::InputGuard final : public QObject {
public:
    explicit InputGuard(QtProgress& progress) : progress_(progress)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        // A question the command asks on its way is answered as always.
        if (InsideOf(QApplication::activeModalWidget(), watched)
            || InsideOf(QApplication::activePopupWidget(), watched))
            return false;
        QAbstractButton* cancel = progress_.cancel_;
        if (cancel != nullptr && cancel->isVisible() && InsideOf(cancel, watched))
            return false;
        // Escape goes through click(), so the button's clicked signal sets the cancel flag. The
        // key itself is still swallowed below.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && cancel != nullptr && cancel->isVisible())
            cancel->click();
        return true;
    }

private:
    QtProgress& progress_;
};

// Constructor and destructor are defined here because the header only declares InputGuard, and the
// unique_ptr needs the complete type to delete it.
QtProgress::QtProgress() = default;
QtProgress::~QtProgress() = default;

// The button must not be null. The connection lasts as long as the button and its lambda writes to
// this object, so the button must not be clicked once this object is gone.
void QtProgress::setCancelButton(QAbstractButton* button)
{
    cancel_ = button;
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { cancelled_ = true; });
}

// Clears a cancel left from before, so the new command does not stop at its first query. The guard
// is not set up yet: a command that never reports or asks leaves input alone.
void QtProgress::start()
{
    working_ = true;
    cancelled_ = false;
}

void QtProgress::guardInput()
{
    if (!guard_)
        guard_ = std::make_unique<InputGuard>(*this);
}

// Ignored outside start and finish. An unchanged percentage returns before events are processed,
// so a command may report often at little cost; for the same reason a first report of 0 shows the
// bar without repainting at once.
void QtProgress::setValue(int percent)
{
    if (!working_ || !bar_)
        return;
    guardInput();
    bar_->show();
    if (bar_->value() == percent)
        return;
    bar_->setValue(percent);
    // Long commands run inside one event: the window repaints, and the Cancel
    // button takes its click.
    QCoreApplication::processEvents();
}

// Runs waiting events before it reads the flag, so a cancel that is still queued counts in this
// very answer. Once set, the flag stays true until finish or the next start.
bool QtProgress::cancelRequested()
{
    if (!working_)
        return false;
    guardInput();
    if (cancel_ && !cancel_->isVisible())
        cancel_->show();
    QCoreApplication::processEvents();
    return cancelled_;
}

// The guard goes first, so input flows again before the widgets are reset. Setting the bar to 0
// keeps the next command from starting at the old value.
void QtProgress::finish()
{
    guard_.reset();
    working_ = false;
    cancelled_ = false;
    if (bar_) {
        bar_->hide();
        bar_->setValue(0);
    }
    if (cancel_)
        cancel_->hide();
}

} // namespace pictavo
