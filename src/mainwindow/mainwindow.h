#pragma once
// The main window: the drawing area, the fullflash information, the picture
// list, the progress bar and every menu, drawn from the program state.

// Qt
#include <QList>
#include <QMainWindow>
#include <QUrl>

// std
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "mainwindow/toolkittranslations.h"
#include "settings/settings.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QModelIndex;

namespace pictavo {

class DrawingArea;
class ThumbnailGrid;

class MainWindow final : public QMainWindow, public ProgramObserver {
public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

    void changed(Change change) override;

    // Everything the window shows, taken again from the program state.
    void refresh();

    // Files dropped on the window open as File > Open would open them.
    void openDroppedFiles(const QList<QUrl>& urls);
    // One picture dropped at a list row (a point of the window) replaces that
    // row's picture, at the bit depth the person picks; anything else opens.
    void dropFiles(const QList<QUrl>& urls, const QPoint& at);

    // The saved geometry and splitter position, when the configuration has
    // them; else the window stays at its start size, centred.
    void restorePlacement();
    [[nodiscard]] WindowPlacement currentPlacement() const;

    // The background the drawing area is cleared to.
    [[nodiscard]] QColor drawingBackground() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // mainwindow.cpp: the menus and the commands they run.
    void buildMenus();
    void buildPopups();
    void connectCommands();
    QMenu* addMenu(QWidget* into, const char* name);
    QAction* addAction(QMenu* menu, const char* name);
    void onTriggered(const char* name, std::function<void()> command);
    // Runs a command and redraws what it changed; an error it did not handle
    // itself is shown rather than ending the program.
    void run(const std::function<void()>& command);
    void syncControls();
    // Every entry's enabled state from the program state.
    void enableEntries();
    void redrawPicture();

    // windowlayout.cpp
    void buildControls();
    void buildPictureSide();
    void buildListSide();

    // windowplacement.cpp
    void placeWindow();

    // picturelist.cpp
    void rebuildList();
    void syncRowMarks();
    void applyFilter();
    void gridRowChosen(const QModelIndex& cell);
    void syncGridSelection();
    void syncSelection();
    void showSelectedRow();

    // windowinput.cpp
    bool listMousePressed(QMouseEvent* event);
    bool pictureMousePressed(QMouseEvent* event);
    bool listKeyPressed(const QKeyEvent& event);
    bool listKeyReleased(const QKeyEvent& event);
    bool spaceHeld(const QKeyEvent& event, bool pressed);
    bool pictureKeyPressed(const QKeyEvent& event);
    bool pictureWheelTurned(const QWheelEvent& event);
    void openListPopup(const QPoint& at);
    void openPicturePopup(const QPoint& at);
    // Where a pop-up opened from the keyboard appears: below the selected row,
    // or at the top of the list when none is selected.
    [[nodiscard]] QPoint selectedRowCorner() const;

    // droptarget.cpp
    // The list row under a point of the window; -1 for none.
    [[nodiscard]] int rowAt(const QPoint& at) const;
    [[nodiscard]] std::optional<int> askDroppedDepth(const QPoint& at);

    void openSettings();
    void openChannels(bool save);

    Program& program_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QMenu*> menus_;
    QMenu* picturesPopup_ = nullptr;
    QMenu* picturePopup_ = nullptr;
    QGroupBox* picFrame_ = nullptr;
    QCheckBox* transCheck_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QScrollArea* pictureScroll_ = nullptr;
    DrawingArea* picture1_ = nullptr;
    QGroupBox* ffInfo_ = nullptr;
    QLabel* ffInfoLabel_ = nullptr;
    QTabWidget* tabStrip_ = nullptr;
    QTreeWidget* listView_ = nullptr;
    QLineEdit* filterBox_ = nullptr;
    ThumbnailGrid* grid_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    // Keys whose press the list received: a release without one belongs to
    // whatever had the press (a dialog's Enter, a menu shortcut).
    std::set<int> keysPressedInList_;
    bool showOriginalBeforeSpace_ = false;
    struct RowMarks {
        bool bold = false;
        bool changedInPreview = false;
        friend bool operator==(const RowMarks&, const RowMarks&) = default;
    };
    std::vector<RowMarks> shownMarks_; // as the list items show them

    ToolkitTranslations translations_;
};

} // namespace pictavo
