// The window's menus, the commands they run and the redrawing of what a
// command changed.
#include "mainwindow/mainwindow.h"

// Qt
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

// std
#include <cmath>
#include <exception>

#include "app/channelscommands.h"
#include "app/comparecommands.h"
#include "app/edithistory.h"
#include "app/entrystates.h"
#include "app/exportcommands.h"
#include "app/extractioncommands.h"
#include "app/filemenu.h"
#include "app/fullflashcommands.h"
#include "app/installedpatches.h"
#include "app/patchcheckcommands.h"
#include "app/patchcommands.h"
#include "app/pictureview.h"
#include "app/pitcommands.h"
#include "app/replacementcommands.h"
#include "app/settingscommands.h"
#include "app/statustexts.h"
#include "app/viewcommands.h"
#include "mainwindow/channelsdialog.h"
#include "mainwindow/installedpatchesdialog.h"
#include "mainwindow/maptab.h"
#include "mainwindow/menubuilder.h"
#include "mainwindow/picturearea.h"
#include "mainwindow/picturelistmodel.h"
#include "mainwindow/picturerenderer.h"
#include "mainwindow/qtprompter.h"
#include "mainwindow/qttext.h"
#include "mainwindow/settingsdialog.h"
#include "mainwindow/thumbnailgrid.h"
#include "mainwindow/windowlayout.h"

namespace pictavo {

// The order matters: connectCommands() looks up actions and widgets that buildMenus() and
// buildControls() create, and the window becomes the program's observer only after that, because
// changed() uses those widgets at once.
MainWindow::MainWindow(Program& program) : program_(program)
{
    setObjectName(QStringLiteral("Form1"));
    buildMenus();
    buildControls();
    connectCommands();
    setAcceptDrops(true);
    program_.observer = this;
    refresh();
    redrawPicture();
    placeWindow();
}

MainWindow::~MainWindow()
{
    // Another observer may have taken this window's place, and it must stay registered. The
    // program has to outlive the window, since it is held by reference.
    if (program_.observer == this)
        program_.observer = nullptr;
}

void MainWindow::buildMenus()
{
    menus_ = BuildMenus(*this);
    // Ctrl++ and Ctrl+- step through X1..X4; Ctrl+= is Ctrl++ without Shift.
    for (const auto& [name, keys] :
        { std::pair { "zoomIn",
              QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) } },
            std::pair { "zoomOut", QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::Key_Minus) } } }) {
        // These actions stand in no menu. Adding them to the window is what makes their shortcuts
        // work, and connectCommands() finds them again by object name.
        auto* step = new QAction(this);
        step->setObjectName(QString::fromLatin1(name));
        step->setShortcuts(keys);
        QWidget::addAction(step);
    }
    picturesPopup_ = menus_.menu(ControlId::ListPopup);
    picturePopup_ = menus_.menu(ControlId::PicturePopup);
}

// Two layers wrap the command: the window's run() handles progress, errors and redrawing, and
// Program::run() inside it handles the result. The connection owns the command; the inner lambda
// may refer to it because run() calls it before returning.
void MainWindow::onTriggered(ControlId id, std::function<CommandResult()> command)
{
    connect(menus_.action(id), &QAction::triggered, this,
        [this, command = std::move(command)] { run([this, &command] { return program_.run(command); }); });
}

// The entry clicked and the name of the undo step are separate, so several entries can share one
// step name, as the Load picture entries do.
void MainWindow::onEdit(ControlId id, ControlId step, std::function<CommandResult()> command)
{
    onTriggered(
        id, [this, step, command = std::move(command)] { return program_.history.record(program_, step, command); });
}

// There is no result to pass on, so this skips Program::run() but still gets the error handling
// and the refresh of the window's run().
void MainWindow::onChosen(ControlId id, std::function<void()> change)
{
    connect(menus_.action(id), &QAction::triggered, this, [this, change = std::move(change)] { run(change); });
}

void MainWindow::connectCommands()
{
    onTriggered(ControlId::FileOpen, [this] { return FileOpen(program_); });
    onChosen(ControlId::FileClose, [this] { FileClose(program_); });
    // Exit goes straight to close(), so it passes through closeEvent() like any other closing of
    // the window.
    connect(menus_.action(ControlId::FileExit), &QAction::triggered, this, &QWidget::close);
    for (int index = 1; index <= 3; ++index)
        onTriggered(RecentFileControl(index), [this, index] { return OpenRecentFile(program_, index); });

    onChosen(ControlId::ViewRed, [this] { ToggleChannel(program_, ControlId::ViewRed); });
    onChosen(ControlId::ViewGreen, [this] { ToggleChannel(program_, ControlId::ViewGreen); });
    onChosen(ControlId::ViewBlue, [this] { ToggleChannel(program_, ControlId::ViewBlue); });
    onChosen(ControlId::ViewAlpha, [this] { ToggleAlphaView(program_); });
    onChosen(ControlId::ViewX1, [this] { SetZoom(program_, 1); });
    onChosen(ControlId::ViewX2, [this] { SetZoom(program_, 2); });
    onChosen(ControlId::ViewX3, [this] { SetZoom(program_, 3); });
    onChosen(ControlId::ViewX4, [this] { SetZoom(program_, 4); });
    onChosen(ControlId::ViewFit, [this] { ToggleFitToWindow(program_); });
    for (const auto& [name, step] : { std::pair { "zoomIn", 1 }, std::pair { "zoomOut", -1 } }) {
        // The names must match those set in buildMenus(); otherwise findChild() returns null and
        // the shortcut does nothing.
        auto* action = findChild<QAction*>(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
            [this, step = step] { run([this, step] { StepZoom(program_, step); }); });
    }
    // Listens to clicked and not toggled, because syncControls() sets the box itself. setChecked()
    // emits toggled but not clicked, so a refresh does not run the command again.
    connect(transCheck_, &QCheckBox::clicked, this,
        [this](bool checked) { run([this, checked] { TransparencyClicked(program_, checked); }); });

    onTriggered(ControlId::ExtractFromGraphPatch, [this] { return AskExtractFromGraphPatch(program_); });
    onTriggered(ControlId::ExtractFromGpn, [this] { return AskExtractFromGPN(program_); });
    onTriggered(ControlId::ExtractGifs, [this] { return AskExtractEmbeddedFiles(program_, EmbeddedKind::Gif); });
    onTriggered(ControlId::ExtractPngs, [this] { return AskExtractEmbeddedFiles(program_, EmbeddedKind::Png); });
    onTriggered(ControlId::ExtractXmls, [this] { return AskExtractEmbeddedFiles(program_, EmbeddedKind::Xml); });

    onEdit(ControlId::ChangePng, ControlId::ChangePng, [this] { return AskChangePNG(program_); });
    onTriggered(ControlId::BuckUpPit, [this] { return AskBuckUpPIT(program_); });
    onTriggered(ControlId::RebuildPit, [this] { return AskRebuildPIT(program_); });
    onTriggered(ControlId::CheckPatch, [this] { return CheckPatch(program_); });
    onTriggered(ControlId::InstalledPatches, [this] { return openInstalledPatches(); });
    onTriggered(ControlId::CompareWith, [this] { return AskCompareWith(program_); });
    onTriggered(ControlId::SaveDifference, [this] { return AskSaveDifference(program_); });
    // The entries are connected once, and runOnPatch() looks at droppedPatch_ each time one is
    // triggered, so the same menu serves a dropped patch and a chosen one.
    for (const ControlId entry :
        { ControlId::PatchPopupCheck, ControlId::PatchPopupInstall, ControlId::PatchPopupExtract })
        onTriggered(entry, [this, entry] { return runOnPatch(entry); });
    onTriggered(ControlId::SavePatch, [this] { return AskSavePatch(program_); });
    onTriggered(ControlId::ListSavePatch, [this] { return AskSavePatch(program_); });
    onEdit(
        ControlId::DiscardReplacement, ControlId::DiscardReplacement, [this] { return DiscardReplacement(program_); });
    // Undo and redo walk the history, so they are connected without onEdit(), which would record
    // them as steps of their own.
    for (const ControlId undo : { ControlId::EditUndo, ControlId::ListUndo })
        onTriggered(undo, [this] { return Undo(program_); });
    for (const ControlId redo : { ControlId::EditRedo, ControlId::ListRedo })
        onTriggered(redo, [this] { return Redo(program_); });
    // Asks for the opposite of the program's state. The action's own check mark is no guide here,
    // as Qt flips a checkable action before it emits triggered; syncControls() then sets the mark
    // from the program.
    onChosen(ControlId::ViewShowOriginal,
        [this] { ShowOriginal(program_, !program_.controls.checked(ControlId::ViewShowOriginal)); });
    // Entries for the whole list are recorded as LoadPictures, the others as LoadPicture.
    // Dereferencing the result relies on RunReplacementMenuEntry() knowing each id that
    // ReplacementMenuEntries() lists.
    for (const ReplacementMenuEntry& entry : ReplacementMenuEntries())
        onEdit(entry.entry, entry.wholeList ? ControlId::LoadPictures : ControlId::LoadPicture,
            [this, id = entry.entry] { return *RunReplacementMenuEntry(program_, id); });

    onChosen(ControlId::SettingsMenu, [this] { openSettings(); });
    onTriggered(ControlId::HelpReadMe, [this] { return ShowReadMe(program_); });
    onChosen(ControlId::HelpAbout, [this] { ShowAbout(program_); });
    onTriggered(ControlId::ListSaveAsBmp, [this] { return SaveSelectedAsBMP(program_); });
    onTriggered(ControlId::ListSaveAsPng, [this] { return SaveSelectedAsPNG(program_); });
    onTriggered(ControlId::ListSaveAsGpf, [this] { return SaveSelectedAsGPF(program_); });
    onTriggered(ControlId::ListSaveAsBmps, [this] { return SaveAllAsBMPs(program_); });
    onTriggered(ControlId::ListSaveAsGpfs, [this] { return SaveAllAsGPFs(program_); });
    const std::pair<ControlId, PictureCommand> pictureCommands[] = {
        { ControlId::PictureSaveAsBmp, PictureCommand::SaveAsBMP },
        { ControlId::PictureSaveAsPng, PictureCommand::SaveAsPNG },
        { ControlId::PictureSaveAsGpf1bit, PictureCommand::SaveAsGPF1bit },
        { ControlId::PictureSaveAsGpf8bit, PictureCommand::SaveAsGPF8bit },
        { ControlId::PictureSaveAsGpf16bit, PictureCommand::SaveAsGPF16bit },
        { ControlId::PictureSaveAsGpf24bit, PictureCommand::SaveAsGPF24bit },
    };
    for (const auto& [name, command] : pictureCommands)
        onTriggered(name, [this, command = command] { return RunPictureCommand(program_, command); });
    onChosen(ControlId::SaveChannels, [this] { openChannels(true); });
    onChosen(ControlId::LoadChannels, [this] { openChannels(false); });

    // Both views get the same handler, since they share one selection and showSelectedRow() need
    // not know which was clicked.
    for (QAbstractItemView* view : pictureViews())
        connect(view, &QAbstractItemView::clicked, this, [this] { run([this] { showSelectedRow(); }); });
    connect(tabStrip_, &QTabWidget::currentChanged, this, [this] { syncSelection(); });
}

// Nearly every command passes through here. The steps after the try block also run when the
// command threw a std::exception, so the progress display is closed and the controls match
// whatever state the command left. refresh() redraws neither rows nor picture; those follow from
// changed(), which the program calls.
void MainWindow::run(const std::function<void()>& command)
{
    // The status line tells about the last command only.
    statusBar()->clearMessage();
    // The program knows only its progress interface. With another implementation the cast gives
    // null, and starting and finishing are skipped.
    auto* progress = dynamic_cast<QtProgress*>(&program_.progress);
    if (progress != nullptr)
        progress->start();
    try {
        command();
    } catch (const std::exception& error) {
        program_.showMessage(error.what());
    }
    if (progress != nullptr)
        progress->finish();
    refresh();
}

void MainWindow::openSettings()
{
    OpenSettingsDialog(program_);
    SettingsDialog dialog(program_, this);
    // The answer is not needed here: the caller's run() refreshes the window however the dialog
    // was closed.
    dialog.exec();
}

// The accepted list is passed on as the complete set in its order, not as additions to the one
// installed. Closing the dialog any other way counts as cancelled and installs nothing.
CommandResult MainWindow::openInstalledPatches()
{
    InstalledPatchesDialog dialog(program_, this);
    if (dialog.exec() != QDialog::Accepted)
        return CommandResult::cancelled();
    return InstallPatches(program_, { dialog.paths() });
}

void MainWindow::openChannels(bool save)
{
    OpenChannelsDialog(program_);
    ChannelsDialog dialog(program_, save ? ChannelsMode::Save : ChannelsMode::Load, this);
    dialog.exec();
}

// The program's announcements arrive here, possibly while a command is still running. Each kind
// updates just its own part of the window. Code that alters the rows or the picture has to
// announce it, because the refresh() that ends run() covers only the controls, the selection and
// the status line.
void MainWindow::changed(Change change)
{
    switch (change) {
    case Change::Controls:
        syncControls();
        break;
    case Change::List:
        rowsChanged();
        mapTab_->stateChanged();
        break;
    case Change::Selection:
        syncSelection();
        mapTab_->selectionChanged();
        break;
    case Change::Picture:
        redrawPicture();
        break;
    }
}

// Entries count from 1, and one without a path is hidden. The ampersand is doubled for Qt's menu
// text: "a&b.bin" is set as "a&&b.bin" and appears as "a&b.bin".
void MainWindow::showRecentFiles()
{
    for (int index = 1; index <= RecentFiles::kCount; ++index) {
        QAction* action = menus_.action(RecentFileControl(index));
        const std::optional<std::string>& path = program_.settings.recentFiles.entry(index);
        action->setVisible(path.has_value());
        // A path's "&" is a character and not a keyboard letter.
        action->setText(Text(path.value_or(std::string())).replace(QLatin1Char('&'), QLatin1String("&&")));
    }
}

void MainWindow::refresh()
{
    syncControls();
    syncSelection();
    // Comes after the selection has been synced, since the status line tells the position of the
    // entry.
    syncStatusLine();
}

// "Entry 7 of 32 · X3"; a fitted picture smaller than at X1 tells its size
// in percent.
void MainWindow::syncStatusLine()
{
    QString zoom;
    if (!pictureArea_->picture().isNull()) {
        const double scale = pictureArea_->scale();
        // A scale of 2.0 gives "X2" and 0.334 gives "33%". In the second pattern only %1 is
        // replaced; the final percent sign is printed. Without a picture the zoom stays empty.
        zoom = scale >= 1.0 ? QStringLiteral("X%1").arg(static_cast<int>(scale))
                            : QStringLiteral("%1%").arg(static_cast<int>(std::lround(scale * 100)));
    }
    // The number of rows left by the filter is shown only while a filter is typed.
    filterCount_->setText(filterBox_->text().isEmpty()
            ? QString()
            : Text(FilterCountText(program_, static_cast<std::size_t>(shownRows_->rowCount()))));
    const QString entry = Text(EntryPositionText(program_));
    // The dot separates two texts that are both present. If one is empty, joining them simply
    // yields the other, or nothing when both are.
    position_->setText(entry.isEmpty() || zoom.isEmpty() ? entry + zoom : entry + QStringLiteral(" \u00B7 ") + zoom);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // A palette change can reach the window before buildControls() has created the picture area,
    // hence the null test.
    if (event->type() == QEvent::PaletteChange && pictureArea_ != nullptr)
        redrawPicture();
}

// DrawingArea fills itself with the same palette role when it has no image, so blended pixels and
// the empty area match.
QColor MainWindow::drawingBackground() const
{
    return palette().color(QPalette::Window);
}

// Copies the program's state into the widgets, never the other way. Setting a check mark here
// emits neither triggered nor clicked, so no command is started by it.
void MainWindow::syncControls()
{
    const Controls& controls = program_.controls;
    const EntryStates entries = EntryStatesOf(program_);
    for (const ControlSpec& spec : kControlTable) {
        QAction* action = menus_.action(spec.id);
        // The table also covers controls that have no menu action.
        if (action == nullptr)
            continue;
        const ControlState& state = controls.get(spec.id);
        // A caption from the history, where there is one for this entry, takes precedence over the
        // entry's own.
        action->setText(Text(HistoryCaption(program_, spec.id).value_or(state.caption)));
        // Both must agree: the control's own flag and what the program's present state allows for
        // this kind of entry.
        action->setEnabled(state.enabled && entries.allow(spec.availability));
        if (spec.kind != ControlKind::Popup)
            action->setVisible(state.visible);
        if (action->isCheckable())
            action->setChecked(state.checked);
    }
    // Must follow the loop, so that the file paths replace any caption and visibility the loop
    // gave these entries.
    showRecentFiles();
    translations_.use(program_.text("str_Locale"));
    setWindowTitle(Text(WindowTitle(program_)));
    // Qt shows the modified mark at the "[*]" in the window title, if the title has one.
    setWindowModified(HasPendingChanges(program_));
    cancelButton_->setText(Text(controls.caption(ControlId::SettingsCancel)));
    if (picFrame_->width() > 0)
        SetFrameTitle(*picFrame_, Text(program_.pictureDescription()), font());
    transCheck_->setText(Text(controls.caption(ControlId::TransparencyBox)));
    transCheck_->setChecked(controls.checked(ControlId::TransparencyBox));
    ffInfo_->setTitle(Text(controls.caption(ControlId::FullflashInfoFrame)));
    ffInfoLabel_->setText(DisplayText(controls.caption(ControlId::FullflashInfo)));
    // The tabs are addressed by position, so they must be added in the order pictures, thumbnails,
    // map.
    tabStrip_->setTabText(0, Text(controls.caption(ControlId::PicturesTab)));
    tabStrip_->setTabText(1, Text(controls.caption(ControlId::ThumbnailsTab)));
    tabStrip_->setTabText(2, Text(controls.caption(ControlId::MapTab)));
    mapTab_->relabel();
    filterBox_->setPlaceholderText(Text(controls.caption(ControlId::FilterBox)));
    // The placeholder disappears once something is typed; the tooltip keeps the hint available.
    filterBox_->setToolTip(filterBox_->placeholderText());
}

// Renders the picture anew from the program's state and the window's colour. The fit setting is
// handed over before the picture, and the status line is updated last because it reads the
// resulting scale. The update is needed here because a picture change can arrive without a
// refresh().
void MainWindow::redrawPicture()
{
    const ViewState view = CurrentViewState(program_);
    pictureArea_->setFitToWindow(view.fitToWindow);
    pictureArea_->setPicture(RenderPicture(program_.picture, view, drawingBackground()), view.magnify);
    syncStatusLine();
}

} // namespace pictavo
