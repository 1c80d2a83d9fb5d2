#include "mainwindow/mainwindow.h"

// Qt
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

// std
#include <exception>

#include "app/channelscommands.h"
#include "app/configuration.h"
#include "app/exportcommands.h"
#include "app/extractioncommands.h"
#include "app/filemenu.h"
#include "app/fullflashcommands.h"
#include "app/patchcheckcommands.h"
#include "app/patchcommands.h"
#include "app/pictureview.h"
#include "app/replacementcommands.h"
#include "app/rowfilter.h"
#include "app/settingscommands.h"
#include "app/viewcommands.h"
#include "mainwindow/channelsdialog.h"
#include "mainwindow/picturerenderer.h"
#include "mainwindow/qtprompter.h"
#include "mainwindow/settingsdialog.h"
#include "mainwindow/thumbnailgrid.h"

namespace pictavo {

namespace {
// The client area below the menu bar, in points at 96 dots per inch; Qt
// scales points on denser screens.
constexpr int kClientWidth = 656;
constexpr int kClientHeight = 525;
// The start widths of the splitter's two sides.
constexpr int kPictureSideWidth = 281;
constexpr int kListSideWidth = 370;

constexpr int kColumnWidths[] = { 44, 38, 44, 44, 44, 66, 66 };

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Recent entries show paths, where "&" is a character and not a mnemonic.
QString MenuText(const std::string& name, const std::string& caption)
{
    QString text = Text(caption);
    if (name.starts_with("mnu_File_MRU("))
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

QStringList ColumnTexts(const PictureRow& row)
{
    QStringList texts;
    for (const std::string& text : RowTexts(row).columns())
        texts << Text(text);
    return texts;
}

// The picture description is longer than the frame is wide in most fonts:
// a smaller font keeps it whole where it can, the tooltip always has it.
void SetFrameTitle(QGroupBox& frame, const QString& title, const QFont& normal)
{
    const int room = frame.width() - 12;
    QFont font = normal;
    while (QFontMetrics(font).horizontalAdvance(title) > room && font.pointSizeF() > 7.0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    frame.setFont(font);
    frame.setTitle(QFontMetrics(font).elidedText(title, Qt::ElideRight, room));
    frame.setToolTip(title);
}

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// The Menu key and Shift+F10 open a pop-up, as in every desktop.
bool OpensPopup(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Menu || (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}

// A container whose children follow its size by a rule of its own.
class Pane final : public QWidget {
public:
    explicit Pane(QWidget* parent) : QWidget(parent) { }
    std::function<void(QSize)> arrange;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (arrange)
            arrange(size());
    }
};

// A preview's changed rows are blue italics, apart from the bold of a loaded
// replacement and readable on a light and on a dark palette.
const QColor kPreviewChangeColour(0x1E, 0x6F, 0xD9);

// True when the bold mark changed.
bool SetRowMarks(QTreeWidgetItem& item, bool bold, bool changedInPreview)
{
    QFont font = item.font(0);
    if (font.bold() == bold && font.italic() == changedInPreview)
        return false;
    const bool boldChanged = font.bold() != bold;
    font.setBold(bold);
    font.setItalic(changedInPreview);
    const QVariant colour = changedInPreview ? QVariant(kPreviewChangeColour) : QVariant();
    for (int column = 0; column < item.columnCount(); ++column) {
        item.setFont(column, font);
        item.setData(column, Qt::ForegroundRole, colour);
    }
    return boldChanged;
}
} // namespace

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    resize(kDrawingAreaWidth, kDrawingAreaHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reachable by Tab, so the picture's pop-up opens from the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
}

void DrawingArea::setImage(QImage image)
{
    image_ = std::move(image);
    if (!image_.isNull())
        resize(image_.size());
    update();
}

void DrawingArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image_.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    else
        painter.drawImage(QPoint(0, 0), image_);
}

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

void MainWindow::buildControls()
{
    auto* client = new Pane(this);
    setCentralWidget(client);
    splitter_ = new QSplitter(Qt::Horizontal, client);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setHandleWidth(1);
    splitter_->setChildrenCollapsible(false);
    buildPictureSide();
    buildListSide();
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);

    progressBar_ = new QProgressBar(client);
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    if (auto* progress = dynamic_cast<QtProgress*>(&program_.progress))
        progress->setBar(progressBar_);
    client->arrange = [this](QSize size) {
        splitter_->setGeometry(0, 0, size.width() - 4, size.height() - 23);
        progressBar_->setGeometry(3, size.height() - 20, size.width() - 6, 17);
    };
    statusBar()->setSizeGripEnabled(true);
}

// At the start size every control stands where it always stood; extra room
// goes to the picture frame.
void MainWindow::buildPictureSide()
{
    auto* side = new Pane(splitter_);
    side->setMinimumWidth(kPictureSideWidth);
    picFrame_ = new QGroupBox(side);
    picFrame_->setObjectName(QStringLiteral("PICframe"));
    transCheck_ = new QCheckBox(picFrame_);
    transCheck_->setObjectName(QStringLiteral("TransCheck"));
    // Its own size, so the frame title's smaller font does not reach it.
    QFont checkFont = font();
    checkFont.setPointSizeF(checkFont.pointSizeF());
    transCheck_->setFont(checkFont);
    // A sunken edge just outside the drawing area shows where pictures go.
    pictureScroll_ = new QScrollArea(picFrame_);
    pictureScroll_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pictureScroll_->setLineWidth(1);
    pictureScroll_->setBackgroundRole(QPalette::Window);
    pictureScroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture1_ = new DrawingArea(pictureScroll_);
    pictureScroll_->setWidget(picture1_);
    picture1_->installEventFilter(this);
    pictureScroll_->viewport()->installEventFilter(this);

    ffInfo_ = new QGroupBox(side);
    ffInfo_->setObjectName(QStringLiteral("FFinfo"));
    ffInfoLabel_ = new QLabel(ffInfo_);
    ffInfoLabel_->setObjectName(QStringLiteral("FFinfol"));
    ffInfoLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ffInfoLabel_->setTextFormat(Qt::PlainText);
    side->arrange = [this](QSize size) {
        const int frameWidth = size.width() - 6;
        const int frameHeight = size.height() - 142;
        picFrame_->setGeometry(5, 5, frameWidth, frameHeight);
        pictureScroll_->setGeometry(14, 14, frameWidth - 31, frameHeight - 36);
        transCheck_->setGeometry(16, frameHeight - 21, 121, 17);
        ffInfo_->setGeometry(5, size.height() - 138, frameWidth, 138);
        ffInfoLabel_->setGeometry(8, 17, frameWidth - 18, 115);
        SetFrameTitle(*picFrame_, Text(program_.controls.caption("PICframe")), font());
    };
}

void MainWindow::buildListSide()
{
    tabStrip_ = new QTabWidget(splitter_);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    tabStrip_->setMinimumWidth(kListSideWidth);
    auto* page = new QWidget(tabStrip_);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    listView_ = new QTreeWidget(page);
    listView_->setObjectName(QStringLiteral("ListView1"));
    listView_->setRootIsDecorated(false);
    listView_->setUniformRowHeights(true);
    listView_->setAllColumnsShowFocus(true);
    listView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView_->setColumnCount(static_cast<int>(kPictureListColumns.size()));
    QStringList headers;
    for (const char* column : kPictureListColumns)
        headers << QString::fromLatin1(column);
    listView_->setHeaderLabels(headers);
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column)
        listView_->setColumnWidth(column, kColumnWidths[column]);
    listView_->installEventFilter(this);
    listView_->viewport()->installEventFilter(this);
    pageLayout->addWidget(listView_);
    tabStrip_->addTab(page, QString());
    grid_ = new ThumbnailGrid(program_, drawingBackground(), tabStrip_);
    tabStrip_->addTab(grid_, QString());
    // In the tab row, so the list keeps its height.
    filterBox_ = new QLineEdit(tabStrip_);
    filterBox_->setObjectName(QStringLiteral("FilterBox"));
    filterBox_->setClearButtonEnabled(true);
    filterBox_->setMaximumWidth(170);
    tabStrip_->setCornerWidget(filterBox_, Qt::TopRightCorner);
    connect(filterBox_, &QLineEdit::textChanged, this, [this] { applyFilter(); });
}

void MainWindow::placeWindow()
{
    const QSize start(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    setMinimumSize(start);
    resize(start);
    splitter_->setSizes({ kPictureSideWidth, kListSideWidth });
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::restorePlacement()
{
    const WindowPlacement& placement = program_.settings.placement;
    if (placement.geometry.size() == 4) {
        const QRect saved(placement.geometry[0], placement.geometry[1], placement.geometry[2], placement.geometry[3]);
        // A screen that has gone since would leave the window out of reach.
        const QScreen* screen = QGuiApplication::screenAt(saved.center());
        if (screen != nullptr)
            setGeometry(QRect(saved.topLeft(), saved.size().expandedTo(minimumSize())));
    }
    if (placement.splitter.size() == 2)
        splitter_->setSizes({ placement.splitter[0], placement.splitter[1] });
}

WindowPlacement MainWindow::currentPlacement() const
{
    const QRect geometry = normalGeometry();
    const QList<int> sides = splitter_->sizes();
    return { { geometry.x(), geometry.y(), geometry.width(), geometry.height() }, { sides.value(0), sides.value(1) } };
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    SaveWindowPlacement(program_, currentPlacement());
    QMainWindow::closeEvent(event);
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

    onTriggered("mnu_Fullflash_Change_PNG", [this] { return ChangePNG(program_); });
    onTriggered("mnu_Fullflash_BuckUpPIT", [this] { return BuckUpPIT(program_); });
    onTriggered("mnu_Fullflash_RebuildPIT", [this] { return RebuildPIT(program_); });
    onTriggered("mnu_Tools_CheckPatch", [this] { return CheckPatch(program_); });
    onTriggered("mnu_Fullflash_PreviewPatch", [this] { return PreviewPatch(program_); });
    onTriggered("mnu_Fullflash_SavePatch", [this] { return SavePatch(program_); });
    onTriggered("mnu_PopupPictures_SavePatch", [this] { return SavePatch(program_); });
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

void MainWindow::rebuildList()
{
    const QSignalBlocker blocker(listView_);
    listView_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(program_.rows.size()));
    for (const PictureRow& row : program_.rows) {
        auto* item = new QTreeWidgetItem(ColumnTexts(row));
        SetRowMarks(*item, row.bold, ChangedInPreview(program_, static_cast<int>(items.size())));
        items << item;
    }
    listView_->addTopLevelItems(items);
    shownMarks_.clear();
    for (int index = 0; index < static_cast<int>(program_.rows.size()); ++index)
        shownMarks_.push_back(
            { program_.rows[static_cast<std::size_t>(index)].bold, ChangedInPreview(program_, index) });
    grid_->thumbnails().rowsReplaced();
    applyFilter();
    syncSelection();
}

// Runs after every command and key: the marks shown are compared with the
// rows before any item is touched.
void MainWindow::syncRowMarks()
{
    const int count = std::min(listView_->topLevelItemCount(), static_cast<int>(program_.rows.size()));
    shownMarks_.resize(static_cast<std::size_t>(count));
    bool changed = false;
    for (int index = 0; index < count; ++index) {
        const RowMarks marks { program_.rows[static_cast<std::size_t>(index)].bold, ChangedInPreview(program_, index) };
        RowMarks& shown = shownMarks_[static_cast<std::size_t>(index)];
        if (shown == marks)
            continue;
        if (SetRowMarks(*listView_->topLevelItem(index), marks.bold, marks.changedInPreview)) {
            grid_->thumbnails().pictureChanged(index);
            changed = true;
        }
        shown = marks;
    }
    // "replaced" follows the marks.
    if (changed && !filterBox_->text().isEmpty())
        applyFilter();
}

// Hiding leaves every row in place: positions, numbered names and list-wide
// commands go by the program's rows, never by what the list shows.
void MainWindow::applyFilter()
{
    const std::string filter = filterBox_->text().toStdString();
    const int count = std::min(listView_->topLevelItemCount(), static_cast<int>(program_.rows.size()));
    for (int index = 0; index < count; ++index) {
        const bool hidden = !RowMatchesFilter(program_.rows[static_cast<std::size_t>(index)], filter);
        listView_->setRowHidden(index, QModelIndex(), hidden);
        grid_->setRowHidden(index, hidden);
    }
}

void MainWindow::syncSelection()
{
    const QSignalBlocker blocker(listView_);
    const int selected = program_.selectedRow;
    if (selected < 0 || selected >= listView_->topLevelItemCount()) {
        listView_->clearSelection();
        syncGridSelection();
        return;
    }
    QTreeWidgetItem* item = listView_->topLevelItem(selected);
    if (listView_->currentItem() != item)
        listView_->setCurrentItem(item);
    listView_->scrollToItem(item);
    syncGridSelection();
}

// A hidden grid keeps the selected cell and scrolls to it when its tab comes
// to the front: scrolling it on every key would slow the list's key
// navigation down, and a grid without a current cell would take the first
// as current when it gets the focus.
void MainWindow::syncGridSelection()
{
    const QSignalBlocker gridBlocker(grid_->selectionModel());
    const int selected = program_.selectedRow;
    if (selected < 0 || selected >= grid_->model()->rowCount()) {
        grid_->clearSelection();
        return;
    }
    const QModelIndex cell = grid_->model()->index(selected, 0);
    if (grid_->currentIndex() != cell)
        grid_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    if (!grid_->isVisible())
        return;
    grid_->scrollTo(cell);
    // The blocked signals leave the grid unaware that its cells changed.
    grid_->viewport()->update();
}

// A thumbnail chosen by click or key is the list row chosen.
void MainWindow::gridRowChosen(const QModelIndex& cell)
{
    if (!cell.isValid())
        return;
    listView_->setCurrentItem(listView_->topLevelItem(cell.row()));
    run([this] { showSelectedRow(); });
}

void MainWindow::redrawPicture()
{
    picture1_->setImage(RenderDrawingArea(program_.picture, CurrentViewState(program_), drawingBackground()));
}

// The list's current row is not always selected (after a fullflash opens, the
// first row is current but nothing is chosen): only the selection counts.
void MainWindow::showSelectedRow()
{
    const QList<QTreeWidgetItem*> selected = listView_->selectedItems();
    program_.selectedRow = selected.isEmpty() ? -1 : listView_->indexOfTopLevelItem(selected.constFirst());
    // A row that cannot be shown has said so in a message, or shows nothing.
    static_cast<void>(ShowSelectedPicture(program_));
}

void MainWindow::openListPopup(const QPoint& at)
{
    if (program_.rows.empty())
        return;
    EnableReplacementEntries(program_);
    refresh();
    picturesPopup_->exec(at);
}

void MainWindow::openPicturePopup(const QPoint& at)
{
    if (program_.pictureDescription().empty())
        return;
    refresh();
    picturePopup_->exec(at);
}

QPoint MainWindow::selectedRowCorner() const
{
    const QList<QTreeWidgetItem*> selected = listView_->selectedItems();
    const QPoint corner
        = selected.isEmpty() ? QPoint(0, 0) : listView_->visualItemRect(selected.constFirst()).bottomLeft();
    return listView_->viewport()->mapToGlobal(corner);
}

// A right click selects and shows the row under the mouse first, so the
// pop-up's commands act on the row the person pointed at.
bool MainWindow::listMousePressed(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return false;
    if (QTreeWidgetItem* item = listView_->itemAt(event->position().toPoint())) {
        listView_->setCurrentItem(item);
        run([this] { showSelectedRow(); });
    }
    openListPopup(event->globalPosition().toPoint());
    return true;
}

bool MainWindow::pictureMousePressed(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return false;
    openPicturePopup(event->globalPosition().toPoint());
    return true;
}

bool MainWindow::listKeyPressed(const QKeyEvent& event)
{
    if (OpensPopup(event)) {
        openListPopup(selectedRowCorner());
        return true;
    }
    if (IsModifierKey(event.key()))
        return false;
    if (event.key() == Qt::Key_Space)
        return spaceHeld(event, true);
    keysPressedInList_.insert(event.key());
    run([this] { showSelectedRow(); });
    return false;
}

// Holding the space bar shows the other side of a replaced row (the stored
// picture, or the replacement while Show original is on) until it is let go;
// the key's own repeats change nothing.
bool MainWindow::spaceHeld(const QKeyEvent& event, bool pressed)
{
    if (event.isAutoRepeat())
        return true;
    if (pressed) {
        keysPressedInList_.insert(Qt::Key_Space);
        showOriginalBeforeSpace_ = program_.controls.checked("mnu_View_ShowOrig");
        run([this] { ShowOriginal(program_, !showOriginalBeforeSpace_); });
    } else if (keysPressedInList_.erase(Qt::Key_Space) != 0) {
        run([this] { ShowOriginal(program_, showOriginalBeforeSpace_); });
    }
    return true;
}

bool MainWindow::listKeyReleased(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Space)
        return spaceHeld(event, false);
    if (IsModifierKey(event.key()) || keysPressedInList_.erase(event.key()) == 0)
        return false;
    run([this] { showSelectedRow(); });
    return false;
}

bool MainWindow::pictureKeyPressed(const QKeyEvent& event)
{
    if (!OpensPopup(event))
        return false;
    openPicturePopup(picture1_->mapToGlobal(picture1_->rect().center()));
    return true;
}

// Ctrl+wheel zooms as in every picture viewer; the plain wheel scrolls.
bool MainWindow::pictureWheelTurned(const QWheelEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier) || event.angleDelta().y() == 0)
        return false;
    const int step = event.angleDelta().y() > 0 ? 1 : -1;
    run([this, step] { StepZoom(program_, step); });
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == listView_) {
        if (type == QEvent::KeyPress)
            return listKeyPressed(*static_cast<QKeyEvent*>(event));
        if (type == QEvent::KeyRelease)
            return listKeyReleased(*static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusOut) {
            if (keysPressedInList_.contains(Qt::Key_Space))
                run([this] { ShowOriginal(program_, showOriginalBeforeSpace_); });
            keysPressedInList_.clear();
        }
    }
    if (watched == listView_->viewport() && type == QEvent::MouseButtonPress)
        return listMousePressed(static_cast<QMouseEvent*>(event));
    if (watched == picture1_ && type == QEvent::MouseButtonPress)
        return pictureMousePressed(static_cast<QMouseEvent*>(event));
    if (watched == picture1_ && type == QEvent::KeyPress)
        return pictureKeyPressed(*static_cast<QKeyEvent*>(event));
    if ((watched == picture1_ || watched == pictureScroll_->viewport()) && type == QEvent::Wheel)
        return pictureWheelTurned(*static_cast<QWheelEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    dropFiles(urls, event->position().toPoint());
}

void MainWindow::dropFiles(const QList<QUrl>& urls, const QPoint& at)
{
    const int row = rowAt(at);
    const bool onePicture = urls.size() == 1 && urls.constFirst().isLocalFile()
        && IsReplacementPictureName(urls.constFirst().toLocalFile().toStdString());
    if (row < 0 || !onePicture || !program_.flash.isOpen()) {
        openDroppedFiles(urls);
        return;
    }
    listView_->setCurrentItem(listView_->topLevelItem(row));
    run([this] { showSelectedRow(); });
    if (const std::optional<int> typeCode = askDroppedDepth(mapToGlobal(at)))
        run([this, typeCode, path = urls.constFirst().toLocalFile().toStdString()] {
            return LoadPictureFile(program_, *typeCode, path);
        });
}

int MainWindow::rowAt(const QPoint& at) const
{
    const QPoint inList = listView_->viewport()->mapFrom(this, at);
    if (!listView_->isVisible() || !listView_->viewport()->rect().contains(inList))
        return -1;
    QTreeWidgetItem* item = listView_->itemAt(inList);
    return item == nullptr ? -1 : listView_->indexOfTopLevelItem(item);
}

// The entries of the Load picture sub-menu, and Cancel.
std::optional<int> MainWindow::askDroppedDepth(const QPoint& at)
{
    QMenu depths(this);
    depths.setObjectName(QStringLiteral("dropDepths"));
    for (const ReplacementMenuEntry& entry : ReplacementMenuEntries()) {
        if (entry.wholeList)
            continue;
        QAction* depth = depths.addAction(Text(program_.controls.caption(entry.name)));
        depth->setObjectName(QString::fromLatin1(entry.name));
        depth->setData(entry.typeCode);
    }
    depths.addSeparator();
    depths.addAction(Text(program_.controls.caption("Form2.Command4")))->setObjectName(QStringLiteral("cancel"));
    const QAction* chosen = depths.exec(at);
    if (chosen == nullptr || !chosen->data().isValid())
        return std::nullopt;
    return chosen->data().toInt();
}

void MainWindow::openDroppedFiles(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            run([this, path = url.toLocalFile().toStdString()] { return OpenChosenFile(program_, path); });
}

} // namespace pictavo
