// The window's controls and the rules by which they follow its size.
#include "mainwindow/windowlayout.h"

// Qt
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

// std
#include <functional>

#include "mainwindow/drawingarea.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/picturelistmodel.h"
#include "mainwindow/qtprompter.h"
#include "mainwindow/qttext.h"
#include "mainwindow/thumbnailgrid.h"

namespace pictavo {

namespace {
constexpr int kColumnWidths[] = { 44, 38, 44, 44, 44, 66, 66 };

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
} // namespace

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
        SetFrameTitle(*picFrame_, Text(program_.pictureDescription()), font());
    };
}

void MainWindow::buildListSide()
{
    tabStrip_ = new QTabWidget(splitter_);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    tabStrip_->setMinimumWidth(kListSideWidth);
    listModel_ = new PictureListModel(program_, this);
    shownRows_ = new PictureFilterModel(program_, *listModel_, this);
    auto* page = new QWidget(tabStrip_);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(1, 1, 1, 1);
    listView_ = new QTreeView(page);
    listView_->setObjectName(QStringLiteral("ListView1"));
    listView_->setRootIsDecorated(false);
    listView_->setUniformRowHeights(true);
    listView_->setAllColumnsShowFocus(true);
    listView_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listView_->setModel(shownRows_);
    for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column)
        listView_->setColumnWidth(column, kColumnWidths[column]);
    pageLayout->addWidget(listView_);
    tabStrip_->addTab(page, QString());
    grid_ = new ThumbnailGrid(*listModel_, *shownRows_, drawingBackground(), tabStrip_);
    tabStrip_->addTab(grid_, QString());
    selection_ = listView_->selectionModel();
    QItemSelectionModel* gridOwn = grid_->selectionModel();
    grid_->setSelectionModel(selection_);
    delete gridOwn;
    for (QAbstractItemView* view : pictureViews()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    // In the tab row, so the list keeps its height.
    filterBox_ = new QLineEdit(tabStrip_);
    filterBox_->setObjectName(QStringLiteral("FilterBox"));
    filterBox_->setClearButtonEnabled(true);
    filterBox_->setMaximumWidth(170);
    tabStrip_->setCornerWidget(filterBox_, Qt::TopRightCorner);
    connect(filterBox_, &QLineEdit::textChanged, this, [this] { applyFilter(); });
}

} // namespace pictavo
