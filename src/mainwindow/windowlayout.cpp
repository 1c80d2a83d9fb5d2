// The window's controls and the rules by which they follow its size.
#include "mainwindow/windowlayout.h"

// Qt
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

// std
#include <functional>

#include "mainwindow/mainwindow.h"
#include "mainwindow/maptab.h"
#include "mainwindow/picturearea.h"
#include "mainwindow/picturelistmodel.h"
#include "mainwindow/qtprompter.h"
#include "mainwindow/qttext.h"
#include "mainwindow/thumbnailgrid.h"

namespace pictavo {

namespace {
// A container whose children follow its size by a rule of its own.
class Pane final : public QWidget {
public:
    explicit Pane(QWidget* parent) : QWidget(parent) { }
    // Empty until the creator sets it, and run on each resize from then on.
    std::function<void(QSize)> arrange;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // Calling an empty std::function throws, and a resize may come before the rule is set.
        if (arrange)
            arrange(size());
    }
};
} // namespace

// Fits the title into the frame's width: the font shrinks by half points first, and the text is
// cut with an ellipsis when that is not enough. A 9 point font goes through 8.5, 8 and 7.5 and
// stops at 7. Each call starts again from normal, so the title grows back when the frame widens. A
// font sized in pixels reports a point size of -1 and is only cut. The tooltip holds the full
// title.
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

// The picture side is built before the list side because a splitter numbers its children in the
// order they are added; the stretch factors below rely on the picture being 0 and the list 1.
void MainWindow::buildControls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    splitter_ = new QSplitter(Qt::Horizontal, client);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    // Wide enough to see and to grab; the style draws its grip.
    splitter_->setHandleWidth(kSplitterHandleWidth);
    splitter_->setChildrenCollapsible(false);
    buildPictureSide();
    buildListSide();
    fitListToColumns();
    // Extra room goes to the picture; the list keeps what its columns need.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    clientLayout->addWidget(splitter_);
    buildStatusLine();
}

void MainWindow::buildStatusLine()
{
    progressBar_ = new QProgressBar(statusBar());
    progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    progressBar_->setMaximumWidth(200);
    progressBar_->hide();
    cancelButton_ = new QPushButton(statusBar());
    cancelButton_->setObjectName(QStringLiteral("CancelWork"));
    cancelButton_->hide();
    position_ = new QLabel(statusBar());
    position_->setObjectName(QStringLiteral("EntryPosition"));
    // Permanent widgets stand at the right end in the order added, and temporary status messages
    // do not cover them.
    statusBar()->addPermanentWidget(progressBar_);
    statusBar()->addPermanentWidget(cancelButton_);
    statusBar()->addPermanentWidget(position_);
    statusBar()->setSizeGripEnabled(true);
    // The cast gives null when the program's progress object is of another kind, and the hand-over
    // is then skipped.
    if (auto* progress = dynamic_cast<QtProgress*>(&program_.progress)) {
        progress->setBar(progressBar_);
        progress->setCancelButton(cancelButton_);
    }
}

// The information panel folds away when the window is too low for it and a
// picture.
void MainWindow::buildPictureSide()
{
    auto* side = new Pane(splitter_);
    side->setMinimumWidth(kPictureSideWidth);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(5, 5, 1, 0);
    sideLayout->setSpacing(4);
    picFrame_ = new QGroupBox(side);
    picFrame_->setObjectName(QStringLiteral("PICframe"));
    auto* frameLayout = new QVBoxLayout(picFrame_);
    pictureArea_ = new PictureArea(picFrame_);
    pictureArea_->setObjectName(QStringLiteral("Picture1"));
    pictureArea_->zoomStepped = [this](int step) { zoomFromWheel(step); };
    pictureArea_->popupWanted = [this](QPoint at) { openPicturePopup(at); };
    frameLayout->addWidget(pictureArea_, 1);
    transCheck_ = new QCheckBox(picFrame_);
    transCheck_->setObjectName(QStringLiteral("TransCheck"));
    // Its own size, so the frame title's smaller font does not reach it.
    QFont checkFont = font();
    // Looks like a no-op but has to stay: setting the size, even to its own value, marks it as
    // explicitly chosen. Without that mark the box would take over the font SetFrameTitle() gives
    // its parent frame.
    checkFont.setPointSizeF(checkFont.pointSizeF());
    transCheck_->setFont(checkFont);
    frameLayout->addWidget(transCheck_);
    sideLayout->addWidget(picFrame_, 1);

    ffInfo_ = new QGroupBox(side);
    ffInfo_->setObjectName(QStringLiteral("FFinfo"));
    ffInfo_->setFixedHeight(kInfoPanelHeight);
    auto* infoLayout = new QVBoxLayout(ffInfo_);
    ffInfoLabel_ = new QLabel(ffInfo_);
    ffInfoLabel_->setObjectName(QStringLiteral("FFinfol"));
    ffInfoLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ffInfoLabel_->setTextFormat(Qt::PlainText);
    infoLayout->addWidget(ffInfoLabel_);
    sideLayout->addWidget(ffInfo_);
    // Set last, when both frames it touches exist. The test uses the height of the whole pane,
    // which hiding the panel does not change, so the panel cannot flicker between the two states.
    // The title is fitted again because its room depends on the width, and it starts from the
    // window's font, since the frame's own may already be shrunk.
    side->arrange = [this](QSize size) {
        ffInfo_->setVisible(size.height() >= kInfoPanelHeight + kLeastPictureFrameHeight);
        SetFrameTitle(*picFrame_, Text(program_.pictureDescription()), font());
    };
}

// Builds the list, the thumbnails and the map as tabs. The list and the grid show the same filter
// model over the same list model, so a filter applies to both and a model index means the same
// cell in either.
void MainWindow::buildListSide()
{
    tabStrip_ = new QTabWidget(splitter_);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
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
    // The columns keep the widths their texts need, however wide the list.
    listView_->header()->setStretchLastSection(false);
    pageLayout->addWidget(listView_);
    tabStrip_->addTab(page, QString());
    grid_ = new ThumbnailGrid(*listModel_, *shownRows_, tabStrip_);
    tabStrip_->addTab(grid_, QString());
    // A row chosen on the map goes through run() and showRow(), the same path as a right click in
    // the list.
    mapTab_ = new MapTab(
        program_, [this](int row) { run([this, row] { showRow(row); }); }, tabStrip_);
    tabStrip_->addTab(mapTab_, QString());
    // The list and the grid share one selection model, so a row selected in one is selected in the
    // other. This works only while both views show the same model.
    selection_ = listView_->selectionModel();
    QItemSelectionModel* gridOwn = grid_->selectionModel();
    grid_->setSelectionModel(selection_);
    // setSelectionModel() does not delete the model it replaces, so the grid's first one is
    // deleted here, and only after the grid has let go of it.
    delete gridOwn;
    // Both objects need the filter: eventFilter() takes keys and loss of focus from the view
    // itself, but mouse presses from its viewport.
    for (QAbstractItemView* view : pictureViews()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
    // In the tab row, so the list keeps its height.
    auto* corner = new QWidget(tabStrip_);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    filterCount_ = new QLabel(corner);
    filterCount_->setObjectName(QStringLiteral("FilterCount"));
    cornerLayout->addWidget(filterCount_);
    filterBox_ = new QLineEdit(corner);
    filterBox_->setObjectName(QStringLiteral("FilterBox"));
    filterBox_->setClearButtonEnabled(true);
    filterBox_->setMaximumWidth(170);
    cornerLayout->addWidget(filterBox_);
    tabStrip_->setCornerWidget(corner, Qt::TopRightCorner);
    // Every tab stays in sight beside the filter box, in any language: a
    // long caption is shortened rather than scrolled away.
    tabStrip_->setUsesScrollButtons(false);
    tabStrip_->setElideMode(Qt::ElideRight);
    // Unlike textEdited, textChanged is also sent when code sets the text, so the filter follows
    // the box whichever way it changes.
    connect(filterBox_, &QLineEdit::textChanged, this, [this] { applyFilter(); });
}

} // namespace pictavo
