// The window's menus, the commands they run and the redrawing of what a
// command changed.
#include "mainwindow/mainwindow.h"

// Qt
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

// std
#include <exception>

#include "app/channelscommands.h"
#include "app/entrystates.h"
#include "app/exportcommands.h"
#include "app/extractioncommands.h"
#include "app/filemenu.h"
#include "app/fullflashcommands.h"
#include "app/patchcheckcommands.h"
#include "app/patchcommands.h"
#include "app/pictureview.h"
#include "app/pitcommands.h"
#include "app/replacementcommands.h"
#include "app/settingscommands.h"
#include "app/viewcommands.h"
#include "mainwindow/channelsdialog.h"
#include "mainwindow/drawingarea.h"
#include "mainwindow/picturerenderer.h"
#include "mainwindow/qtprompter.h"
#include "mainwindow/qttext.h"
#include "mainwindow/settingsdialog.h"
#include "mainwindow/thumbnailgrid.h"
#include "mainwindow/windowlayout.h"

namespace pictavo {

namespace {
// Recent entries show paths, where "&" is a character and not a mnemonic.
QString MenuText(const std::string& name, const std::string& caption)
{
    QString text = Text(caption);
    if (name.starts_with("mnu_File_MRU("))
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}
} // namespace

MainWindow::MainWindow(Program& program) : program_(program)
{
    setObjectName(QStringLiteral("Form1"));
    buildMenus();
    buildPopups();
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
    if (program_.observer == this)
        program_.observer = nullptr;
}

QMenu* MainWindow::addMenu(QWidget* into, const char* name)
{
    auto* menu = new QMenu(into);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    if (auto* bar = qobject_cast<QMenuBar*>(into))
        bar->addMenu(menu);
    else if (auto* parentMenu = qobject_cast<QMenu*>(into))
        parentMenu->addMenu(menu);
    menus_[name] = menu;
    actions_[name] = menu->menuAction();
    return menu;
}

QAction* MainWindow::addAction(QMenu* menu, const char* name)
{
    QAction* action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    actions_[name] = action;
    return action;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* file = addMenu(bar, "mnu_File");
    addAction(file, "mnu_FileOpen")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addAction(file, "mnu_FileClose")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    addAction(file, "mnu_FileExit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    file->addSeparator();
    for (int index = 1; index <= 3; ++index)
        addAction(file, RecentFileControl(index).c_str());

    QMenu* view = addMenu(bar, "mnu_View");
    for (const char* name : { "mnu_View_R", "mnu_View_G", "mnu_View_B", "mnu_View_Alpha" })
        addAction(view, name)->setCheckable(true);
    view->addSeparator();
    // Ctrl+1 .. Ctrl+4 zoom, as in most picture viewers.
    const Qt::Key zoomKeys[] = { Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4 };
    for (int factor = 1; factor <= 4; ++factor) {
        QAction* zoom = addAction(view, ("mnu_View_X" + std::to_string(factor)).c_str());
        zoom->setCheckable(true);
        zoom->setShortcut(QKeySequence(Qt::CTRL | zoomKeys[factor - 1]));
    }
    // Ctrl++ and Ctrl+- step through X1..X4; Ctrl+= is Ctrl++ without Shift.
    for (const auto& [name, keys] :
        { std::pair { "zoomIn",
              QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) } },
            std::pair { "zoomOut", QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::Key_Minus) } } }) {
        auto* step = new QAction(this);
        step->setObjectName(QString::fromLatin1(name));
        step->setShortcuts(keys);
        QWidget::addAction(step);
    }

    view->addSeparator();
    addAction(view, "mnu_View_ShowOrig")->setCheckable(true);

    QMenu* tools = addMenu(bar, "mnu_Tools");
    for (const char* name : { "mnu_Tools_ExtractFgrP", "mnu_Tools_ExtractFGPN", "mnu_Tools_FindGIF",
             "mnu_Tools_FindPNG", "mnu_Tools_FindXML" })
        addAction(tools, name);
    tools->addSeparator();
    addAction(tools, "mnu_Tools_CheckPatch");

    QMenu* fullflash = addMenu(bar, "mnu_FullFlash");
    addAction(fullflash, "mnu_Fullflash_Change_PNG");
    fullflash->addSeparator();
    for (const char* name : { "mnu_Fullflash_BuckUpPIT", "mnu_Fullflash_RebuildPIT", "mnu_Fullflash_SavePatch" })
        addAction(fullflash, name);
    actions_.at("mnu_Fullflash_SavePatch")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    fullflash->addSeparator();
    addAction(fullflash, "mnu_Fullflash_PreviewPatch");

    QAction* settings = bar->addAction(QString());
    settings->setObjectName(QStringLiteral("mnu_Settings"));
    actions_["mnu_Settings"] = settings;

    QMenu* help = addMenu(bar, "mnu_Help");
    addAction(help, "mnu_Help_ReadMe")->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help, "mnu_Help_About");
}

void MainWindow::buildPopups()
{
    picturesPopup_ = addMenu(this, "mnu_PopupPictures");
    for (const char* load : { "mnu_PopupPictures_Load", "mnu_PopupPictures_Loads" }) {
        QMenu* depths = addMenu(picturesPopup_, load);
        for (const char* depth : { "_1bit", "_8bit", "_16bit", "_24bit" })
            addAction(depths, (std::string(load) + depth).c_str());
    }
    addAction(picturesPopup_, "mnu_PopupPictures_Discard");
    for (const char* name :
        { "mnu_PopupPictures_SaveAsGPF", "mnu_PopupPictures_SaveAsGPFs", "mnu_PopupPictures_SaveAsBMP",
            "mnu_PopupPictures_SaveAsBMPs", "mnu_PopupPictures_SaveAsPNG", "mnu_PopupPictures_SavePatch" })
        addAction(picturesPopup_, name);

    picturePopup_ = addMenu(this, "mnu_PopupPic");
    addAction(picturePopup_, "mnu_PopupPic_SaveAsBMP");
    addAction(picturePopup_, "mnu_PopupPic_SaveAsPNG");
    QMenu* gpf = addMenu(picturePopup_, "mnu_PopupPic_SaveAsGPF");
    for (const char* depth : { "_1bit", "_8bit", "_16bit", "_24bit" })
        addAction(gpf, (std::string("mnu_PopupPic_SaveAsGPF") + depth).c_str());
    addAction(picturePopup_, "mnu_PopupPic_SaveChannels");
    addAction(picturePopup_, "mnu_PopupPic_LoadChannels");
}

void MainWindow::onTriggered(const char* name, std::function<void()> command)
{
    connect(actions_.at(name), &QAction::triggered, this, [this, command = std::move(command)] { run(command); });
}

void MainWindow::connectCommands()
{
    onTriggered("mnu_FileOpen", [this] { return FileOpen(program_); });
    onTriggered("mnu_FileClose", [this] { FileClose(program_); });
    connect(actions_.at("mnu_FileExit"), &QAction::triggered, this, &QWidget::close);
    for (int index = 1; index <= 3; ++index)
        onTriggered(RecentFileControl(index).c_str(), [this, index] { return OpenRecentFile(program_, index); });

    onTriggered("mnu_View_R", [this] { ToggleChannel(program_, "mnu_View_R"); });
    onTriggered("mnu_View_G", [this] { ToggleChannel(program_, "mnu_View_G"); });
    onTriggered("mnu_View_B", [this] { ToggleChannel(program_, "mnu_View_B"); });
    onTriggered("mnu_View_Alpha", [this] { ToggleAlphaView(program_); });
    onTriggered("mnu_View_X1", [this] { SetZoom(program_, 1); });
    onTriggered("mnu_View_X2", [this] { SetZoom(program_, 2); });
    onTriggered("mnu_View_X3", [this] { SetZoom(program_, 3); });
    onTriggered("mnu_View_X4", [this] { SetZoom(program_, 4); });
    for (const auto& [name, step] : { std::pair { "zoomIn", 1 }, std::pair { "zoomOut", -1 } }) {
        auto* action = findChild<QAction*>(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this,
            [this, step = step] { run([this, step] { StepZoom(program_, step); }); });
    }
    connect(transCheck_, &QCheckBox::clicked, this,
        [this](bool checked) { run([this, checked] { TransparencyClicked(program_, checked); }); });

    onTriggered("mnu_Tools_ExtractFgrP", [this] { return ExtractFromGraphPatch(program_); });
    onTriggered("mnu_Tools_ExtractFGPN", [this] { return ExtractFromGPN(program_); });
    onTriggered("mnu_Tools_FindGIF", [this] { return ExtractEmbeddedFiles(program_, EmbeddedKind::Gif); });
    onTriggered("mnu_Tools_FindPNG", [this] { return ExtractEmbeddedFiles(program_, EmbeddedKind::Png); });
    onTriggered("mnu_Tools_FindXML", [this] { return ExtractEmbeddedFiles(program_, EmbeddedKind::Xml); });

    onTriggered("mnu_Fullflash_Change_PNG", [this] { return AskChangePNG(program_); });
    onTriggered("mnu_Fullflash_BuckUpPIT", [this] { return AskBuckUpPIT(program_); });
    onTriggered("mnu_Fullflash_RebuildPIT", [this] { return AskRebuildPIT(program_); });
    onTriggered("mnu_Tools_CheckPatch", [this] { return CheckPatch(program_); });
    onTriggered("mnu_Fullflash_PreviewPatch", [this] { return PreviewPatch(program_); });
    onTriggered("mnu_Fullflash_SavePatch", [this] { return AskSavePatch(program_); });
    onTriggered("mnu_PopupPictures_SavePatch", [this] { return AskSavePatch(program_); });
    onTriggered("mnu_PopupPictures_Discard", [this] { return DiscardReplacement(program_); });
    onTriggered(
        "mnu_View_ShowOrig", [this] { ShowOriginal(program_, !program_.controls.checked("mnu_View_ShowOrig")); });
    for (const ReplacementMenuEntry& entry : ReplacementMenuEntries())
        onTriggered(entry.name, [this, name = entry.name] { return RunReplacementMenuEntry(program_, name); });

    onTriggered("mnu_Settings", [this] { openSettings(); });
    onTriggered("mnu_Help_ReadMe", [this] { return ShowReadMe(program_); });
    onTriggered("mnu_Help_About", [this] { ShowAbout(program_); });
    onTriggered("mnu_PopupPictures_SaveAsBMP", [this] { return SaveSelectedAsBMP(program_); });
    onTriggered("mnu_PopupPictures_SaveAsPNG", [this] { return SaveSelectedAsPNG(program_); });
    onTriggered("mnu_PopupPictures_SaveAsGPF", [this] { return SaveSelectedAsGPF(program_); });
    onTriggered("mnu_PopupPictures_SaveAsBMPs", [this] { return SaveAllAsBMPs(program_); });
    onTriggered("mnu_PopupPictures_SaveAsGPFs", [this] { return SaveAllAsGPFs(program_); });
    const std::pair<const char*, PictureCommand> pictureCommands[] = {
        { "mnu_PopupPic_SaveAsBMP", PictureCommand::SaveAsBMP },
        { "mnu_PopupPic_SaveAsPNG", PictureCommand::SaveAsPNG },
        { "mnu_PopupPic_SaveAsGPF_1bit", PictureCommand::SaveAsGPF1bit },
        { "mnu_PopupPic_SaveAsGPF_8bit", PictureCommand::SaveAsGPF8bit },
        { "mnu_PopupPic_SaveAsGPF_16bit", PictureCommand::SaveAsGPF16bit },
        { "mnu_PopupPic_SaveAsGPF_24bit", PictureCommand::SaveAsGPF24bit },
    };
    for (const auto& [name, command] : pictureCommands)
        onTriggered(name, [this, command = command] { return RunPictureCommand(program_, command); });
    onTriggered("mnu_PopupPic_SaveChannels", [this] { openChannels(true); });
    onTriggered("mnu_PopupPic_LoadChannels", [this] { openChannels(false); });

    connect(listView_, &QTreeWidget::clicked, this, [this] { run([this] { showSelectedRow(); }); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& cell) { gridRowChosen(cell); });
    connect(tabStrip_, &QTabWidget::currentChanged, this, [this] { syncGridSelection(); });
}

void MainWindow::run(const std::function<void()>& command)
{
    // The status line tells about the last command only.
    statusBar()->clearMessage();
    try {
        command();
    } catch (const std::exception& error) {
        program_.showMessage(error.what());
    }
    refresh();
}

void MainWindow::openSettings()
{
    OpenSettingsDialog(program_);
    SettingsDialog dialog(program_, this);
    dialog.exec();
}

void MainWindow::openChannels(bool save)
{
    OpenChannelsDialog(program_);
    ChannelsDialog dialog(program_, save ? ChannelsMode::Save : ChannelsMode::Load, this);
    dialog.exec();
}

void MainWindow::changed(Change change)
{
    switch (change) {
    case Change::Controls:
        syncControls();
        break;
    case Change::List:
        rebuildList();
        break;
    case Change::Selection:
        syncSelection();
        break;
    case Change::Picture:
        redrawPicture();
        break;
    }
}

void MainWindow::enableEntries()
{
    const EntryStates entries = EntryStatesOf(program_);
    const std::pair<const char*, bool EntryStates::*> derived[] = {
        { "mnu_FileClose", &EntryStates::fullflashOpen },
        { "mnu_FullFlash", &EntryStates::fullflashOpen },
        { "mnu_Tools_CheckPatch", &EntryStates::fullflashOpen },
        { "mnu_PopupPictures_Load", &EntryStates::loadPicture },
        { "mnu_PopupPictures_Loads", &EntryStates::loadPictures },
        { "mnu_Fullflash_Change_PNG", &EntryStates::changePng },
        { "mnu_Fullflash_BuckUpPIT", &EntryStates::tableFiles },
        { "mnu_Fullflash_RebuildPIT", &EntryStates::tableFiles },
        { "mnu_Fullflash_SavePatch", &EntryStates::savePatch },
        { "mnu_PopupPictures_SavePatch", &EntryStates::savePatch },
        { "mnu_PopupPictures_Discard", &EntryStates::discardReplacement },
    };
    for (const auto& [name, entry] : derived)
        actions_.at(name)->setEnabled(entries.*entry);
    for (const ReplacementMenuEntry& entry : ReplacementMenuEntries())
        actions_.at(entry.name)->setEnabled(entry.wholeList ? entries.loadPictures : entries.loadPicture);
}

void MainWindow::refresh()
{
    syncControls();
    if (listView_->topLevelItemCount() != static_cast<int>(program_.rows.size()))
        rebuildList();
    syncRowMarks();
    syncSelection();
}

QColor MainWindow::drawingBackground() const
{
    return palette().color(QPalette::Window);
}

void MainWindow::syncControls()
{
    const Controls& controls = program_.controls;
    for (const auto& [name, action] : actions_) {
        const ControlState& state = controls.get(name);
        action->setText(MenuText(name, state.caption));
        action->setEnabled(state.enabled);
        if (name != "mnu_PopupPictures" && name != "mnu_PopupPic")
            action->setVisible(state.visible);
        if (action->isCheckable())
            action->setChecked(state.checked);
    }
    enableEntries();
    translations_.use(program_.text("str_Locale"));
    setWindowTitle(Text(WindowTitle(program_)));
    if (picFrame_->width() > 0)
        SetFrameTitle(*picFrame_, Text(controls.caption("PICframe")), font());
    transCheck_->setText(Text(controls.caption("TransCheck")));
    transCheck_->setChecked(controls.checked("TransCheck"));
    ffInfo_->setTitle(Text(controls.caption("FFinfo")));
    ffInfoLabel_->setText(DisplayText(controls.caption("FFinfol")));
    tabStrip_->setTabText(0, Text(controls.caption("TabStrip1")));
    tabStrip_->setTabText(1, Text(controls.caption("TabStrip1_Thumbs")));
    filterBox_->setPlaceholderText(Text(controls.caption("FilterBox")));
    filterBox_->setToolTip(filterBox_->placeholderText());
}

void MainWindow::redrawPicture()
{
    picture1_->setImage(RenderDrawingArea(program_.picture, CurrentViewState(program_), drawingBackground()));
}

} // namespace pictavo
