#pragma once
// The main window: the drawing area, the fullflash information, the picture
// list, the progress bar and every menu, drawn from the program state.

// Qt
#include <QList>
#include <QMainWindow>
#include <QUrl>

// std
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/program.h"
#include "mainwindow/menubuilder.h"
#include "mainwindow/toolkittranslations.h"
#include "settings/settings.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QAbstractItemView;
class QItemSelectionModel;
class QModelIndex;
class QTreeView;

namespace pictavo {

class PictureArea;
class PictureFilterModel;
class PictureListModel;
class MapTab;
class ThumbnailGrid;

class MainWindow final : public QMainWindow, public ProgramObserver {
public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

    void changed(Change change) override;

    // The controls and the selection taken again from the program state; the
    // rows follow the program's announcements of a changed list.
    void refresh();

    // Files dropped on the window open as File > Open would open them.
    void openDroppedFiles(const QList<QUrl>& urls);
    // One picture dropped on a row of the list or the thumbnail grid (a point
    // of the window) replaces that row's picture, at the bit depth the person
    // picks; one patch offers what can be done with it; anything else opens.
    void dropFiles(const QList<QUrl>& urls, const QPoint& at);
    // Files dragged over a point of the window: the row a drop there would
    // replace is highlighted in both views.
    void dragFilesOver(const QList<QUrl>& urls, const QPoint& at);
    void dragEnded();

    // The saved geometry and splitter position, when the configuration has
    // them; else the window stays at its start size, centred.
    void restorePlacement();
    [[nodiscard]] WindowPlacement currentPlacement() const;

    // The background the drawing area is cleared to.
    [[nodiscard]] QColor drawingBackground() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The picture is blended against the window's colour: a new palette
    // draws it again.
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // mainwindow.cpp: the menus and the commands they run.
    void buildMenus();
    void connectCommands();
    // A command's result goes through Program::run, so its stop messages are
    // counted; a lambda that drops the result does not compile.
    void onTriggered(ControlId id, std::function<CommandResult()> command);
    // A command that changes the replacement store, undone as one step named
    // by the entry step.
    void onEdit(ControlId id, ControlId step, std::function<CommandResult()> command);
    // An entry that changes the view or opens a dialog, and has no result.
    void onChosen(ControlId id, std::function<void()> change);
    // Runs a command and redraws what it changed; an error it did not handle
    // itself is shown rather than ending the program.
    void run(const std::function<void()>& command);
    void syncControls();
    void showRecentFiles();

    void redrawPicture();
    void syncStatusLine();

    // windowlayout.cpp
    void buildControls();
    void buildPictureSide();
    void buildListSide();
    void buildStatusLine();

    // windowplacement.cpp
    void placeWindow();

    // picturelist.cpp: the picture list and the thumbnail grid, two views of
    // one model with one selection.
    void rowsChanged();
    // Sizes the list's columns to their widest texts and the list to its
    // columns; the picture side keeps the rest of the splitter.
    void fitListToColumns();
    void giveListItsColumnsWidth(int splitterWidth);
    void applyFilter();
    void syncSelection();
    [[nodiscard]] std::array<QAbstractItemView*, 2> pictureViews() const;
    // The first cell of the row the views have selected; invalid for none.
    [[nodiscard]] QModelIndex selectedCell() const;
    // The program row the views have selected; -1 for none.
    [[nodiscard]] int selectedViewRow() const;
    void showRow(int row);
    void showSelectedRow();
    // The program row under a point of the window in the view in front; -1
    // for none.
    [[nodiscard]] int rowAt(const QPoint& at) const;
    // Where a pop-up opened from the keyboard appears: below the selected
    // cell, or at the top of the view when none is selected.
    [[nodiscard]] QPoint selectedRowCorner(const QAbstractItemView& view) const;

    // windowinput.cpp
    bool rowsMousePressed(const QAbstractItemView& view, const QMouseEvent& event);
    bool rowsKeyPressed(const QAbstractItemView& view, const QKeyEvent& event);
    bool rowsKeyReleased(const QKeyEvent& event);
    bool spaceHeld(const QKeyEvent& event, bool pressed);
    void rowsLostFocus();
    // Ctrl+wheel on the picture: a fitted picture steps from the whole zoom
    // nearest below the one it has.
    void zoomFromWheel(int step);
    void openListPopup(const QPoint& at);
    void openPicturePopup(const QPoint& at);

    // droptarget.cpp
    [[nodiscard]] std::optional<int> askDroppedDepth(const QPoint& at);
    // The row a drop of these files at the point would replace; -1 for none.
    [[nodiscard]] int replacedRowAt(const QList<QUrl>& urls, const QPoint& at) const;
    void offerDroppedPatch(const std::string& path, const QPoint& at);
    // The patch pop-up's entries act on the dropped patch while it is open,
    // else on a patch chosen in the file dialog.
    CommandResult runOnPatch(ControlId entry);

    void openSettings();
    void openChannels(bool save);
    CommandResult openInstalledPatches();

    Program& program_;
    BuiltMenus menus_;
    QMenu* picturesPopup_ = nullptr;
    QMenu* picturePopup_ = nullptr;
    QGroupBox* picFrame_ = nullptr;
    QCheckBox* transCheck_ = nullptr;
    QSplitter* splitter_ = nullptr;
    PictureArea* pictureArea_ = nullptr;
    QGroupBox* ffInfo_ = nullptr;
    QLabel* ffInfoLabel_ = nullptr;
    QTabWidget* tabStrip_ = nullptr;
    PictureListModel* listModel_ = nullptr;
    PictureFilterModel* shownRows_ = nullptr;
    QItemSelectionModel* selection_ = nullptr; // of shownRows_, shared by both views
    QTreeView* listView_ = nullptr;
    ThumbnailGrid* grid_ = nullptr;
    MapTab* mapTab_ = nullptr;
    QLineEdit* filterBox_ = nullptr;
    QLabel* filterCount_ = nullptr; // "5 of 32" while a filter is typed
    QProgressBar* progressBar_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QLabel* position_ = nullptr; // "Entry 7 of 32 · X3"
    // Keys whose press the list or the grid received: a release without one
    // belongs to whatever had the press (a dialog's Enter, a menu shortcut).
    std::set<int> keysPressedInRows_;
    bool showOriginalBeforeSpace_ = false;
    std::optional<std::string> droppedPatch_;

    ToolkitTranslations translations_;
};

} // namespace pictavo
