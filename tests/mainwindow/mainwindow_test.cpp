// Qt
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QUrl>
#include <QWheelEvent>

// std
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>

// GoogleTest
#include <gtest/gtest.h>

#include "app/configuration.h"
#include "app/fullflashcommands.h"
#include "app/installedpatches.h"
#include "app/pictureview.h"
#include "app/programpaths.h"
#include "app/replacementcommands.h"
#include "app/settingscommands.h"
#include "foundations/hextext.h"
#include "interchange/bmpwriter.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/maptab.h"
#include "mainwindow/picturearea.h"
#include "mainwindow/picturelistmodel.h"
#include "mainwindow/qttext.h"
#include "mainwindow/settingsdialog.h"
#include "mainwindow/thumbnailgrid.h"
#include "mainwindow/windowlayout.h"
#include "patching/patchapplier.h"
#include "support/fullflashbuilder.h"
#include "support/patchfixture.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// Each test gets a program state of its own and a window on it, while one QApplication serves the
// whole suite. Tests drive the window through its named actions and through events sent to its
// widgets, with the prompter's scripted answers in place of the file dialogs and questions, and
// then look at the program state, the views and the prompts that were recorded.
class MainWindowTest : public ::testing::Test {
protected:
    // QApplication keeps referring to argc and argv for as long as it lives, so both are static.
    // MainWindowWiringTest inherits this function, so it runs once more for that suite, after the
    // teardown of the earlier one has destroyed the application; the check for an instance then
    // finds none and a new one is made.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "mainwindow_test";
        static char* argv[] = { name, nullptr };
        if (QApplication::instance() == nullptr)
            application = std::make_unique<QApplication>(argc, argv);
    }
    // Before the exit handlers, which would find Qt half torn down.
    static void TearDownTestSuite() { application.reset(); }

    MainWindowTest() : window(*t) { }

    // Searches the whole tree below the window. Both the class and the object name have to fit,
    // and the result is null when nothing does, which some tests rely on to show that a name has
    // no action.
    template <typename T> T* child(const char* name) { return window.findChild<T*>(QString::fromLatin1(name)); }
    QAction* action(const std::string& name) { return child<QAction>(name.c_str()); }
    QAction* action(ControlId id) { return action(SpecOf(id).name); }

    // Row 0 is a 2 x 2 picture at 200000 and row 1 a 3 x 1 picture at 200010, so their
    // descriptions give 4 and 3 bytes. The sixteen bytes of 01 end just where row 1's data begins.
    // Many tests below depend on these sizes and addresses, so changing them means changing the
    // expected texts and patch lines too.
    std::string flashWithTwoRows()
    {
        FullflashBuilder builder(FlashKind::SGold);
        builder.entry({ 2, 2, 0x05, 0, 0x200000 }).entry({ 3, 1, 0x05, 0, 0x200010 });
        builder.bytesAt(0x200000, Bytes(16, '\x01'));
        return builder.write(t.work() / "two.bin").string();
    }

    // The flash of two rows open, the window shown (so rows have a place on
    // the screen) and the given row selected and shown.
    void showRow(int row)
    {
        // A fullflash already open is kept, whichever it is, along with its replacements and
        // installed patches. A test with a fullflash of its own therefore opens it first and calls
        // this just to select a row.
        if (!t->flash.isOpen()) {
            EXPECT_EQ(OpenFullflash(*t, flashWithTwoRows()).outcome, Outcome::Completed);
        }
        window.show();
        // The row is chosen in the program state and not in the views, so the refresh at the end
        // is what brings the selection into the list and the grid.
        t->selectedRow = row;
        EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
        window.refresh();
    }

    // The pop-up or dialog the next command opens is noted and closed; after
    // the command, opened() names it ("" when none opened).
    void noteWhatOpens(std::function<void(QWidget&)> answer = {})
    {
        // This text remains if the timer below has not run, so a test that expects "" cannot pass
        // merely because nobody looked.
        opened_ = QStringLiteral("none yet");
        // This has to be called before the command. A pop-up or modal dialog runs an event loop of
        // its own and does not return until it closes, so the timer queued here fires inside that
        // loop, while the widget is on the screen. When the command opens nothing, the timer waits
        // until opened() runs the pending events.
        QTimer::singleShot(0, &window, [this, answer = std::move(answer)] {
            QWidget* popup = QApplication::activePopupWidget();
            QWidget* shown = popup != nullptr ? popup : QApplication::activeModalWidget();
            opened_ = shown != nullptr ? shown->objectName() : QString();
            if (shown == nullptr)
                return;
            // The answer runs with the widget still open, and it is where a test presses buttons
            // or picks a menu entry. Checks made in it run before the command returns.
            if (answer)
                answer(*shown);
            // Without this the command would wait for a person for good. An open QDialog that is
            // closed counts as rejected, so a dialog without an answer ends like Cancel; an answer
            // that wants OK has to accept it itself.
            shown->close();
        });
    }
    QString opened()
    {
        // Lets the timer of noteWhatOpens fire if the command ran no event loop, so the name is
        // settled before it is returned.
        QCoreApplication::processEvents();
        return opened_;
    }

    void send(QWidget* to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event goes straight to the widget and is handled before sendEvent returns, so
        // neither the focus nor a window system takes part. A test that wants a key pressed and
        // let go has to send both events.
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(to, &event);
    }

    QTreeView* list() { return child<QTreeView>("ListView1"); }
    ThumbnailGrid* grid() { return child<ThumbnailGrid>("Thumbnails"); }
    // A cell of the shown rows, as the list and the grid both index them.
    QModelIndex cell(int row, int column = 0) { return list()->model()->index(row, column); }
    QFont fontOf(int row, int column = 0) { return cell(row, column).data(Qt::FontRole).value<QFont>(); }
    // The numbers of the rows the views show, in order.
    QStringList shownNumbers()
    {
        QStringList numbers;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            numbers << cell(row).data().toString();
        return numbers;
    }
    // The shown rows the views have selected.
    std::vector<int> selectedRows()
    {
        // A row counts here when it is selected across its columns. The grid uses the same
        // selection model as the list, so this one answer holds for both views.
        std::vector<int> rows;
        for (const QModelIndex& selected : list()->selectionModel()->selectedRows())
            rows.push_back(selected.row());
        return rows;
    }
    // Both views of the rows, the list first.
    std::array<QAbstractItemView*, 2> views() { return { list(), grid() }; }
    // The view's tab in front, laid out.
    void bringToFront(QAbstractItemView* view)
    {
        // The tabs are the list at 0, the thumbnails at 1 and the map at 2. The passes that follow
        // give the layout, the resize events and the repaints they queue time to settle; asking
        // for a cell's place before that could give stale geometry.
        child<QTabWidget>("TabStrip1")->setCurrentIndex(view == grid() ? 1 : 0);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }
    // The middle of a shown row's cell in a view, in the window's points.
    QPoint middleOf(QAbstractItemView* view, int row)
    {
        // visualRect answers in the viewport's coordinates, while dropFiles and the drag events
        // take the window's, hence the mapping. rightClick below wants viewport coordinates and
        // must not be given this point.
        return view->viewport()->mapTo(&window, view->visualRect(cell(row)).center());
    }

    // Row 1 of the two-row flash replaced by a 10 x 6 picture, shown.
    void replaceRowOne()
    {
        // Goes through the menu command and not through the state, so the file prompt, the loading
        // and the edit history all take part, and Undo afterwards names the step. Row 1 must be
        // the selected one when the entry is triggered. The prompts are cleared at the end, so
        // what a test finds there later comes from its own commands.
        showRow(1);
        const std::filesystem::path source = t.work() / "new.gpf2";
        WriteFile(source, GpfFile(DrawnPicture(10, 6, 3), 0x08, true));
        t.prompter.fileAnswers = { source.string() };
        action("mnu_PopupPictures_Load_16bit")->trigger();
        ASSERT_TRUE(t->replacements.marked(1));
        t.prompter.prompts.clear();
    }

    void rightClick(QAbstractItemView* view, const QPoint& at)
    {
        // Item views receive mouse events on their viewport, so the press is sent there. The press
        // by itself is enough to open the pop-up in these tests; no release follows.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(view->viewport()->mapToGlobal(at)),
            Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &press);
    }

    static std::unique_ptr<QApplication> application;
    // Declared before window, so it is built first and destroyed last. The window is constructed
    // on this state, and swapping the two lines would hand it a state that does not exist yet.
    TestProgram t;
    MainWindow window;

private:
    QString opened_;
};

std::unique_ptr<QApplication> MainWindowTest::application;

TEST_F(MainWindowTest, EveryControlAndMenuEntryCarriesItsName)
{
    for (const char* name :
        { "PICframe", "TransCheck", "Picture1", "FFinfo", "FFinfol", "TabStrip1", "ListView1", "ProgressBar1" })
        EXPECT_NE(child<QWidget>(name), nullptr) << name;
    for (const ControlSpec& spec : kControlTable) {
        // The check runs both ways: an entry of one of these five kinds must have an action of its
        // name, and an entry of another kind, such as a box or a label, must have none.
        const bool menuOrEntry = spec.kind == ControlKind::Menu || spec.kind == ControlKind::Popup
            || spec.kind == ControlKind::Entry || spec.kind == ControlKind::Toggle
            || spec.kind == ControlKind::BarEntry;
        EXPECT_EQ(action(spec.name) != nullptr, menuOrEntry) << spec.name;
    }
    // These names belong to a QMenu as well as to the action that opens it; the class given to
    // child decides which of the two is found.
    for (const char* menu : { "mnu_File", "mnu_View", "mnu_PopupPictures", "mnu_PopupPic", "mnu_PopupPic_SaveAsGPF" })
        EXPECT_NE(child<QMenu>(menu), nullptr) << menu;
    EXPECT_EQ(window.objectName(), "Form1");
}

TEST_F(MainWindowTest, StartsWithTheBuiltInStateAndTitle)
{
    EXPECT_EQ(window.windowTitle(), "Pictavo v1.3");
    EXPECT_FALSE(action("mnu_FileClose")->isEnabled());
    EXPECT_FALSE(action("mnu_FullFlash")->isEnabled());
    EXPECT_FALSE(action("mnu_Fullflash_SavePatch")->isEnabled());
    for (int index = 1; index <= 3; ++index)
        EXPECT_FALSE(action(RecentFileControl(index))->isVisible());
    for (const char* checked : { "mnu_View_R", "mnu_View_G", "mnu_View_B", "mnu_View_X1" })
        EXPECT_TRUE(action(checked)->isChecked()) << checked;
    for (const char* unchecked : { "mnu_View_Alpha", "mnu_View_X2" })
        EXPECT_FALSE(action(unchecked)->isChecked()) << unchecked;
    EXPECT_EQ(action("mnu_FileOpen")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(child<QCheckBox>("TransCheck")->isChecked());
    EXPECT_EQ(list()->model()->headerData(6, Qt::Horizontal).toString(), "PICoffset");
    EXPECT_EQ(child<QProgressBar>("ProgressBar1")->maximum(), 100);
    // Asked with isHidden, since the window has not been shown yet: isVisible would be false for
    // each child here and prove nothing.
    EXPECT_TRUE(child<QProgressBar>("ProgressBar1")->isHidden());
    EXPECT_EQ(child<QLabel>("EntryPosition")->text(), "");
    EXPECT_FALSE(window.isMaximized());
    // The start size is also the smallest one, while the maximum lies beyond it, so the window can
    // be enlarged but not made smaller than it starts.
    EXPECT_EQ(window.minimumSize(), window.size());
    EXPECT_GT(window.maximumWidth(), window.width());
}

TEST_F(MainWindowTest, TheListIsAsWideAsItsColumnsAndExtraRoomGoesToThePicture)
{
    ASSERT_EQ(OpenFullflash(*t, flashWithTwoRows()).outcome, Outcome::Completed);
    window.show();
    QCoreApplication::processEvents();
    const auto width = [this](const char* name) { return child<QWidget>(name)->width(); };
    auto* view = child<QTreeView>("ListView1");
    int columns = 0;
    // The list is meant to need no sideways scrolling, so each column is held against both its
    // caption and the size hint of each row's cell. The widths are summed along the way for the
    // check of the whole list's width.
    for (int column = 0; column < view->model()->columnCount(); ++column) {
        // Wide enough for the caption and for every row's text, bold or not.
        EXPECT_GE(view->columnWidth(column), view->header()->sectionSizeHint(column)) << column;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            QStyleOptionViewItem option;
            option.initFrom(view);
            const QModelIndex cell = view->model()->index(row, column);
            EXPECT_GE(view->columnWidth(column), view->itemDelegate()->sizeHint(option, cell).width()) << column;
        }
        columns += view->columnWidth(column);
    }
    EXPECT_EQ(view->header()->length(), columns);
    // Nothing is left over beside the columns: the two frame borders and the room for a vertical
    // scroll bar are counted in, the latter even while no bar is needed.
    EXPECT_EQ(view->width(), columns + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width());
    const int list = width("TabStrip1");
    const int frame = width("PICframe");
    EXPECT_EQ(window.centralWidget()->width(), 656);
    auto* splitter = child<QSplitter>("Splitter");
    EXPECT_EQ(splitter->handleWidth(), 6);
    // The left side gets what the list and the handle leave. With a list of 400, for example, 656
    // - 6 - 400 makes 250 for the picture.
    EXPECT_EQ(splitter->sizes(), (QList<int> { 656 - 6 - list, list }));
    // Of the 200 points added to the width, the list takes none and the picture takes all.
    window.resize(window.width() + 200, window.height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(width("TabStrip1"), list);
    EXPECT_EQ(width("PICframe"), frame + 200);
    EXPECT_TRUE(child<QWidget>("FFinfo")->isVisible());

    // The handle moves the line between the two sides.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    // Press, move and release are sent to the handle itself, with the button down during the move
    // and up at the release. The list lies to the right of the handle, so dragging 60 points to
    // the left makes it 60 wider.
    for (const auto& [type, at, buttons] : { std::tuple { QEvent::MouseButtonPress, grip, Qt::LeftButton },
             std::tuple { QEvent::MouseMove, grip - QPoint(60, 0), Qt::LeftButton },
             std::tuple { QEvent::MouseButtonRelease, grip - QPoint(60, 0), Qt::NoButton } }) {
        QMouseEvent event(type, QPointF(at), QPointF(handle->mapToGlobal(at)), Qt::LeftButton,
            Qt::MouseButtons(buttons), Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    }
    EXPECT_EQ(width("TabStrip1"), list + 60);
}

TEST(WindowSize, TheStartSizeOnlyWhereTheScreenHasRoomForIt)
{
    // The room is what the screen offers, the size what must come out for a wish of 656 x 566.
    // Width and height are cut separately: in 960 x 500 the width stays 656 and the height becomes
    // 500. A default QSize is invalid, -1 x -1, and must leave the wish as it is instead of giving
    // a negative window.
    struct Case {
        QSize room;
        QSize size;
    };
    // A 1920 x 1080 screen at scale factor 2 has 960 x 540 points, less its
    // panel and the title bar.
    const Case cases[] = { { { 1280, 860 }, { 656, 566 } }, { { 960, 500 }, { 656, 500 } },
        { { 600, 400 }, { 600, 400 } }, { {}, { 656, 566 } } };
    for (const Case& c : cases)
        EXPECT_EQ(WindowSizeWithin({ 656, 566 }, c.room), c.size) << c.room.width() << " x " << c.room.height();
}

TEST_F(MainWindowTest, TheInformationPanelFoldsAwayInALowWindow)
{
    window.show();
    // The window's own minimum would keep it from shrinking to 380, so it is lifted first.
    window.setMinimumSize(0, 0);
    // The order counts: the low window comes between two high ones, which shows that the panel
    // goes away and also that it comes back. The picture and the status bar have to stay visible
    // throughout.
    for (const auto& [height, shown] : { std::pair { 600, true }, std::pair { 380, false }, std::pair { 700, true } }) {
        window.resize(700, height);
        QCoreApplication::processEvents();
        EXPECT_EQ(child<QWidget>("FFinfo")->isVisible(), shown) << height;
        EXPECT_TRUE(child<QWidget>("Picture1")->isVisible()) << height;
        EXPECT_TRUE(window.statusBar()->isVisible()) << height;
    }
    const QScreen* screen = window.screen();
    ASSERT_NE(screen, nullptr);
    // A second window on the same state, since the minimum of the first was changed above. Its
    // minimum must fit the screen the test happens to run on, or it could not be brought wholly
    // into view.
    MainWindow fresh(*t);
    EXPECT_LE(fresh.minimumHeight(), screen->availableGeometry().height());
    EXPECT_LE(fresh.minimumWidth(), screen->availableGeometry().width());
}

TEST_F(MainWindowTest, ADarkPaletteShowsBehindTransparentPixelsOfThePictureAndTheThumbnails)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 2, 2, 0x0A, 0, 0x200000 }); // 24 bit with alpha, all transparent
    builder.bytesAt(0x200000, Bytes(16, '\0'));
    ASSERT_EQ(OpenFullflash(*t, builder.write(t.work() / "clear.bin").string()).outcome, Outcome::Completed);
    showRow(0);
    child<QTabWidget>("TabStrip1")->setCurrentIndex(1);
    const QModelIndex cell = grid()->model()->index(0, 0);
    // Thumbnails are made on demand: painting asks for them and the event loop delivers them
    // later. The loop repaints and runs events until the cell has one, at most 20 times, so a
    // thumbnail that does not come fails the colour check instead of hanging the test. A null
    // image gives an invalid colour, which equals none of those expected.
    const auto thumbnailCentre = [this, &cell] {
        for (int turn = 0; turn < 20 && !cell.data(PictureListModel::ThumbnailRole).isValid(); ++turn) {
            grid()->viewport()->repaint();
            QCoreApplication::processEvents();
        }
        const QImage thumbnail = cell.data(PictureListModel::ThumbnailRole).value<QImage>();
        return thumbnail.isNull() ? QColor() : thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2);
    };
    // All pixels of the picture are transparent, so the middle of its thumbnail shows just the
    // background, which is the grid's Base colour.
    const QColor light = grid()->viewport()->palette().color(QPalette::Base);
    EXPECT_EQ(thumbnailCentre(), light);

    // Window and Base get different dark colours, so the checks can tell them apart: the large
    // picture stands on Window, 40, and the thumbnail on Base, 30. The thumbnail was already made
    // on the light background above, so the last check holds only if the change of palette has it
    // made again.
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    window.setPalette(dark);
    EXPECT_EQ(child<PictureArea>("Picture1")->picture().pixelColor(1, 1), QColor(40, 40, 40));
    EXPECT_EQ(thumbnailCentre(), QColor(30, 30, 30));
}

TEST_F(MainWindowTest, ThePlacementOfTheLastCloseComesBackAtTheNextStart)
{
    t->paths.configFile = t.root / "Pictavo.ini";
    // FutureKey stands for a line the program has no use for. Closing must leave both lines in
    // their order and put its own after them, which the comparison of the file's beginning checks.
    WriteFile(*t->paths.configFile, "Language=English\r\nFutureKey=kept\r\n");
    window.show();
    window.setGeometry(40, 30, 900, 700);
    QCoreApplication::processEvents();
    // Noted before the close, as the value that the file, the next start and the next window are
    // all measured against.
    const WindowPlacement closed = window.currentPlacement();
    window.close();
    const std::string file = ReadFile(*t->paths.configFile);
    EXPECT_TRUE(file.starts_with("Language=English\r\nFutureKey=kept\r\nWindowGeometry=")) << file;
    EXPECT_NE(file.find("\r\nWindowSplitter="), std::string::npos);

    // A second program state that reads the same file plays the next start; nothing is shared
    // between the two but the path.
    TestProgram next;
    next->paths.configFile = t->paths.configFile;
    ReadConfiguration(*next);
    EXPECT_EQ(next->settings.placement.geometry, closed.geometry);
    EXPECT_EQ(next->settings.placement.splitter, closed.splitter);
    MainWindow again(*next);
    // The placement is read into the settings first and applied to the window before it is shown.
    // Geometry and splitter are then compared as the new window reports them, not just as they
    // stand in the file.
    again.restorePlacement();
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.currentPlacement().geometry, closed.geometry);
    EXPECT_EQ(again.currentPlacement().splitter, closed.splitter);
}

TEST_F(MainWindowTest, ThePictureSitsInTheMiddleZoomsAboutTheMouseAndFitsTheWindow)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 100, 120, 0x05, 0, 0x200000 });
    builder.bytesAt(0x200000, Bytes(12000, '\x01'));
    ASSERT_EQ(OpenFullflash(*t, builder.write(t.work() / "large.bin").string()).outcome, Outcome::Completed);
    showRow(0);
    auto* area = child<PictureArea>("Picture1");
    ASSERT_NE(area, nullptr);
    QCoreApplication::processEvents();
    // Measured while the picture is small and no scroll bar takes room. The fitted zoom further
    // down is worked out from this rectangle, because Fit has to bring the view back to a state
    // without bars.
    const QRect room = area->viewport()->rect();
    EXPECT_EQ(area->canvas()->size(), QSize(100, 120));
    // The remaining space is halved with whole numbers: in a viewport 401 wide the left edge is at
    // (401 - 100) / 2 = 150.
    EXPECT_EQ(area->canvas()->pos(), QPoint((room.width() - 100) / 2, (room.height() - 120) / 2));
    const auto* position = child<QLabel>("EntryPosition");
    EXPECT_EQ(position->text(), "Entry 1 of 1 \u00B7 X1");
    action("mnu_View_X3")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(area->canvas()->size(), QSize(300, 360));
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    EXPECT_EQ(position->text(), "Entry 1 of 1 \u00B7 X3");

    struct Turn {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int zoom;
    };
    // A delta of 120 is one notch. Starting at X3, Ctrl and a notch up gives 4, the next stays at
    // 4, the largest zoom, and a plain wheel leaves it alone. A notch down gives 3, and the event
    // of -240 gives 2 and not 1: one event moves the zoom one step, however far the wheel turned.
    const Turn turns[] = { { 120, Qt::ControlModifier, 4 }, { 120, Qt::ControlModifier, 4 },
        { -120, Qt::NoModifier, 4 }, { -120, Qt::ControlModifier, 3 }, { -240, Qt::ControlModifier, 2 } };
    for (const Turn& turn : turns) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(area->viewport()->mapToGlobal(QPoint(5, 5))), QPoint(),
            QPoint(0, turn.delta), Qt::NoButton, turn.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        EXPECT_EQ(t->magnify, turn.zoom) << turn.delta;
    }

    // The largest whole zoom that fits, shown where X2 was; Ctrl+wheel goes
    // on from it.
    EXPECT_EQ(action("mnu_View_Fit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    action("mnu_View_Fit")->trigger();
    QCoreApplication::processEvents();
    // Whole division on each side, and the smaller quotient wins: a viewport of 350 x 400 gives
    // 350 / 100 = 3 and 400 / 120 = 3, so X3. The assertion that follows ensures the picture fits
    // at least once; a smaller viewport would make the expected size zero.
    const int fitted = std::min(room.width() / 100, room.height() / 120);
    ASSERT_GE(fitted, 1);
    EXPECT_TRUE(action("mnu_View_Fit")->isChecked());
    EXPECT_FALSE(action("mnu_View_X2")->isChecked());
    EXPECT_EQ(area->canvas()->size(), QSize(100, 120) * fitted);
    EXPECT_EQ(position->text(), QStringLiteral("Entry 1 of 1 \u00B7 X%1").arg(fitted));
    QWheelEvent wheel(QPointF(5, 5), QPointF(area->viewport()->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_FALSE(action("mnu_View_Fit")->isChecked());
    // The wheel leaves Fit and goes on from the fitted zoom, not from the X2 set before it. The
    // limit of 4 holds here as well: a fitted zoom of 5 would end at 4.
    EXPECT_EQ(t->magnify, std::min(fitted + 1, 4));
}

TEST_F(MainWindowTest, RedrawsCaptionsStatesAndTheInformationText)
{
    t.loadEnglish();
    t->controls.setEnabled(ControlId::FileClose, true);
    t->controls.setEnabled(ControlId::ExtractGifs, false);
    // The name holds an ampersand, which must reach the menu doubled. Qt reads a single one as the
    // mark of a keyboard letter and would not show it.
    t->settings.recentFiles.set(1, "/a&b.bin");
    // The program state separates lines with a carriage return; the label has to receive newlines
    // instead.
    t->controls.setCaption(ControlId::FullflashInfo, "Model: C75\rFirmware: 52");
    t->notify(Change::Controls);
    EXPECT_EQ(action("mnu_Tools_FindGIF")->text(), "Extract G&IF (all)");
    EXPECT_EQ(child<QTabWidget>("TabStrip1")->tabText(0), "Pictures");
    EXPECT_EQ(child<QCheckBox>("TransCheck")->text(), "T&ransparency");
    // Whether an entry may be used comes from the program state, whatever
    // its control says.
    EXPECT_FALSE(action("mnu_FileClose")->isEnabled());
    EXPECT_FALSE(action("mnu_Tools_FindGIF")->isEnabled());
    EXPECT_TRUE(action(RecentFileControl(1))->isVisible());
    EXPECT_EQ(action(RecentFileControl(1))->text(), "/a&&b.bin");
    EXPECT_EQ(child<QLabel>("FFinfol")->text(), "Model: C75\nFirmware: 52");
}

TEST_F(MainWindowTest, ListRowsShowTheirTextsAndBoldMarks)
{
    EXPECT_EQ(OpenFullflash(*t, flashWithTwoRows()).outcome, Outcome::Completed);
    ASSERT_EQ(list()->model()->rowCount(), 2);
    // Entries are counted from 0 and numbered with four digits, so the second row is 0001. Column
    // 6 gives the address of its data with seven hex digits.
    EXPECT_EQ(cell(1, 0).data().toString(), "0001");
    EXPECT_EQ(cell(1, 6).data().toString(), "0200010");
    EXPECT_FALSE(fontOf(1).bold());
    // The mark is set in the state without loading a picture, so the test announces the change to
    // the window itself. Number and address turn bold together, and row 0 must stay as it was.
    t->replacements.mark(1);
    t->notify(Change::List);
    EXPECT_TRUE(fontOf(1, 0).bold());
    EXPECT_TRUE(fontOf(1, 6).bold());
    EXPECT_FALSE(fontOf(0).bold());
}

// Row 1 of the flash of two rows turns from 3 x 1 into 1 x 3.
TEST_F(MainWindowTest, TheInstalledPatchesDialogChecksTheSetInOrderAndShowsItsStateOnOk)
{
    t.loadEnglish();
    showRow(0);
    t->replacements.mark(0);
    // Gives the bytes of one table entry as hex digits, in the form a patch line needs for its old
    // and its new bytes. Several tests below build their patches in the same way.
    const auto entry = [](int width, int height) {
        return BytesToHex(FullflashBuilder::EntryBytes(FlashKind::SGold, { width, height, 0x05, 0, 0x200010 }), false);
    };
    // An entry takes 8 bytes and the table starts at 00100000, so entry 1 is at 00100008. The line
    // gives the address, the bytes expected there and those to be written. Just width and height
    // differ, 3 and 1 against 1 and 3, which is the change of 2 bytes reported below.
    const std::string line = "00100008: " + entry(3, 1) + " " + entry(1, 3) + "\r\n";
    const std::filesystem::path tall = t.work() / "tall.vkp";
    // The second patch has the same text as the first. Whichever stands later in the list finds
    // the entry already changed and no longer matches, so the refusal has to move when the order
    // does.
    const std::filesystem::path again = t.work() / "again.vkp";
    WriteFile(tall, line);
    WriteFile(again, line);
    t.prompter.fileAnswers = { tall.string(), again.string() };
    const QString holds
        = QString::fromStdString(" do not match the file, which holds " + entry(1, 3) + " at 00100008; ");
    // A copy of what one row of the dialog shows. The dialog is over by the time the results are
    // checked, so nothing may be kept as a pointer to its items.
    struct Shown {
        QString text;
        QColor colour;
        QString tip;
    };
    std::vector<std::vector<Shown>> steps;
    // The whole conversation with the dialog happens in here, while the command that opened it is
    // still waiting. The states are collected in steps and compared after the command has
    // returned.
    noteWhatOpens([&steps](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("List1"));
        const auto note = [&steps, list] {
            std::vector<Shown> shown;
            for (int row = 0; row < list->count(); ++row)
                shown.push_back(
                    { list->item(row)->text(), list->item(row)->foreground().color(), list->item(row)->toolTip() });
            steps.push_back(shown);
        };
        const auto click
            = [&dialog](const char* name) { dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click(); };
        // Each click adds one file, taking the next of the scripted file answers: tall.vkp first,
        // then again.vkp.
        click("Command1");
        click("Command1");
        note();
        list->setCurrentRow(1);
        click("Command3"); // again.vkp goes up
        note();
        click("Command2"); // and goes
        note();
        // Accepting installs what is left in the list, tall.vkp alone. Without it the dialog would
        // be closed as cancelled and nothing would be installed.
        static_cast<QDialog&>(dialog).accept();
    });
    action("mnu_Fullflash_Installed")->trigger();
    EXPECT_EQ(opened(), "FormInst");
    const QColor red(0xC6, 0x28, 0x28);
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_EQ(steps[0].size(), 2u);
    EXPECT_EQ(steps[0][0].text, "tall.vkp: 1 line applies, 2 bytes change");
    // The refusal names the patch and the line that changed the bytes first, which is what a
    // person needs in order to settle the conflict.
    EXPECT_EQ(steps[0][1].text, "again.vkp: refused (1 problem) \u2190 tall.vkp line 1");
    EXPECT_EQ(steps[0][1].tip,
        "again.vkp line 1: old bytes " + QString::fromStdString(entry(3, 1)) + holds + "tall.vkp line 1 changed them");
    EXPECT_EQ(steps[0][1].colour, red);
    ASSERT_EQ(steps[1].size(), 2u);
    // With the order turned round, the same two patches change roles: again.vkp applies now and
    // tall.vkp is refused.
    EXPECT_EQ(steps[1][0].text, "again.vkp: 1 line applies, 2 bytes change");
    EXPECT_NE(steps[1][0].colour, red);
    EXPECT_EQ(steps[1][1].text, "tall.vkp: refused (1 problem) \u2190 again.vkp line 1");
    EXPECT_EQ(steps[1][1].colour, red);
    ASSERT_EQ(steps[2].size(), 1u);
    EXPECT_EQ(steps[2][0].text, "tall.vkp: 1 line applies, 2 bytes change");

    // The [*] is Qt's placeholder, which is drawn as an asterisk while the window is marked as
    // modified; windowTitle() gives it back as it was set.
    EXPECT_EQ(window.windowTitle(), "two.bin[*] + 1 patches \u2014 Pictavo v1.3");
    EXPECT_TRUE(window.isWindowModified());
    ASSERT_EQ(list()->model()->rowCount(), 2);
    // Columns 2 and 3 hold width and height. Row 1 must show the entry as the patch leaves it, 1 x
    // 3, although the file on disk still has 3 x 1.
    EXPECT_EQ(cell(1, 2).data().toString(), "1");
    EXPECT_EQ(cell(1, 3).data().toString(), "3");
    for (int column : { 0, 6 }) {
        EXPECT_TRUE(fontOf(1, column).italic()) << column;
        EXPECT_EQ(cell(1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(0x1E, 0x6F, 0xD9)) << column;
    }
    // Installing patches must not disturb the replacement marked before: row 0 stays bold and does
    // not take on the marks of an installed change.
    EXPECT_FALSE(fontOf(0).italic());
    EXPECT_TRUE(fontOf(0).bold());
    for (const char* name :
        { "mnu_PopupPictures_Load", "mnu_PopupPictures_Loads", "mnu_Fullflash_Change_PNG", "mnu_Fullflash_BuckUpPIT",
            "mnu_Fullflash_RebuildPIT", "mnu_Fullflash_SavePatch", "mnu_PopupPictures_SavePatch" })
        EXPECT_TRUE(action(name)->isEnabled()) << name;

    t.prompter.choiceAnswers = { 1 }; // Discard row 0's replacement
    action("mnu_FileClose")->trigger();
    EXPECT_EQ(window.windowTitle(), "Pictavo v1.3");
    EXPECT_EQ(list()->model()->rowCount(), 0);
    // Closing drops the installed set along with the file; if it stayed, the next fullflash would
    // open with patches meant for another.
    EXPECT_FALSE(t->installed.has_value());
}

// A replacement saved with a patch installed is meant for a phone that
// carries it: the saved patch installs after it, and the bare fullflash
// refuses it, since its table line expects the entry the installed patch left.
TEST_F(MainWindowTest, APatchSavedOnTopOfInstalledPatchesChecksCleanlyAgainstThemOnly)
{
    t.loadEnglish();
    showRow(0);
    const auto entry = [](int width, int height) {
        return BytesToHex(FullflashBuilder::EntryBytes(FlashKind::SGold, { width, height, 0x05, 0, 0x200010 }), false);
    };
    const std::filesystem::path tall = t.work() / "tall.vkp";
    const std::string tallText = "00100008: " + entry(3, 1) + " " + entry(1, 3) + "\r\n";
    WriteFile(tall, tallText);
    // Installed through the program and not through the dialog, since the dialog has its own test.
    // Done before the replacement is loaded, so that the replacement stands on top of the patch.
    ASSERT_EQ(InstallPatches(*t, { { tall.string() } }).outcome, Outcome::Completed);
    replaceRowOne();
    const std::filesystem::path out = t.work() / "onTop.vkp";
    t.prompter.fileAnswers = { out.string() };
    action("mnu_Fullflash_SavePatch")->trigger();
    ASSERT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "Done successfully" });
    const std::string saved = ReadFile(out);
    // The saved text names the installed patch it builds on, so a reader can tell what has to go
    // in before it.
    EXPECT_NE(saved.find("; ###   tall.vkp"), std::string::npos);

    const Bytes bare = ReadFile(t->installed->opened.path);
    // The spans below look into bare, tallText and saved without copying them, so these three must
    // live until both checks are done.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(bare.data()), bare.size());
    const SpanBytes first(std::span(reinterpret_cast<const std::uint8_t*>(tallText.data()), tallText.size()));
    const SpanBytes second(std::span(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size()));
    // The order is the order of application. The saved patch expects the entry as tall.vkp leaves
    // it, so it has to come second.
    const RandomAccessBytes* set[] = { &first, &second };
    const PatchSetCheck onTop = CheckPatchSet(bytes, set, {});
    EXPECT_TRUE(onTop.ok());
    // Entry 1 as the saved patch leaves it: 10 x 6, its data in free flash.
    EXPECT_EQ(
        onTop.patched.read(0x100008, 8), FullflashBuilder::EntryBytes(FlashKind::SGold, { 10, 6, 0x08, 0, 0x40000 }));
    const AppliedPatch alone = ApplyPatchText(bytes, saved, PatchDirection::Apply);
    ASSERT_FALSE(alone.ok());
    // "old bytes " has 10 characters and 11 hex digits of the expected entry follow, 21 in all.
    // That is enough to show the patch stumbles over the entry that tall.vkp would have written,
    // and leaves the rest of the message free to change.
    EXPECT_EQ(alone.problems.front().message.substr(0, 21), "old bytes " + entry(1, 3).substr(0, 11));
}

TEST_F(MainWindowTest, CompareWithMarksTheRowsThatDifferAndOffersTheirPatch)
{
    t.loadEnglish();
    showRow(1);
    // The same fullflash but for entry 1, whose width and height have changed places. These are
    // the one entry and the 2 bytes that the status text counts.
    FullflashBuilder changed(FlashKind::SGold);
    changed.entry({ 2, 2, 0x05, 0, 0x200000 }).entry({ 1, 3, 0x05, 0, 0x200010 });
    changed.bytesAt(0x200000, Bytes(16, '\x01'));
    EXPECT_FALSE(action("mnu_Fullflash_SaveDiff")->isEnabled());
    t.prompter.prompts.clear();
    t.prompter.fileAnswers = { changed.write(t.work() / "changed.bin").string() };
    action("mnu_Fullflash_Compare")->trigger();
    EXPECT_EQ(t.prompter.statusTexts(), std::vector<std::string> { "1 entries differ, 2 bytes" });
    // Both marks are checked in the number and in the address column. Row 0 is the same in both
    // files, so it must carry no colour at all, not merely a different one.
    for (int column : { 0, 6 }) {
        EXPECT_TRUE(fontOf(1, column).underline()) << column;
        EXPECT_EQ(cell(1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(0x9C, 0x27, 0xB0)) << column;
        EXPECT_FALSE(fontOf(0, column).underline()) << column;
        EXPECT_EQ(cell(0, column).data(Qt::ForegroundRole), QVariant()) << column;
    }
    // After the comparison the selected row shows the picture of the other file, 1 x 3. Show
    // original turns back to the picture of the fullflash that is open, 3 x 1.
    EXPECT_EQ(t->pictureDescription(), "0001 :: 1 x 3 :: 8bit :: uncompressed :: 3 bytes");
    action("mnu_View_ShowOrig")->trigger();
    EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
    // The entry was off before the comparison; it needs differences to save.
    EXPECT_TRUE(action("mnu_Fullflash_SaveDiff")->isEnabled());
}

// The flash of two rows: 4 MiB erased but for the identity block, the table
// at 00100000 and the pictures at 00200000; a patch changes entry 1.
TEST_F(MainWindowTest, TheMapTabDrawsTheCellsOfAKnownLayoutAndSelectsTheRowOfAClickedPicture)
{
    t.loadEnglish();
    showRow(0);
    const std::filesystem::path patch = t.work() / "tall.vkp";
    const auto entry = [](int width, int height) {
        return BytesToHex(FullflashBuilder::EntryBytes(FlashKind::SGold, { width, height, 0x05, 0, 0x200010 }), false);
    };
    WriteFile(patch, "00100008: " + entry(3, 1) + " " + entry(1, 3) + "\r\n");
    ASSERT_EQ(InstallPatches(*t, { { patch.string() } }).outcome, Outcome::Completed);
    window.resize(900, 700);
    child<QTabWidget>("TabStrip1")->setCurrentIndex(2);
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    auto* tab = child<MapTab>("Map");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(child<QTabWidget>("TabStrip1")->tabText(2), "Map");
    // Makes sure the map belongs to the present size and state before its cells are read. The
    // reference taken next looks into the tab, so nothing may rebuild the map while it is in use.
    tab->rebuildIfNeeded();
    const StateMap& map = tab->map();
    const QWidget* area = child<QWidget>("MapArea");
    // The largest cells with which the whole fullflash fits the area.
    ASSERT_GT(map.map.width, 0);
    // The cells are squares, and as many stand in a row as fit whole across the area; the rows
    // must then fit its height. The last of the three checks makes sure the cells together cover
    // the 4 MiB.
    EXPECT_EQ(map.map.width, area->width() / tab->cellSide());
    EXPECT_LE(map.map.height * tab->cellSide(), area->height());
    EXPECT_GE(static_cast<std::int64_t>(map.map.cells.size()) * map.map.blockSize, 4 * 1024 * 1024);
    // Each cell stands for blockSize bytes, so whole division finds the cell of an address. With
    // blocks of 4096 bytes, 200000 hex falls in cell 512.
    const auto cellOf = [&map](std::int64_t offset) { return static_cast<std::size_t>(offset / map.map.blockSize); };
    // Finds the middle pixel of a cell from its index. With 100 cells in a row and a side of 6,
    // cell 205 is column 5 of row 2, so the pixel is at 5 * 6 + 3 = 33 and 2 * 6 + 3 = 15.
    const auto colourAt = [&tab, &map](std::size_t cell) {
        const int side = tab->cellSide();
        const int x = static_cast<int>(cell % static_cast<std::size_t>(map.map.width)) * side + side / 2;
        const int y = static_cast<int>(cell / static_cast<std::size_t>(map.map.width)) * side + side / 2;
        return tab->image().pixelColor(x, y);
    };
    struct Cell {
        std::int64_t offset;
        MapKind kind;
        QColor colour;
    };
    // The second address is the start of the table, whose first cell also holds the changed entry
    // 8 bytes further on. A cell the patch writes to is shown as patched, even though it holds
    // table bytes as well. The last address is the final byte of the 4 MiB and tests the end of
    // the map.
    const Cell cells[] = {
        { 0x8FD08, MapKind::Other, QColor(110, 110, 110) }, // the pointer to the table
        { 0x100000, MapKind::Patch, QColor(255, 150, 0) }, // entry 1, which the patch writes
        { 0x300000, MapKind::Erased, QColor(235, 235, 235) },
        { 0x3FFFFF, MapKind::Erased, QColor(235, 235, 235) },
    };
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.offset);
        EXPECT_EQ(map.map.cells[cellOf(cell.offset)].kind, cell.kind);
        EXPECT_EQ(colourAt(cellOf(cell.offset)), cell.colour);
    }
    // Both pictures share one cell, the selected row 0's data outlined in it.
    const std::size_t pictures = cellOf(0x200000);
    EXPECT_EQ(map.map.cells[pictures].kind, MapKind::PictureData);
    EXPECT_TRUE(CellSelected(map, pictures, 4 * 1024 * 1024));
    const int side = tab->cellSide();
    const QPoint corner(static_cast<int>(pictures % static_cast<std::size_t>(map.map.width)) * side,
        static_cast<int>(pictures / static_cast<std::size_t>(map.map.width)) * side);
    // The outline of the selected entry runs along the edge of its cell, so it shows in the corner
    // pixel.
    EXPECT_EQ(tab->image().pixelColor(corner), QColor(Qt::black));
    // In a smaller cell the middle pixel may belong to the outline itself, so the fill colour is
    // checked only where there is room for both.
    if (side >= 4) {
        EXPECT_EQ(colourAt(pictures), QColor(60, 170, 60));
    }
    // The text gives the first and the last address of the cell, hence the - 1, then what it
    // holds. Just 0000 is named, although row 1's data lies in the same cell.
    EXPECT_EQ(CellText(*t, map, pictures),
        HexText(static_cast<std::uint64_t>(pictures) * static_cast<std::uint64_t>(map.map.blockSize), 8) + "-"
            + HexText((static_cast<std::uint64_t>(pictures) + 1) * static_cast<std::uint64_t>(map.map.blockSize) - 1, 8)
            + ": picture data, 0000");
    const QString legend = child<QLabel>("MapLegend")->text();
    EXPECT_TRUE(legend.startsWith("one cell = " + QString::number(map.map.blockSize) + " bytes"))
        << legend.toStdString();
    for (const char* name :
        { "picture table", "picture data", "erased flash", "other data", "tall.vkp", "conflict", "selected entry" })
        EXPECT_TRUE(legend.contains(QString::fromLatin1(name))) << name;

    // A click on the cell of the pictures selects the first picture there.
    t->selectedRow = 1;
    // Row 1 is selected first, so that finding row 0 selected after the click shows that the click
    // did it.
    window.refresh();
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(corner + QPoint(side / 2, side / 2)),
        child<QWidget>("MapArea")->mapToGlobal(QPointF(corner)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(child<QWidget>("MapArea"), &click);
    EXPECT_EQ(t->selectedRow, 0);
    EXPECT_EQ(t->pictureDescription(), "0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes");
}

TEST_F(MainWindowTest, KeyPressShowsTheRowBeforeTheMoveAndReleaseTheNewRow)
{
    EXPECT_EQ(OpenFullflash(*t, flashWithTwoRows()).outcome, Outcome::Completed);
    window.show();
    // In the list the next row is below, in the grid it is to the right, so each view gets the key
    // that moves it by one.
    const std::pair<const char*, int> moves[] = { { "ListView1", Qt::Key_Down }, { "Thumbnails", Qt::Key_Right } };
    for (const auto& [name, key] : moves) {
        SCOPED_TRACE(name);
        auto* view = child<QAbstractItemView>(name);
        bringToFront(view);
        t->selectedRow = 0;
        // With nothing shown beforehand, the descriptions below have to come from the key events.
        t->shown.reset();
        window.refresh();
        send(view, QEvent::KeyPress, key);
        // The press shows the row that was selected before the key moved anything, while the
        // view's current index is already one further. The program's selected row follows at the
        // release, and the picture with it.
        EXPECT_EQ(t->pictureDescription(), "0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes");
        EXPECT_EQ(view->currentIndex().row(), 1);
        send(view, QEvent::KeyRelease, key);
        EXPECT_EQ(t->selectedRow, 1);
        EXPECT_EQ(selectedRows(), std::vector { 1 });
        EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
        EXPECT_EQ(child<QGroupBox>("PICframe")->toolTip(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
    }
}

TEST_F(MainWindowTest, ViewEntriesAndTheTransparencyBoxRunTheirCommands)
{
    action("mnu_View_X3")->trigger();
    EXPECT_EQ(t->magnify, 3);
    EXPECT_TRUE(action("mnu_View_X3")->isChecked());
    EXPECT_FALSE(action("mnu_View_X1")->isChecked());
    action("mnu_View_Alpha")->trigger();
    // Alpha is viewed on its own, so choosing it takes the tick off the colour channels.
    EXPECT_FALSE(action("mnu_View_R")->isChecked());
    EXPECT_TRUE(action("mnu_View_Alpha")->isChecked());
    child<QCheckBox>("TransCheck")->click();
    EXPECT_FALSE(t->controls.checked(ControlId::TransparencyBox));
}

TEST_F(MainWindowTest, PicturePopupEntriesRunTheSaveCommands)
{
    // No fullflash is open here, so no file is written. The test looks at the command noted as the
    // last one, which tells whether each entry is connected to its own depth or format.
    action("mnu_PopupPic_SaveAsGPF_16bit")->trigger();
    EXPECT_EQ(t->batch.lastCommand, PictureCommand::SaveAsGPF16bit);
    action("mnu_PopupPic_SaveAsBMP")->trigger();
    EXPECT_EQ(t->batch.lastCommand, PictureCommand::SaveAsBMP);
}

TEST_F(MainWindowTest, DroppedFilesOpenAsFileOpenWould)
{
    const std::string path = flashWithTwoRows();
    EXPECT_TRUE(window.acceptDrops());
    window.openDroppedFiles({ QUrl::fromLocalFile(QString::fromStdString(path)) });
    EXPECT_TRUE(t->flash.isOpen());
    EXPECT_EQ(list()->model()->rowCount(), 2);
}

TEST_F(MainWindowTest, RightClickSelectsAndShowsTheRowUnderTheMouseBeforeThePopup)
{
    for (QAbstractItemView* view : views()) {
        SCOPED_TRACE(view->objectName().toStdString());
        // Row 0 is selected and shown each time, so row 1 has to come from the click and not from
        // the round before.
        showRow(0);
        bringToFront(view);
        t.prompter.prompts.clear();
        noteWhatOpens();
        rightClick(view, view->visualRect(cell(1)).center());
        EXPECT_EQ(opened(), "mnu_PopupPictures");
        EXPECT_EQ(t->selectedRow, 1);
        EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
        EXPECT_EQ(selectedRows(), std::vector { 1 });
        // The entries of the pop-up must work on the row under the mouse. The default name offered
        // for the file, 0001, shows that the save took over the clicked row.
        action("mnu_PopupPictures_SaveAsBMP")->trigger();
        ASSERT_FALSE(t.prompter.prompts.empty());
        EXPECT_EQ(t.prompter.prompts[0].kind, Prompt::Kind::SaveFile);
        EXPECT_EQ(t.prompter.prompts[0].request.defaultName, "0001");
    }
}

// The description of row 1 as the fullflash stores it. The tests compare against it to tell the
// stored picture from a replacement, whose description begins differently.
constexpr const char* kStoredRowOne = "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes";

TEST_F(MainWindowTest, DiscardReplacementIsOfferedOnABoldRowAndUndoesTheLoad)
{
    replaceRowOne();
    const std::string replaced = t->pictureDescription();
    EXPECT_NE(replaced, kStoredRowOne);
    EXPECT_TRUE(fontOf(1).bold());
    EXPECT_EQ(action("mnu_PopupPictures_Discard")->text(), "&Discard replacement");
    // Row 0 comes first on purpose: the right click selects the row, so after the loop row 1 is
    // selected and the Discard that follows has the replaced row to work on.
    for (const auto& [row, offered] : { std::pair { 0, false }, std::pair { 1, true } }) {
        noteWhatOpens();
        rightClick(list(), list()->visualRect(cell(row)).center());
        EXPECT_EQ(opened(), "mnu_PopupPictures");
        EXPECT_EQ(action("mnu_PopupPictures_Discard")->isEnabled(), offered) << row;
    }
    action("mnu_PopupPictures_Discard")->trigger();
    EXPECT_FALSE(t->replacements.marked(1));
    EXPECT_FALSE(fontOf(1).bold());
    EXPECT_EQ(t->pictureDescription(), kStoredRowOne);
    // The only replacement is gone, so there is nothing left to save, and both entries for it
    // switch off. Discarding asks nothing either, as the empty list of prompts shows.
    EXPECT_FALSE(action("mnu_Fullflash_SavePatch")->isEnabled());
    EXPECT_FALSE(action("mnu_PopupPictures_SavePatch")->isEnabled());
    EXPECT_TRUE(t.prompter.prompts.empty());
}

TEST_F(MainWindowTest, UndoAndRedoTakeBackAndBringAgainALoadADiscardAndADrop)
{
    t.loadEnglish();
    window.refresh();
    // Reads the two entries of the Edit menu and the two of the pop-up together, so that one
    // comparison shows that both places agree on the text and on whether the entry may be used.
    const auto entries = [this] {
        QStringList texts;
        for (const char* name :
            { "mnu_Edit_Undo", "mnu_Edit_Redo", "mnu_PopupPictures_Undo", "mnu_PopupPictures_Redo" })
            texts << action(name)->text() + (action(name)->isEnabled() ? "" : " (off)");
        return texts;
    };
    EXPECT_EQ(action("mnu_Edit")->text(), "&Edit");
    EXPECT_EQ(entries(), (QStringList { "&Undo (off)", "&Redo (off)", "&Undo (off)", "&Redo (off)" }));
    replaceRowOne();
    const std::string replaced = t->pictureDescription();
    EXPECT_EQ(entries(), (QStringList { "&Undo: Load picture", "&Redo (off)", "&Undo: Load picture", "&Redo (off)" }));

    action("mnu_Edit_Undo")->trigger();
    EXPECT_FALSE(t->replacements.marked(1));
    EXPECT_FALSE(fontOf(1).bold());
    EXPECT_EQ(t->pictureDescription(), kStoredRowOne);
    EXPECT_FALSE(action("mnu_Fullflash_SavePatch")->isEnabled());
    EXPECT_EQ(entries(), (QStringList { "&Undo (off)", "&Redo: Load picture", "&Undo (off)", "&Redo: Load picture" }));
    // Redo is taken from the pop-up after Undo from the Edit menu: both menus must work on the
    // same history.
    action("mnu_PopupPictures_Redo")->trigger();
    EXPECT_TRUE(fontOf(1).bold());
    EXPECT_EQ(t->pictureDescription(), replaced);
    EXPECT_TRUE(action("mnu_Fullflash_SavePatch")->isEnabled());

    action("mnu_PopupPictures_Discard")->trigger();
    EXPECT_FALSE(t->replacements.marked(1));
    // The discard is a step of its own, so Undo now names it instead of the load, and nothing is
    // left to redo.
    EXPECT_EQ(entries(),
        (QStringList { "&Undo: Discard replacement", "&Redo (off)", "&Undo: Discard replacement", "&Redo (off)" }));
    action("mnu_PopupPictures_Undo")->trigger();
    EXPECT_TRUE(t->replacements.marked(1));
    EXPECT_EQ(t->pictureDescription(), replaced);

    const std::filesystem::path picture = t.work() / "drop.gpf2";
    WriteFile(picture, GpfFile(DrawnPicture(10, 6, 3), 0x08, true));
    // The depth menu is answered as a person would with the keyboard: the entry is made the active
    // one, then Return chooses it.
    noteWhatOpens([](QWidget& menu) {
        static_cast<QMenu&>(menu).setActiveAction(menu.findChild<QAction*>("mnu_PopupPictures_Load_8bit"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&menu, &enter);
    });
    window.dropFiles({ QUrl::fromLocalFile(QString::fromStdString(picture.string())) }, middleOf(list(), 0));
    EXPECT_EQ(opened(), "dropDepths");
    EXPECT_TRUE(t->replacements.marked(0));
    EXPECT_EQ(action("mnu_Edit_Undo")->text(), "&Undo: Load picture");
    // Takes back just the drop on row 0. The replacement of row 1 is an older step and must
    // survive, and the program has to show row 0, the one the undone step belonged to.
    action("mnu_Edit_Undo")->trigger();
    EXPECT_FALSE(t->replacements.marked(0));
    EXPECT_TRUE(t->replacements.marked(1));
    EXPECT_EQ(t->selectedRow, 0);
    EXPECT_EQ(t->pictureDescription(), "0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes");

    // After the language changes, the step's name inside Undo and Redo has to be translated too,
    // and not just the word in front of it.
    t->settings.language = "Russian";
    ReadLanguage(*t);
    EXPECT_EQ(action("mnu_Edit")->text(), "&Правка");
    EXPECT_EQ(action("mnu_Edit_Undo")->text(), "О&тменить: Загрузить картинку");
    EXPECT_EQ(action("mnu_Edit_Redo")->text(), "&Повторить: Загрузить картинку");
    EXPECT_TRUE(t.prompter.messages().empty());
}

TEST_F(MainWindowTest, ClosingWithAPendingReplacementAsksToSaveDiscardOrCancel)
{
    // One row for each way the question can end. choice is the button pressed, and patchChosen
    // tells whether the file dialog that Save Patch opens gets a name. Cancelling that dialog
    // counts as cancelling the close, so the replacement is not lost.
    struct Case {
        const char* name;
        int choice; // of Save Patch, Discard, Cancel (-1)
        bool patchChosen;
        bool closed;
    };
    const Case cases[] = {
        { "Cancel", -1, false, false },
        { "Save Patch, cancelled at its dialog", 0, false, false },
        { "Save Patch", 0, true, true },
        { "Discard", 1, false, true },
    };
    t.loadEnglish();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that was cancelled leaves the fullflash open with its replacement. It is closed
        // here with Discard, so that the next case starts from a newly opened file.
        if (t->flash.isOpen()) {
            t.prompter.choiceAnswers = { 1 };
            action("mnu_FileClose")->trigger();
        }
        replaceRowOne();
        const std::filesystem::path patch = t.work() / "pending.vkp";
        // Removed before each case, so that a patch found afterwards was written by this one.
        std::filesystem::remove(patch);
        if (c.patchChosen)
            t.prompter.fileAnswers = { patch.string() };
        t.prompter.choiceAnswers = { c.choice };
        action("mnu_FileClose")->trigger();
        ASSERT_FALSE(t.prompter.questions().empty());
        // The helper cleared the prompts after loading the replacement, so the first question
        // found here is the one the close asked.
        const Prompt asked = t.prompter.questions().front();
        EXPECT_EQ(asked.question, Question::PendingChanges);
        EXPECT_EQ(asked.text, "The replaced pictures and changed PNGs are in no patch yet. Save them as a patch?");
        EXPECT_EQ(asked.title, "&Save Patch|&Discard|&Cancel");
        EXPECT_EQ(std::filesystem::exists(patch), c.patchChosen);
        // A fullflash that stays open keeps its two rows and its picture; a closed one leaves none
        // of them behind. The next checks hold the views to the same answer as the program state.
        EXPECT_EQ(t->flash.isOpen(), !c.closed);
        EXPECT_EQ(list()->model()->rowCount(), c.closed ? 0 : 2);
        // Nothing of a closed file stays on screen.
        EXPECT_EQ(child<PictureArea>("Picture1")->picture().isNull(), c.closed);
        EXPECT_EQ(t->pictureDescription().empty(), c.closed);
    }
    t.prompter.prompts.clear();
    // Opening the same file again must not bring the dropped replacement back, and without one the
    // close must go through without a question.
    ASSERT_EQ(OpenFullflash(*t, flashWithTwoRows()).outcome, Outcome::Completed);
    EXPECT_FALSE(t->replacements.marked(1));
    action("mnu_FileClose")->trigger();
    EXPECT_TRUE(t.prompter.questions().empty());
}

TEST_F(MainWindowTest, WithShowOriginalTickedALoadedReplacementLeavesTheStoredPictureShown)
{
    showRow(1);
    action("mnu_View_ShowOrig")->trigger();
    const std::filesystem::path source = t.work() / "new.gpf2";
    WriteFile(source, GpfFile(DrawnPicture(10, 6, 3), 0x08, true));
    t.prompter.fileAnswers = { source.string() };
    action("mnu_PopupPictures_Load_16bit")->trigger();
    ASSERT_TRUE(t->replacements.marked(1));
    // The load must neither take the tick away nor change what is shown; the mark on the row is
    // the sign that it worked. Taking the tick off further down brings up the 10 x 6 replacement.
    EXPECT_TRUE(action("mnu_View_ShowOrig")->isChecked());
    EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
    EXPECT_EQ(child<PictureArea>("Picture1")->picture().size(), QSize(3, 1));
    action("mnu_View_ShowOrig")->trigger();
    EXPECT_EQ(child<PictureArea>("Picture1")->picture().size(), QSize(10, 6));
}

TEST_F(MainWindowTest, FolderExportsAndSavePatchLeaveTheSelectionAndThePictureAsTheyWere)
{
    t.loadEnglish();
    replaceRowOne();
    // The replacement left row 1 selected. Row 0 is selected instead, so a command that walks over
    // the rows and stops at the last or at the replaced one would be noticed.
    showRow(0);
    const std::string rowZero = t->pictureDescription();
    const std::filesystem::path out = t.work() / "out";
    std::filesystem::create_directories(out);
    t.prompter.folderAnswers = { out.string() };
    action("mnu_PopupPictures_SaveAsBMPs")->trigger();
    // The export did reach row 1, and yet selection, description and picture are still those of
    // row 0.
    EXPECT_TRUE(std::filesystem::exists(out / "0001.bmp"));
    EXPECT_EQ(t->selectedRow, 0);
    EXPECT_EQ(selectedRows(), std::vector { 0 });
    EXPECT_EQ(t->pictureDescription(), rowZero);
    EXPECT_EQ(child<PictureArea>("Picture1")->picture().size(), QSize(2, 2));

    t.prompter.fileAnswers = { (t.work() / "saved.vkp").string() };
    action("mnu_Fullflash_SavePatch")->trigger();
    ASSERT_TRUE(std::filesystem::exists(t.work() / "saved.vkp"));
    EXPECT_EQ(selectedRows(), std::vector { 0 });
    EXPECT_EQ(t->pictureDescription(), rowZero);
}

TEST_F(MainWindowTest, AFolderExportStopsAtCancelKeepingWhatItWroteAndSaysWhere)
{
    t.loadEnglish();
    showRow(1);
    const std::filesystem::path out = t.work() / "out";
    std::filesystem::create_directories(out);
    t.prompter.folderAnswers = { out.string() };
    // One more progress value than there has been so far: the first entry is reported and written,
    // then the cancel is seen before the second.
    t.progress.cancelAfter = t.progress.values.size() + 1; // after the first entry
    action("mnu_PopupPictures_SaveAsBMPs")->trigger();
    EXPECT_TRUE(std::filesystem::exists(out / "0000.bmp"));
    EXPECT_FALSE(std::filesystem::exists(out / "0001.bmp"));
    // Being stopped is no error: the message has the plain notice tone, counts what was done and
    // names the folder, because the files written remain there.
    EXPECT_EQ(t.prompter.messageTexts(),
        std::vector<std::string> {
            "Stopped after 1 of 2 entries; the files written so far stay in\r" + out.string() + "/" });
    EXPECT_EQ(t.prompter.messages().back().tone, MessageTone::Notice);
    EXPECT_EQ(t->selectedRow, 1);
    EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
}

TEST_F(MainWindowTest, TheWindowStaysOpenWhenThePersonCancelsLeavingAReplacement)
{
    replaceRowOne();
    // The answer -1 is Cancel. close() then returns false and the window stays as it is, with the
    // replacement. The second try answers Discard, the button at index 1, and succeeds.
    t.prompter.choiceAnswers = { -1 };
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(t->replacements.marked(1));
    t.prompter.choiceAnswers = { 1 };
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

// The keyboard letter of every entry the edit history added is its own in its
// menu, with the built-in captions and with both shipped language files.
TEST_F(MainWindowTest, TheUndoEntriesLettersAreTheirOwnInTheirMenus)
{
    // Takes the letter behind the first ampersand, in lower case because the keyboard letters do
    // not depend on case. A text without an ampersand, or with one at its very end, gives a null
    // character.
    const auto letterOf = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toLower();
    };
    const auto checkLetters = [&](const char* language) {
        SCOPED_TRACE(language);
        for (const ControlId entry : { ControlId::EditMenu, ControlId::EditUndo, ControlId::EditRedo,
                 ControlId::ListUndo, ControlId::ListRedo }) {
            const QChar letter = letterOf(Text(t->controls.caption(entry)));
            ASSERT_FALSE(letter.isNull()) << SpecOf(entry).name;
            // Compared are the entries under the same parent, since a letter needs to be unique
            // just within the menu that is open. For the Edit menu itself these are the other
            // menus of the bar.
            for (const ControlSpec& other : kControlTable) {
                const bool inMenu = other.kind == ControlKind::Menu || other.kind == ControlKind::Entry
                    || other.kind == ControlKind::Toggle || other.kind == ControlKind::BarEntry;
                if (other.id != entry && other.parent == SpecOf(entry).parent && inMenu) {
                    EXPECT_NE(letterOf(Text(t->controls.caption(other.id))), letter)
                        << SpecOf(entry).name << " and " << other.name;
                }
            }
        }
    };
    checkLetters("built in");
    t.loadEnglish();
    checkLetters("English");
    t->settings.language = "Russian";
    ReadLanguage(*t);
    checkLetters("Russian");
}

TEST_F(MainWindowTest, HoldingSpaceOrShowOriginalShowsTheStoredPictureOfAReplacedRow)
{
    replaceRowOne();
    const std::string replaced = t->pictureDescription();
    struct Step {
        QEvent::Type type;
        bool autoRepeat;
        std::string shows;
    };
    // While a key is held, the system keeps sending pairs of release and press marked as repeats.
    // Neither may bring the replacement back for a moment; the stored picture stays until the
    // release that is no repeat.
    const Step holding[] = { { QEvent::KeyPress, false, kStoredRowOne }, { QEvent::KeyRelease, true, kStoredRowOne },
        { QEvent::KeyPress, true, kStoredRowOne }, { QEvent::KeyRelease, false, replaced } };
    for (QAbstractItemView* view : views()) {
        SCOPED_TRACE(view->objectName().toStdString());
        bringToFront(view);
        for (const Step& step : holding) {
            // Built by hand, because send() has no place for the repeat mark.
            QKeyEvent event(step.type, Qt::Key_Space, Qt::NoModifier, QString(), step.autoRepeat);
            QApplication::sendEvent(view, &event);
            EXPECT_EQ(t->pictureDescription(), step.shows);
        }
        EXPECT_EQ(t->selectedRow, 1);
        // Holding the key is a passing look and must not tick the menu entry, or the stored
        // picture would stay after the release.
        EXPECT_FALSE(action("mnu_View_ShowOrig")->isChecked());
    }
    bringToFront(list());

    action("mnu_View_ShowOrig")->trigger();
    EXPECT_TRUE(action("mnu_View_ShowOrig")->isChecked());
    EXPECT_EQ(t->pictureDescription(), kStoredRowOne);
    // With the entry on, the space bar shows the replacement while held.
    send(list(), QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(t->pictureDescription(), replaced);
    send(list(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(t->pictureDescription(), kStoredRowOne);
    action("mnu_View_ShowOrig")->trigger();
    EXPECT_EQ(t->pictureDescription(), replaced);
    EXPECT_TRUE(t->replacements.marked(1));
}

TEST_F(MainWindowTest, TheFilterHidesRowsAndListWideCommandsStillCoverEveryEntry)
{
    showRow(0);
    auto* filter = child<QLineEdit>("FilterBox");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->placeholderText(), "Filter: number, 32x32, type, replaced");
    struct Case {
        const char* text;
        QStringList shown;
        const char* count;
    };
    // 3x1 is a size and finds row 1. 0 is compared as a number, so it finds entry 0000 and not
    // 0001 as well, though that text contains the digit. 05 is the type both share. replaced finds
    // none yet, and the empty filter shows both rows without a count.
    const Case filters[]
        = { { "3x1", { "0001" }, "1 of 2" }, { "0", { "0000" }, "1 of 2" }, { "05", { "0000", "0001" }, "2 of 2" },
              { "replaced", {}, "No entry matches" }, { "", { "0000", "0001" }, "" } };
    t.loadEnglish();
    for (const Case& c : filters) {
        filter->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(shownNumbers(), c.shown) << c.text;
        // The grid has to follow the filter just as the list does.
        EXPECT_EQ(grid()->model()->rowCount(), c.shown.size()) << c.text;
        EXPECT_EQ(child<QLabel>("FilterCount")->text(), c.count) << c.text;
    }
    filter->setText(QStringLiteral("3x1"));
    const std::filesystem::path out = t.work() / "out";
    std::filesystem::create_directories(out);
    t.prompter.folderAnswers = { out.string() };
    // One row is visible, yet both files are written: the folder export goes by the entries of the
    // fullflash and not by what the filter shows. The filter itself stays in place afterwards.
    action("mnu_PopupPictures_SaveAsBMPs")->trigger();
    EXPECT_TRUE(std::filesystem::exists(out / "0000.bmp"));
    EXPECT_TRUE(std::filesystem::exists(out / "0001.bmp"));
    EXPECT_EQ(shownNumbers(), QStringList { "0001" });
    // The mark is set in the state first, and then the change of the filter's text has the rows
    // looked through again.
    t->replacements.mark(0);
    filter->setText(QStringLiteral("replaced"));
    EXPECT_EQ(shownNumbers(), QStringList { "0000" });
}

TEST_F(MainWindowTest, APictureDroppedOnARowOfTheListOrTheGridReplacesItAtTheDepthPicked)
{
    const std::filesystem::path picture = t.work() / "drop.gpf2";
    WriteFile(picture, GpfFile(DrawnPicture(10, 6, 3), 0x08, true));
    const QList<QUrl> dropped { QUrl::fromLocalFile(QString::fromStdString(picture.string())) };
    // Makes an answer for noteWhatOpens: it checks which entries the depth menu offers, leaving
    // out the separators, and then chooses the one named by its object name.
    const auto pick = [](const char* entry) {
        return [entry](QWidget& menu) {
            QStringList texts;
            for (const QAction* shown : menu.actions())
                if (!shown->isSeparator())
                    texts << shown->text();
            EXPECT_EQ(texts, (QStringList { "&1 bit", "&8 bit", "1&6 bit", "&24 bit", "&Cancel" }));
            static_cast<QMenu&>(menu).setActiveAction(menu.findChild<QAction*>(QString::fromLatin1(entry)));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&menu, &enter);
        };
    };
    for (QAbstractItemView* view : views()) {
        SCOPED_TRACE(view->objectName().toStdString());
        showRow(0);
        bringToFront(view);
        const QPoint rowOne = middleOf(view, 1);

        // Cancelling at the menu leaves the stored picture alone, but the row under the mouse has
        // been selected and shown by then, so a person sees which row the question is about.
        noteWhatOpens(pick("cancel"));
        window.dropFiles(dropped, rowOne);
        EXPECT_EQ(opened(), "dropDepths");
        EXPECT_EQ(t->selectedRow, 1);
        EXPECT_EQ(selectedRows(), std::vector { 1 });
        EXPECT_FALSE(t->replacements.marked(1));
        EXPECT_EQ(t->pictureDescription(), kStoredRowOne);

        t.prompter.questionAnswers = { true };
        noteWhatOpens(pick("mnu_PopupPictures_Load_16bit"));
        window.dropFiles(dropped, rowOne);
        EXPECT_EQ(opened(), "dropDepths");
        EXPECT_TRUE(t->replacements.marked(1));
        EXPECT_FALSE(t->replacements.marked(0));
        EXPECT_TRUE(action("mnu_Fullflash_SavePatch")->isEnabled());
        // The first 38 characters reach up to the byte count, which depends on how well the data
        // compresses and is left out on purpose.
        EXPECT_EQ(t->pictureDescription().substr(0, 38), "0 :: 10 x 6 :: 16bit :: compressed :: ");

        // Puts row 1 back for the round with the other view.
        ASSERT_EQ(DiscardReplacement(*t).outcome, Outcome::Completed);
    }
}

TEST_F(MainWindowTest, DropsThatAreNoOnePictureOnARowOpenTheFiles)
{
    showRow(0);
    const std::filesystem::path picture = t.work() / "drop.gpf2";
    WriteFile(picture, GpfFile(DrawnPicture(10, 6, 3), 0x08, true));
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(picture.string()));
    const QPoint rowOne = middleOf(list(), 1);
    const QPoint picturePoint = child<QWidget>("Picture1")->mapTo(&window, QPoint(5, 5));
    // Two drops that cannot mean a replacement: a picture outside the rows, and two pictures on
    // one row, where it would be unclear which to take.
    const std::pair<QList<QUrl>, QPoint> drops[] = { { { url }, picturePoint }, { { url, url }, rowOne } };
    for (const auto& [urls, at] : drops) {
        // Cleared each time, since both drops lead to the same picture and the second would
        // otherwise pass on what the first had shown.
        t->shown.reset();
        noteWhatOpens();
        window.dropFiles(urls, at);
        // No menu asks for a depth, the row is left alone and the picture is opened for viewing
        // instead. The 15 characters compared hold its size.
        EXPECT_EQ(opened(), "");
        EXPECT_FALSE(t->replacements.marked(1));
        EXPECT_EQ(t->pictureDescription().substr(0, 15), "0 :: 10 x 6 :: ");
    }
}

TEST_F(MainWindowTest, DraggingOverARowHighlightsTheRowADropThereWouldReplace)
{
    const std::filesystem::path picture = t.work() / "drop.gpf2";
    WriteFile(picture, GpfFile(DrawnPicture(10, 6, 3), 0x08, true));
    const QUrl pictureUrl = QUrl::fromLocalFile(QString::fromStdString(picture.string()));
    const QUrl patchUrl = QUrl::fromLocalFile(QString::fromStdString((t.work() / "some.vkp").string()));
    // Packs a highlighted cell into one number, row * 10 + column: 16 is row 1, column 6. The
    // number and the address column are looked at, as for the other marks of a row.
    const auto highlighted = [this] {
        std::vector<int> rows;
        for (int row = 0; row < list()->model()->rowCount(); ++row)
            for (int column : { 0, 6 })
                if (cell(row, column).data(Qt::BackgroundRole).isValid())
                    rows.push_back(row * 10 + column);
        return rows;
    };
    // A drag reaches a window as an enter followed by moves, and Qt delivers moves to a widget
    // that accepted the enter. Both must be accepted even where no row lights up, because files
    // may be dropped there to be opened. The mime data lives until both events are handled.
    const auto dragOver = [this](const QList<QUrl>& urls, const QPoint& at) {
        QMimeData files;
        files.setUrls(urls);
        QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        EXPECT_TRUE(move.isAccepted());
    };
    for (QAbstractItemView* view : views()) {
        SCOPED_TRACE(view->objectName().toStdString());
        showRow(0);
        bringToFront(view);
        const QPoint picturePoint = child<QWidget>("Picture1")->mapTo(&window, QPoint(5, 5));
        // Taken while nothing is dragged, as the state the view has to return to when the drag
        // leaves.
        const QImage before = view->viewport()->grab().toImage();
        struct Case {
            QList<QUrl> urls;
            QPoint at;
            std::vector<int> highlighted; // row * 10 + column
        };
        // The highlight must follow the mouse from row to row, stay away for two pictures or a
        // patch, and go out over the picture area. The last case lights row 1 again, because the
        // drawing checks after the loop need it.
        const Case cases[]
            = { { { pictureUrl }, middleOf(view, 1), { 10, 16 } }, { { pictureUrl }, middleOf(view, 0), { 0, 6 } },
                  { { pictureUrl, pictureUrl }, middleOf(view, 1), {} }, { { patchUrl }, middleOf(view, 1), {} },
                  { { pictureUrl }, picturePoint, {} }, { { pictureUrl }, middleOf(view, 1), { 10, 16 } } };
        for (const Case& c : cases) {
            dragOver(c.urls, c.at);
            EXPECT_EQ(highlighted(), c.highlighted) << c.at.x() << "," << c.at.y();
        }
        // The cell is drawn in the highlight, apart from the selection.
        const QPoint corner = view->visualRect(cell(1)).topLeft() + QPoint(1, 1);
        const QImage during = view->viewport()->grab().toImage();
        // The corner of row 1's cell has to differ from its plain look and also from the
        // selection's colour, or the target of the drop could be taken for the selected row.
        EXPECT_NE(during.pixelColor(corner).name(), before.pixelColor(corner).name());
        EXPECT_NE(during.pixelColor(corner).name(), view->palette().highlight().color().name());
        QDragLeaveEvent leave;
        QApplication::sendEvent(&window, &leave);
        // A drag that leaves without a drop takes the highlight with it, both in the model's data
        // and in what is drawn, and replaces nothing.
        EXPECT_EQ(highlighted(), std::vector<int> {});
        EXPECT_EQ(view->viewport()->grab().toImage().pixelColor(corner).name(), before.pixelColor(corner).name());
        EXPECT_FALSE(t->replacements.marked(1));
    }
    // With installed patches a drop replaces a row of the state they leave.
    const std::filesystem::path patch = t.work() / "tall.vkp";
    const auto entry = [](int width, int height) {
        return BytesToHex(FullflashBuilder::EntryBytes(FlashKind::SGold, { width, height, 0x05, 0, 0x200010 }), false);
    };
    WriteFile(patch, "00100008: " + entry(3, 1) + " " + entry(1, 3) + "\r\n");
    ASSERT_EQ(InstallPatches(*t, { { patch.string() } }).outcome, Outcome::Completed);
    dragOver({ pictureUrl }, middleOf(grid(), 1));
    EXPECT_EQ(highlighted(), (std::vector<int> { 10, 16 }));
}

TEST_F(MainWindowTest, ADroppedPatchOffersToCheckInstallOrExtractIt)
{
    t.loadEnglish();
    showRow(0);
    const std::filesystem::path patch = t.work() / "tall.vkp";
    const auto entry = [](int width, int height) {
        return BytesToHex(FullflashBuilder::EntryBytes(FlashKind::SGold, { width, height, 0x05, 0, 0x200010 }), false);
    };
    const Bytes data(4, 'p');
    // The patch turns entry 1 into 1 x 3 and writes four bytes of data for it. The old bytes there
    // are FF, because the fullflash is erased from 00200010 on. The comment line in front is the
    // heading of a picture.
    WriteFile(patch,
        "; ##### Picture 001 #####\r\n00100008: " + entry(3, 1) + " " + entry(1, 3)
            + "\r\n00200010: " + BytesToHex(Bytes(4, '\xFF'), false) + " " + BytesToHex(data, false) + "\r\n");
    const QList<QUrl> dropped { QUrl::fromLocalFile(QString::fromStdString(patch.string())) };
    // Makes an answer that expects the three entries of the patch menu, all usable while a
    // fullflash is open, and picks one of them by name.
    const auto pick = [](const char* name) {
        return [name](QWidget& menu) {
            QStringList texts;
            for (const QAction* shown : menu.actions())
                if (!shown->isSeparator())
                    texts << shown->text() + (shown->isEnabled() ? "" : " (off)");
            EXPECT_EQ(
                texts, (QStringList { "&Check patches...", "Add to &installed patches", "Extract from &Graph.Patch" }));
            auto& popup = static_cast<QMenu&>(menu);
            popup.setActiveAction(menu.findChild<QAction*>(QString::fromLatin1(name)));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(&menu, &enter);
        };
    };
    const QPoint rowOne = middleOf(list(), 1);

    noteWhatOpens(pick("mnu_PopupPatch_Check"));
    window.dropFiles(dropped, rowOne);
    EXPECT_EQ(opened(), "mnu_PopupPatch");
    ASSERT_EQ(t.prompter.prompts.size(), 1u);
    EXPECT_EQ(t.prompter.prompts[0].kind, Prompt::Kind::Report);
    EXPECT_EQ(t.prompter.prompts[0].title, "Check patches");
    EXPECT_EQ(t.prompter.prompts[0].tone, MessageTone::Notice);
    const std::string verdict = "The patches apply to this fullflash.\r\r";
    // The report gives the verdict first and then the path of the dropped patch. Just this
    // beginning is compared, so the details that follow are free to change.
    EXPECT_EQ(t.prompter.prompts[0].text.substr(0, verdict.size() + patch.string().size() + 1),
        verdict + patch.string() + "\r");
    // Checking is a question and no change: the patch is neither installed nor turned into a
    // replacement.
    EXPECT_FALSE(t->installed.has_value());
    EXPECT_FALSE(t->replacements.marked(1));

    const std::filesystem::path out = t.work() / "out";
    std::filesystem::create_directories(out);
    t.prompter.prompts.clear();
    t.prompter.folderAnswers = { out.string() };
    noteWhatOpens(pick("mnu_PopupPatch_Extract"));
    window.dropFiles(dropped, rowOne);
    EXPECT_EQ(opened(), "mnu_PopupPatch");
    ASSERT_EQ(t.prompter.prompts.size(), 2u);
    EXPECT_EQ(t.prompter.prompts[0].kind, Prompt::Kind::Folder);
    EXPECT_EQ(t.prompter.prompts[1].text, "Done successfully");
    // The extraction's own tests check what it writes; here, that it read the dropped patch.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);
    // The file begins with the 16 letters that mark its format, which is proof enough here that a
    // picture was written.
    EXPECT_EQ(ReadFile(out / "0001.gpf").substr(0, 16), "GraphicPatchFile");

    t.prompter.prompts.clear();
    noteWhatOpens(pick("mnu_PopupPatch_Install"));
    window.dropFiles(dropped, rowOne);
    EXPECT_EQ(opened(), "mnu_PopupPatch");
    // The same patch that was checked and extracted before goes in now, and the height of row 1
    // turns to 3.
    EXPECT_EQ(window.windowTitle(), "two.bin[*] + 1 patches \u2014 Pictavo v1.3");
    EXPECT_EQ(cell(1, 3).data().toString(), "3");

    // Without a fullflash only the extraction is offered.
    action("mnu_FileClose")->trigger();
    ASSERT_FALSE(t->flash.isOpen());
    // Checking and installing need a fullflash to compare the patch with, so both are off once it
    // is closed. The extraction works from the patch alone.
    noteWhatOpens([](QWidget& menu) {
        QStringList off;
        for (const QAction* shown : menu.actions())
            if (!shown->isSeparator() && !shown->isEnabled())
                off << shown->objectName();
        EXPECT_EQ(off, (QStringList { "mnu_PopupPatch_Check", "mnu_PopupPatch_Install" }));
    });
    window.dropFiles(dropped, QPoint(5, 5));
    EXPECT_EQ(opened(), "mnu_PopupPatch");
}

TEST_F(MainWindowTest, TheThumbnailGridDecodesWhatItShowsAndSharesTheListsRowsAndSelection)
{
    FullflashBuilder builder(FlashKind::SGold);
    // The third entry has a type the decoder does not handle, to show what the grid does with a
    // row it cannot draw.
    builder.entry({ 2, 2, 0x05, 0, 0x200000 }).entry({ 3, 1, 0x05, 0, 0x200010 }).entry({ 4, 4, 0x33, 0, 0x200020 });
    builder.bytesAt(0x200000, Bytes(16, '\x01'));
    ASSERT_EQ(OpenFullflash(*t, builder.write(t.work() / "three.bin").string()).outcome, Outcome::Completed);
    showRow(0);
    auto* tabs = child<QTabWidget>("TabStrip1");
    EXPECT_EQ(tabs->tabText(1), "Thumbnails");
    ASSERT_NE(grid(), nullptr);
    // List and grid share the model and the selection, which is why one row number serves for both
    // throughout these tests.
    EXPECT_EQ(grid()->model(), list()->model());
    EXPECT_EQ(grid()->selectionModel(), list()->selectionModel());
    const auto thumbnail = [this](int row) { return cell(row).data(PictureListModel::ThumbnailRole); };
    EXPECT_FALSE(thumbnail(0).isValid()); // nothing decoded while the tab is hidden
    t->selectedRow = 1;
    ASSERT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    window.refresh();
    EXPECT_EQ(grid()->currentIndex().row(), 1); // kept while hidden, so the focus coming in keeps it
    t->selectedRow = 0;
    ASSERT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    window.refresh();
    // The focus goes to the list first, so that it really comes into the grid later. An item view
    // that gets the focus without a current index picks the first cell by itself, and the
    // selection must not change that way.
    list()->setFocus();
    tabs->setCurrentIndex(1);
    grid()->setFocus();
    EXPECT_EQ(t->selectedRow, 0);
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(thumbnail(0).value<QImage>().size(), QSize(4, 4)); // 2 x 2 at X2, no larger
    EXPECT_EQ(thumbnail(1).value<QImage>().size(), QSize(6, 2));
    ASSERT_TRUE(thumbnail(2).isValid());
    // The valid but null image says that decoding was tried and failed. An invalid value would
    // mean it is still to be done and would be asked for again.
    EXPECT_TRUE(thumbnail(2).value<QImage>().isNull()); // type 33 does not decode: an empty frame
    EXPECT_EQ(t->pictureDescription(), "0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes");
    EXPECT_EQ(grid()->model()->index(1, 0).data().toString(), "0001");

    const QPoint middle = grid()->visualRect(cell(1)).center();
    // A click takes both events, the release with no button held any more.
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent click(type, QPointF(middle), QPointF(grid()->viewport()->mapToGlobal(middle)), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid()->viewport(), &click);
    }
    EXPECT_EQ(t->selectedRow, 1);
    EXPECT_EQ(t->pictureDescription(), kStoredRowOne);
    EXPECT_EQ(selectedRows(), std::vector { 1 });

    // A replacement loaded is drawn anew.
    const std::filesystem::path source = t.work() / "new.gpf2";
    WriteFile(source, GpfFile(DrawnPicture(10, 6, 3), 0x08, true));
    t.prompter.fileAnswers = { source.string() };
    action("mnu_PopupPictures_Load_16bit")->trigger();
    ASSERT_TRUE(t->replacements.marked(1));
    EXPECT_TRUE(fontOf(1).bold());
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    // The old thumbnail of 6 x 2 has to go when the row gets a new picture: 10 x 6 doubled makes
    // 20 x 12.
    EXPECT_EQ(thumbnail(1).value<QImage>().size(), QSize(20, 12));
    EXPECT_EQ(selectedRows(), std::vector { 1 });

    // The other direction: a row chosen in the program state has to become the grid's current one
    // as well.
    t->selectedRow = 0;
    window.refresh();
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    EXPECT_EQ(selectedRows(), std::vector { 0 });
    child<QLineEdit>("FilterBox")->setText(QStringLiteral("3x1"));
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    EXPECT_EQ(grid()->model()->index(0, 0).data().toString(), "0001");
}

TEST_F(MainWindowTest, ListAndGridCellsShowTheRowsDescriptionAsTheirTooltip)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 2, 2, 0x05, 0, 0x200000 }).entry({ 3, 1, 0x05, 0, 0x200010 }).entry({ 4, 4, 0x33, 0, 0x200020 });
    builder.bytesAt(0x200000, Bytes(16, '\x01'));
    ASSERT_EQ(OpenFullflash(*t, builder.write(t.work() / "three.bin").string()).outcome, Outcome::Completed);
    replaceRowOne();
    // Row 1 carries the description of its replacement and not of the stored picture. Row 2 cannot
    // be decoded, so its text ends without a count of bytes.
    const std::pair<int, std::string> tips[] = { { 0, "0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
        { 1, t->pictureDescription() }, { 2, "0002 :: 4 x 4 :: 0bit :: uncompressed" } };
    for (const auto& [row, tip] : tips)
        for (int column : { 0, 6 })
            EXPECT_EQ(cell(row, column).data(Qt::ToolTipRole).toString().toStdString(), tip) << row << " " << column;
    EXPECT_EQ(tips[1].second.substr(0, 24), "0 :: 10 x 6 :: 16bit :: ");
    // Working out a tooltip leaves what the picture area shows as it was.
    EXPECT_EQ(t->pictureDescription(), tips[1].second);
    // The tooltips of the other rows were worked out above; the picture held by the state must
    // still be row 1's replacement, 10 wide.
    EXPECT_EQ(t->picture.width, 10);

    bringToFront(grid());
    const QPoint middle = grid()->visualRect(cell(0)).center();
    // The event is sent directly, which spares the test the delay before a tooltip appears. The
    // tooltip's text belongs to the whole application, so it is hidden at the end and does not
    // reach into later tests.
    QHelpEvent hover(QEvent::ToolTip, middle, grid()->viewport()->mapToGlobal(middle));
    QApplication::sendEvent(grid()->viewport(), &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), tips[0].second);
    QToolTip::hideText();
}

// Row 1 of the flash of two rows turns from 3 x 1 into 1 x 3; its frame is
// drawn in the list's colour of installed changes, row 0's in the palette's.
TEST_F(MainWindowTest, TheGridMarksRowsInstalledPatchesChangeAsTheListDoes)
{
    showRow(0);
    const std::filesystem::path patch = t.work() / "tall.vkp";
    const auto entry = [](int width, int height) {
        return BytesToHex(FullflashBuilder::EntryBytes(FlashKind::SGold, { width, height, 0x05, 0, 0x200010 }), false);
    };
    WriteFile(patch, "00100008: " + entry(3, 1) + " " + entry(1, 3) + "\r\n");
    ASSERT_EQ(InstallPatches(*t, { { patch.string() } }).outcome, Outcome::Completed);
    ASSERT_TRUE(ChangedByInstalledPatches(*t, 1));
    // No row is selected while the grid is drawn, so that the selection's colour does not mix with
    // the frames.
    t->selectedRow = -1;
    window.refresh();
    bringToFront(grid());
    const QImage drawn = grid()->viewport()->grab().toImage();
    // Works out a pixel on the left edge of a cell's frame. The frame is 4 wider than the
    // thumbnail, centred across the cell and 2 below its top. With a side of 64 in a cell 78 wide
    // it is 68 wide, so the pixel is 5 to the right and 2 + 34 = 36 down.
    const auto frameEdge = [this, &drawn](int row) {
        const QRect rect = grid()->visualRect(cell(row));
        const int frameSide = grid()->thumbnailSide() + 4;
        return drawn.pixelColor(rect.left() + (rect.width() - frameSide) / 2, rect.top() + 2 + frameSide / 2).name();
    };
    // This is the colour 1E6FD9 that the list uses for rows changed by installed patches.
    EXPECT_EQ(frameEdge(1), "#1e6fd9");
    EXPECT_EQ(frameEdge(0), grid()->palette().mid().color().name());
}

TEST_F(MainWindowTest, CtrlWheelOnTheGridSizesItsCellsAndDecodesTheThumbnailsAnew)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 100, 50, 0x05, 0, 0x200000 }).entry({ 3, 1, 0x05, 0, 0x200010 });
    builder.bytesAt(0x200000, Bytes(5000, '\x01'));
    ASSERT_EQ(OpenFullflash(*t, builder.write(t.work() / "wide.bin").string()).outcome, Outcome::Completed);
    showRow(1);
    bringToFront(grid());
    const auto thumbnail = [this] { return cell(0).data(PictureListModel::ThumbnailRole).value<QImage>().size(); };
    // 100 x 50 is larger than the cell, so it is scaled down until its longer side is 64; the
    // shorter becomes 32 and the shape is kept.
    EXPECT_EQ(thumbnail(), QSize(64, 32));
    EXPECT_EQ(grid()->gridSize(), QSize(78, 92));
    struct Turn {
        int delta;
        Qt::KeyboardModifiers modifiers;
        int side;
        QSize thumbnail;
    };
    // The sides go through 32, 48, 64, 96, 128 and 160. From 64 the turns climb to 160, where one
    // more changes nothing, and then descend to 32, where the same holds. The turn without Ctrl
    // scrolls and leaves the size alone. The thumbnail is half as high as wide at each step.
    const Turn turns[] = { { 120, Qt::ControlModifier, 96, { 96, 48 } }, { -120, Qt::NoModifier, 96, { 96, 48 } },
        { 120, Qt::ControlModifier, 128, { 128, 64 } }, { 120, Qt::ControlModifier, 160, { 160, 80 } },
        { 120, Qt::ControlModifier, 160, { 160, 80 } }, { -120, Qt::ControlModifier, 128, { 128, 64 } },
        { -120, Qt::ControlModifier, 96, { 96, 48 } }, { -120, Qt::ControlModifier, 64, { 64, 32 } },
        { -120, Qt::ControlModifier, 48, { 48, 24 } }, { -120, Qt::ControlModifier, 32, { 32, 16 } },
        { -120, Qt::ControlModifier, 32, { 32, 16 } } };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(std::to_string(turn.side) + " " + std::to_string(turn.delta));
        const QPoint at = grid()->visualRect(cell(0)).center();
        QWheelEvent wheel(QPointF(at), QPointF(grid()->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, turn.delta),
            Qt::NoButton, turn.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid()->viewport(), &wheel);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        EXPECT_EQ(grid()->thumbnailSide(), turn.side);
        // The cell adds a fixed margin to the thumbnail: 14 across and 28 down, so a side of 96
        // gives 110 x 124.
        EXPECT_EQ(grid()->gridSize(), QSize(turn.side + 14, turn.side + 28));
        EXPECT_EQ(thumbnail(), turn.thumbnail);
        // Ctrl and the wheel also zoom the large picture when the mouse is over it; over the grid
        // that zoom must stay as it was.
        EXPECT_EQ(t->magnify, 1);
    }
    EXPECT_EQ(selectedRows(), std::vector { 1 });
    EXPECT_EQ(t->selectedRow, 1);
}

TEST_F(MainWindowTest, TheThumbnailsTabShowsTheSelectedCellTheFirstTimeItOpensOnALongList)
{
    FullflashBuilder builder(FlashKind::SGold);
    // All entries point to the same data, since the test needs many rows and not many pictures.
    // Row 900 lies far below what the grid shows at first.
    for (int entry = 0; entry < 1000; ++entry)
        builder.entry({ 2, 2, 0x05, 0, 0x200000 });
    builder.bytesAt(0x200000, Bytes(16, '\x01'));
    ASSERT_EQ(OpenFullflash(*t, builder.write(t.work() / "long.bin").string()).outcome, Outcome::Completed);
    showRow(900);
    child<QTabWidget>("TabStrip1")->setCurrentIndex(1);
    // The grid lays out a part at a time, one part per pass.
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    ASSERT_EQ(grid()->currentIndex().row(), 900);
    const QRect selected = grid()->visualRect(grid()->currentIndex());
    // It is not enough that the row is current: its cell has to lie wholly inside the visible
    // part.
    EXPECT_TRUE(grid()->viewport()->rect().contains(selected)) << selected.y();
}

TEST_F(MainWindowTest, RightClickBelowTheRowsKeepsTheSelectionAndStillOpensThePopup)
{
    showRow(1);
    // Two points above the lower edge of the list, where its two rows do not reach; the assertion
    // makes sure of that before the click is trusted to hit nothing.
    const QPoint below(5, list()->viewport()->height() - 2);
    ASSERT_FALSE(list()->indexAt(below).isValid());
    noteWhatOpens();
    rightClick(list(), below);
    EXPECT_EQ(opened(), "mnu_PopupPictures");
    EXPECT_EQ(t->selectedRow, 1);
}

TEST_F(MainWindowTest, ShiftF10AndTheMenuKeyOpenThePopupOfWhatHasTheFocus)
{
    struct Case {
        const char* target;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* popup;
    };
    // List and grid open the menu of the rows, the picture its own. F10 without Shift stands for
    // the ordinary key and must open neither.
    const Case cases[] = {
        { "ListView1", Qt::Key_F10, Qt::ShiftModifier, "mnu_PopupPictures" },
        { "ListView1", Qt::Key_Menu, Qt::NoModifier, "mnu_PopupPictures" },
        { "Picture1", Qt::Key_F10, Qt::ShiftModifier, "mnu_PopupPic" },
        { "Picture1", Qt::Key_Menu, Qt::NoModifier, "mnu_PopupPic" },
        { "ListView1", Qt::Key_F10, Qt::NoModifier, "" },
        { "Thumbnails", Qt::Key_F10, Qt::ShiftModifier, "mnu_PopupPictures" },
        { "Thumbnails", Qt::Key_Menu, Qt::NoModifier, "mnu_PopupPictures" },
    };
    showRow(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.key));
        noteWhatOpens();
        send(child<QWidget>(c.target), QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(opened(), c.popup);
        EXPECT_EQ(t->selectedRow, 1);
        EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
    }
}

// No fullflash is open and no picture shown, so the menu key has nothing to offer a menu for.
TEST_F(MainWindowTest, PopupKeysOpenNothingWithoutRowsOrPicture)
{
    window.show();
    for (const char* target : { "ListView1", "Picture1" }) {
        noteWhatOpens();
        send(child<QWidget>(target), QEvent::KeyPress, Qt::Key_Menu);
        EXPECT_EQ(opened(), "") << target;
    }
}

TEST_F(MainWindowTest, KeyReleasesWhosePressWentElsewhereAndModifierKeysRedrawNothing)
{
    struct Step {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In each case the list sees a release that does not end a plain key press of its own. In the
    // second, the press of 1 went to the shortcut, so just its release arrives between those of
    // Ctrl.
    const Case cases[] = {
        { "an Enter pressed in a dialog", { { QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier } } },
        { "Ctrl+1, whose press the shortcut took",
            { { QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier },
                { QEvent::KeyRelease, Qt::Key_1, Qt::ControlModifier },
                { QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier } } },
        { "Shift alone",
            { { QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier },
                { QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier } } },
    };
    showRow(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shows something that belongs to no row, 7 x 9 at 24 bit. If one of the steps made the
        // program show the selected row again, this description would be gone.
        t->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
        for (const Step& step : c.steps)
            send(list(), step.type, step.key, step.modifiers);
        EXPECT_EQ(t->pictureDescription(), "7 x 9 :: 24bit");
    }
    // The counterpart: a press and a release of the same ordinary key in the list do show the
    // selected row, so the cases above did not pass merely because nothing reacts.
    send(list(), QEvent::KeyPress, Qt::Key_F5);
    send(list(), QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
}

TEST_F(MainWindowTest, AKeyShowsNothingWhileNoRowIsSelected)
{
    window.openDroppedFiles({ QUrl::fromLocalFile(QString::fromStdString(flashWithTwoRows())) });
    // NoUpdate makes the cell current without selecting it, the state a list can be in right after
    // a file is opened. A key must not take the current cell for a selected one.
    list()->selectionModel()->setCurrentIndex(list()->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    ASSERT_FALSE(list()->selectionModel()->hasSelection());
    send(list(), QEvent::KeyPress, Qt::Key_F5);
    send(list(), QEvent::KeyRelease, Qt::Key_F5);
    EXPECT_EQ(t->selectedRow, -1);
    EXPECT_EQ(t->pictureDescription(), "");
}

TEST_F(MainWindowTest, RememberedChannelsNarrowOnlyTheChannelsDialogsOwnSave)
{
    t->paths.configFile = t.root / "Pictavo.ini";
    WriteFile(*t->paths.configFile, "Language=English\r\n");
    EXPECT_EQ(OpenFullflash(*t,
                  [this] {
                      FullflashBuilder builder(FlashKind::SGold);
                      builder.entry({ 2, 2, 0x05, 0, 0x200000 });
                      // Bytes of FF in each pixel, so that leaving out a channel changes the saved
                      // file and the comparisons below can tell the difference.
                      builder.bytesAt(0x200000, Bytes(4, '\xFF'));
                      return builder.write(t.work() / "white.bin").string();
                  }())
                  .outcome,
        Outcome::Completed);
    showRow(0);
    const std::string channels = (t.work() / "channels.bmp").string();
    t.prompter.fileAnswers = { channels };
    // Two boxes are clicked and Command1 saves. The file must then hold the first channel alone,
    // and the choice goes into the configuration file.
    noteWhatOpens([](QWidget& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("Check1"))->click();
        dialog.findChild<QCheckBox*>(QStringLiteral("Check5"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    action("mnu_PopupPic_SaveChannels")->trigger();
    EXPECT_EQ(opened(), "Form3");
    EXPECT_EQ(ReadFile(channels), BmpFileBytes(t->picture, true, ChannelFlags { true, false, false, false }));
    EXPECT_NE(ReadFile(*t->paths.configFile).find("ChanR=true\r\n"), std::string::npos);

    // Settings > OK reads the configuration again, as the next start would.
    noteWhatOpens([](QWidget& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->click(); });
    action("mnu_Settings")->trigger();
    EXPECT_EQ(opened(), "Form2");
    const std::string whole = (t.work() / "whole.bmp").string();
    t.prompter.fileAnswers = { whole };
    action("mnu_PopupPictures_SaveAsBMP")->trigger();
    // The channels chosen before are in the configuration that was just read again, yet an
    // ordinary save writes the picture with none left out.
    EXPECT_EQ(ReadFile(whole), BmpFileBytes(t->picture, t->picture.alpha, ChannelFlags {}));
    // Guards the check before it: if both ways of saving gave the same bytes for this picture,
    // their agreement would prove nothing.
    EXPECT_NE(ReadFile(whole), BmpFileBytes(t->picture, t->picture.alpha, ChannelFlags { true, false, false, false }));
}

TEST_F(MainWindowTest, StandardShortcutsReachTheirEntries)
{
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        { "mnu_FileOpen", QKeySequence(Qt::CTRL | Qt::Key_O) },
        { "mnu_FileClose", QKeySequence(Qt::CTRL | Qt::Key_W) },
        { "mnu_FileExit", QKeySequence(Qt::CTRL | Qt::Key_Q) },
        { "mnu_Fullflash_SavePatch", QKeySequence(Qt::CTRL | Qt::Key_S) },
        { "mnu_Edit_Undo", QKeySequence(Qt::CTRL | Qt::Key_Z) },
        { "mnu_Edit_Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) },
        { "mnu_Help_ReadMe", QKeySequence(Qt::Key_F1) },
        { "mnu_View_X1", QKeySequence(Qt::CTRL | Qt::Key_1) },
        { "mnu_View_X4", QKeySequence(Qt::CTRL | Qt::Key_4) },
        { "zoomIn", QKeySequence(Qt::CTRL | Qt::Key_Plus) },
        { "zoomOut", QKeySequence(Qt::CTRL | Qt::Key_Minus) },
    };
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(action(name)->shortcut(), keys) << name;
    // On many keyboards plus is reached with Shift on the key of the equals sign, so that key has
    // to work without Shift too.
    EXPECT_TRUE(action("zoomIn")->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Equal)));
    // These entries repeat commands of the main menus. Qt treats a shortcut held by two active
    // actions as ambiguous and runs neither, so the pop-up's copies must have none.
    for (const char* entry : { "mnu_PopupPictures_SavePatch", "mnu_PopupPictures_Undo", "mnu_PopupPictures_Redo" })
        EXPECT_EQ(action(entry)->shortcut(), QKeySequence()) << entry;
    // Twice in from X1 gives X3, and the View menu's tick follows; once out gives X2.
    action("zoomIn")->trigger();
    action("zoomIn")->trigger();
    EXPECT_EQ(t->magnify, 3);
    EXPECT_TRUE(action("mnu_View_X3")->isChecked());
    action("zoomOut")->trigger();
    EXPECT_EQ(t->magnify, 2);
}

TEST_F(MainWindowTest, MenusShowTheirKeyboardLettersInBothShippedLanguages)
{
    t.loadEnglish();
    t->notify(Change::Controls);
    EXPECT_EQ(action("mnu_File")->text(), "&File");
    EXPECT_EQ(action("mnu_PopupPic_SaveAsGPF")->text(), "Save as &GPF");
    EXPECT_EQ(action("mnu_Tools_CheckPatch")->text(), "&Check patches...");
    EXPECT_EQ(action("mnu_Fullflash_Installed")->text(), "&Installed patches...");
    t->settings.language = "Russian";
    // Reading the language again while the window is open must change the texts of its menus at
    // once; no new window is made.
    ReadLanguage(*t);
    EXPECT_EQ(action("mnu_File")->text(), "&Файл");
    EXPECT_EQ(action("mnu_FullFlash")->text(), "Ф&улфлеш");
    EXPECT_EQ(action("mnu_Tools_CheckPatch")->text(), "&Проверить патчи...");
    EXPECT_EQ(action("mnu_Fullflash_Installed")->text(), "&Установленные патчи...");
}

TEST_F(MainWindowTest, TheLanguageFilesLocaleTranslatesQtsOwnDialogs)
{
    // Looks up the text in the context Qt uses for its standard buttons. Back in English, the
    // lookup gives the source text, so the Russian translation must have been taken out again.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    t->settings.language = "Russian";
    ReadLanguage(*t);
    EXPECT_EQ(cancel(), "Отмена");
    t->settings.language = "English";
    ReadLanguage(*t);
    EXPECT_EQ(cancel(), "Cancel");
}

TEST_F(MainWindowTest, EachCommandStartsWithAnEmptyStatusLine)
{
    // Stands for a message left by an earlier command; the next command has to clear it even when
    // it has nothing to say itself.
    window.statusBar()->showMessage(QStringLiteral("deflate compression method"));
    action("mnu_View_X2")->trigger();
    EXPECT_EQ(window.statusBar()->currentMessage(), "");
}

TEST_F(MainWindowTest, EnterInTheSettingsDialogPressesOk)
{
    t->paths.configFile = t.root / "Pictavo.ini";
    WriteFile(*t->paths.configFile, "Language=English\r\n");
    // Prepares the program state for the dialog and comes before the dialog is built, as the
    // dialog takes its contents from that state.
    OpenSettingsDialog(*t);
    SettingsDialog dialog(*t, &window);
    dialog.show();
    // A push button in a QDialog is an auto default one unless told otherwise, and could then take
    // the Enter key in place of OK. The two browse buttons must therefore have it switched off.
    for (const char* browse : { "Command1", "Command5" })
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QString::fromLatin1(browse))->autoDefault()) << browse;
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->isDefault());
    // The key is sent to a text field, where a person would press it after typing. The dialog must
    // end as accepted, and the settings must be in the file.
    send(dialog.findChild<QLineEdit*>(QStringLiteral("Text1")), QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(t.prompter.prompts.empty());
    EXPECT_NE(ReadFile(*t->paths.configFile).find("ZeroFilename=true\r\n"), std::string::npos);
}

// What a command did first: the dialog or pop-up it opened, else its first
// prompt, else the state it changed.
// The View menu's channel marks when they differ from the built-in ones.
std::string ChannelMarks(const Program& program)
{
    // One digit for red, green, blue and alpha, 1 when ticked. The usual 1110 gives an empty text,
    // so the expected effects mention the channels just where a command changed them: red switched
    // off reads 0110.
    std::string marks;
    for (const ControlId channel :
        { ControlId::ViewRed, ControlId::ViewGreen, ControlId::ViewBlue, ControlId::ViewAlpha })
        marks += program.controls.checked(channel) ? '1' : '0';
    return marks == "1110" ? std::string() : ", channels " + marks;
}

std::string FirstEffect(const QString& opened, const ScriptedPrompter& prompter, const Program& program, bool visible)
{
    // The order matters. A window that opened outranks the prompts, and these outrank the state,
    // so the state is described only if the command neither opened nor asked anything. Such a text
    // may read "2 rows, zoom 2, ..." with the description of the shown picture at its end.
    if (!opened.isEmpty())
        return "window " + opened.toStdString();
    if (prompter.prompts.empty())
        return std::to_string(program.rows.size()) + " rows" + (visible ? "" : ", hidden") + ", zoom "
            + std::to_string(program.magnify) + ChannelMarks(program)
            + (program.controls.checked(ControlId::ViewFit) ? ", fitted" : "") + ", " + program.pictureDescription();
    const Prompt& first = prompter.prompts.front();
    switch (first.kind) {
    case Prompt::Kind::OpenFile:
        return "open " + first.request.title + " | " + first.request.filters.at(0).text;
    case Prompt::Kind::SaveFile:
        return "save " + first.request.title + " | " + first.request.defaultName;
    case Prompt::Kind::Folder:
        return "folder " + first.title;
    case Prompt::Kind::Message:
        // Takes the first line only. When there is no carriage return, find gives npos and substr
        // keeps the whole text. Reports are cut in the same way below, but at a newline.
        return "message " + first.title + " | " + first.text.substr(0, first.text.find('\r'));
    case Prompt::Kind::Report:
        return "report " + first.title + " | " + first.text.substr(0, first.text.find('\n'));
    case Prompt::Kind::Question:
        return "question " + first.text;
    // These two kinds are not expected as a first effect. They end in "other", which matches none
    // of the expected texts and so makes the case fail.
    case Prompt::Kind::Menu:
    case Prompt::Kind::Status:
        break;
    }
    return "other";
}

// Pairs the object name of an action with the text FirstEffect has to give after it was triggered.
struct Wiring {
    const char* action;
    const char* effect;
};

class MainWindowWiringTest : public MainWindowTest, public ::testing::WithParamInterface<Wiring> { };

// Runs once for each pair of kWirings. The state is the same each time: row 0 shown, three recent
// files and no prompts, so the effect found belongs to the action of that case.
TEST_P(MainWindowWiringTest, EachEntryRunsItsCommand)
{
    t.loadEnglish();
    showRow(0);
    FullflashBuilder recent(FlashKind::SGold);
    // The recent fullflash has one row instead of two, so "1 rows" shows that the entry really
    // opened it.
    recent.entry({ 1, 1, 0x05, 0, 0x200000 });
    const std::string recentPath = recent.write(t.work() / "recent.bin").string();
    for (int index = 1; index <= 3; ++index) {
        t->settings.recentFiles.set(index, recentPath);
    }
    // No row is marked as replaced here, so that closing in the cases for Close and Exit goes
    // through without the question about pending changes.
    t->replacements.noteFolderLoaded();
    window.refresh();
    t.prompter.prompts.clear();
    noteWhatOpens();
    action(GetParam().action)->trigger();
    EXPECT_EQ(FirstEffect(opened(), t.prompter, *t, window.isVisible()), GetParam().effect);
}

// Where the expected text is just the state before the command, as for Discard, Undo, Redo and the
// saving of differences, there is nothing for the entry to work on. A text with another row count,
// zoom or set of channels shows what the command changed.
const Wiring kWirings[] = { Wiring { "mnu_FileOpen", "open Select File to open | FullFlash files (*.bin)" },
    Wiring { "mnu_FileClose", "0 rows, zoom 1, " },
    Wiring { "mnu_FileExit", "2 rows, hidden, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_File_MRU(1)", "1 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_File_MRU(2)", "1 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_File_MRU(3)", "1 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_R", "2 rows, zoom 1, channels 0110, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_G", "2 rows, zoom 1, channels 1010, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_B", "2 rows, zoom 1, channels 1100, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_Alpha", "2 rows, zoom 1, channels 0001, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_X1", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_X2", "2 rows, zoom 2, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_X3", "2 rows, zoom 3, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_X4", "2 rows, zoom 4, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_Fit", "2 rows, zoom 1, fitted, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_Tools_ExtractFgrP", "open Select File to open | ViKlay Patch File (*.vkp)" },
    Wiring { "mnu_Tools_ExtractFGPN", "open Select File to open | Graphic Patch N (*.gpn)" },
    Wiring { "mnu_Tools_FindGIF", "open Select File to open | FullFlash files (*.bin)" },
    Wiring { "mnu_Tools_FindPNG", "open Select File to open | FullFlash files (*.bin)" },
    Wiring { "mnu_Tools_FindXML", "open Select File to open | FullFlash files (*.bin)" },
    Wiring { "mnu_Fullflash_Change_PNG", "open Select File to open | Portable Network Graphic files (*.png)" },
    Wiring { "mnu_Fullflash_BuckUpPIT", "folder Select folder to save" },
    Wiring { "mnu_Fullflash_RebuildPIT", "folder Select folder to open" },
    Wiring { "mnu_Fullflash_SavePatch", "save Select File to save | GP_" },
    Wiring { "mnu_Tools_CheckPatch", "open Select File to open | ViKlay Patch File (*.vkp)" },
    Wiring { "mnu_Fullflash_Installed", "window FormInst" },
    Wiring { "mnu_Fullflash_Compare", "open Select File to open | FullFlash files (*.bin)" },
    Wiring { "mnu_Fullflash_SaveDiff", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_Settings", "window Form2" },
    Wiring { "mnu_Help_ReadMe", "report ReadMe | Pictavo 1.3 - pictures in Siemens S-Gold and New-SGold fullflashes" },
    Wiring { "mnu_Help_About", "message About | Pictavo 1.3.0" },
    Wiring { "mnu_PopupPictures_Load_1bit",
        "open Select File to open | Graphic files (*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png)" },
    Wiring { "mnu_PopupPictures_Load_8bit",
        "open Select File to open | Graphic files (*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png)" },
    Wiring { "mnu_PopupPictures_Load_16bit",
        "open Select File to open | Graphic files (*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png)" },
    Wiring { "mnu_PopupPictures_Load_24bit",
        "open Select File to open | Graphic files (*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png)" },
    Wiring { "mnu_PopupPictures_Loads_1bit", "folder Select folder to open" },
    Wiring { "mnu_PopupPictures_Loads_8bit", "folder Select folder to open" },
    Wiring { "mnu_PopupPictures_Loads_16bit", "folder Select folder to open" },
    Wiring { "mnu_PopupPictures_Loads_24bit", "folder Select folder to open" },
    Wiring { "mnu_PopupPictures_SaveAsGPF", "question Save as GPF2?" },
    Wiring { "mnu_PopupPictures_SaveAsGPFs", "folder Select folder to save" },
    Wiring { "mnu_PopupPictures_SaveAsBMP", "save Select File to save | 0000" },
    Wiring { "mnu_PopupPictures_SaveAsBMPs", "folder Select folder to save" },
    Wiring { "mnu_PopupPictures_SaveAsPNG", "save Select File to save | 0000" },
    Wiring { "mnu_PopupPictures_SavePatch", "save Select File to save | GP_" },
    Wiring { "mnu_PopupPictures_Discard", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_Edit_Undo", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_Edit_Redo", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_PopupPictures_Undo", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_PopupPictures_Redo", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_View_ShowOrig", "2 rows, zoom 1, 0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes" },
    Wiring { "mnu_PopupPic_SaveAsBMP", "question Save all channels (with alpha)?" },
    Wiring { "mnu_PopupPic_SaveAsPNG", "question Save all channels (with alpha)?" },
    Wiring { "mnu_PopupPic_SaveAsGPF_1bit", "question Save as GPF2?" },
    Wiring { "mnu_PopupPic_SaveAsGPF_8bit", "question Save as GPF2?" },
    Wiring { "mnu_PopupPic_SaveAsGPF_16bit", "question Save as GPF2?" },
    Wiring { "mnu_PopupPic_SaveAsGPF_24bit", "question Save as GPF2?" },
    Wiring { "mnu_PopupPic_SaveChannels", "window Form3" }, Wiring { "mnu_PopupPic_LoadChannels", "window Form3" },
    Wiring { "mnu_PopupPatch_Check", "open Select File to open | ViKlay Patch File (*.vkp)" },
    Wiring { "mnu_PopupPatch_Install", "window FormInst" },
    Wiring { "mnu_PopupPatch_Extract", "open Select File to open | ViKlay Patch File (*.vkp)" } };

// Every entry of the control table that a person can choose has its case.
TEST(MainWindowWiring, EveryEntryOfTheControlTableHasItsCase)
{
    // Holds the table of cases against the control table: an entry that can be chosen must be
    // there, and a menu or a box must not. The last check compares the set's size with the
    // array's, so an action listed twice is found as well.
    std::set<std::string> wired;
    for (const Wiring& wiring : kWirings)
        wired.insert(wiring.action);
    for (const ControlSpec& spec : kControlTable) {
        const bool chosen
            = spec.kind == ControlKind::Entry || spec.kind == ControlKind::Toggle || spec.kind == ControlKind::BarEntry;
        EXPECT_EQ(wired.count(spec.name), chosen ? 1u : 0u) << spec.name;
    }
    EXPECT_EQ(wired.size(), std::size(kWirings));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MainWindowWiringTest, ::testing::ValuesIn(kWirings), [](const ::testing::TestParamInfo<Wiring>& info) {
        // GoogleTest allows letters, digits and underscores in the names of cases, so the brackets
        // are taken out: mnu_File_MRU(1) becomes mnu_File_MRU1. The names have to stay distinct
        // after that.
        std::string name = info.param.action;
        std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
        return name;
    });

} // namespace
} // namespace pictavo::test
