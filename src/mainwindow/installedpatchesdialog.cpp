/*
 * Edits an ordered set of patch files and shows how each one fares in that order. paths_ holds the
 * set and the list only displays it, so an edit changes paths_ first and then calls recheck(),
 * which rebuilds the rows and ends in syncButtons(). Edits use the selected row as an index into
 * paths_, so the rows must stay in the same order as the paths. Nothing is installed here: the
 * caller reads paths() once exec() returns Accepted.
 */
#include "mainwindow/installedpatchesdialog.h"

// Qt
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// std
#include <optional>

#include "app/installedpatches.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "mainwindow/qtprompter.h"
#include "mainwindow/qttext.h"

namespace pictavo {

namespace {
const QColor kConflictColour(0xC6, 0x28, 0x28);

// The object name is the part of the control's name after its first dot, so "FormInst.X" would
// give "X". A name without a dot is kept whole, because npos + 1 wraps to 0. Auto-default is off
// so that a focused button does not take Enter away from OK.
QPushButton* Button(QWidget* parent, QBoxLayout& layout, const Program& program, ControlId id)
{
    auto* button = new QPushButton(Text(program.controls.caption(id)), parent);
    const std::string name = SpecOf(id).name;
    button->setObjectName(Text(name.substr(name.find('.') + 1)));
    button->setAutoDefault(false);
    layout.addWidget(button);
    return button;
}
} // namespace

InstalledPatchesDialog::InstalledPatchesDialog(Program& program, QWidget* parent) : QDialog(parent), program_(program)
{
    setObjectName(QStringLiteral("FormInst"));
    setWindowTitle(Text(program.controls.caption(ControlId::InstalledDialog)));
    // The dialog works on its own copy, so Cancel leaves the program's set as it was. With no set
    // installed the list starts empty.
    if (program.installed)
        paths_ = program.installed->paths;
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setMinimumWidth(560);
    layout->addWidget(list_, 1);
    auto* side = new QVBoxLayout;
    add_ = Button(this, *side, program, ControlId::InstalledAdd);
    remove_ = Button(this, *side, program, ControlId::InstalledRemove);
    up_ = Button(this, *side, program, ControlId::InstalledUp);
    down_ = Button(this, *side, program, ControlId::InstalledDown);
    side->addStretch(1);
    ok_ = Button(this, *side, program, ControlId::InstalledOk);
    ok_->setDefault(true);
    cancel_ = Button(this, *side, program, ControlId::InstalledCancel);
    layout->addLayout(side);
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    connect(remove_, &QPushButton::clicked, this, [this] { remove(); });
    connect(up_, &QPushButton::clicked, this, [this] { move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { move(1); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QListWidget::currentRowChanged, this, [this] { syncButtons(); });
    // Comes last because it fills list_ and, through syncButtons(), uses the Remove, Up and Down
    // buttons.
    recheck();
}

// Appends the chosen files to the end in the order the prompter returns them. A missing file is
// reported and skipped, and the others are still added.
void InstalledPatchesDialog::add()
{
    FileDialogRequest request;
    request.title = program_.openDialogTitle();
    request.filters = { program_.fileFilter("str_FltVkp", "*.vkp") };
    bool added = false;
    for (const std::string& answer : program_.prompter.openFiles(request)) {
        std::string path = TrimDialogAnswer(answer);
        if (path.empty())
            continue;
        if (FileMissing(TextPath(path))) {
            program_.showMissingFile(path);
            continue;
        }
        paths_.push_back(std::move(path));
        added = true;
    }
    // After a cancelled file dialog, or when no chosen file exists, the rows and the selection
    // stay as they are.
    if (!added)
        return;
    // No row is selected, so a refused patch shows in its red.
    recheck();
}

void InstalledPatchesDialog::remove()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(paths_.size()))
        return;
    paths_.erase(paths_.begin() + row);
    recheck();
    // The rebuild lost the selection, so the row that moved up into the gap is selected. Removing
    // row 2 of three leaves two rows and selects min(2, 1) = 1; removing the only row gives -1,
    // which selects none.
    list_->setCurrentRow(std::min(row, list_->count() - 1));
}

// Swaps the selected patch with its neighbour, -1 for up and 1 for down, and keeps it selected.
// The test of row is needed besides that of to: with no selection row is -1, and a step of 1 would
// give a valid-looking 0.
void InstalledPatchesDialog::move(int step)
{
    const int row = list_->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= static_cast<int>(paths_.size()))
        return;
    std::swap(paths_[static_cast<std::size_t>(row)], paths_[static_cast<std::size_t>(to)]);
    recheck();
    list_->setCurrentRow(to);
}

// The whole set is checked again after each edit, since a patch's result depends on those above
// it. Without a report, as for an empty set, the rows show bare file names.
void InstalledPatchesDialog::recheck()
{
    list_->clear();
    const std::optional<PatchSetReport> report
        = paths_.empty() ? std::nullopt : CheckInstalledPatches(program_, paths_);
    if (report) {
        for (const InstalledPatchLine& line : InstalledPatchLines(*report)) {
            // An item built with the list as its parent appends itself and belongs to the list, so
            // clear() deletes it.
            auto* item = new QListWidgetItem(DisplayText(line.text), list_);
            item->setToolTip(DisplayText(line.firstProblem.empty() ? line.text : line.firstProblem));
            if (line.refused)
                item->setForeground(kConflictColour);
        }
    } else {
        for (const std::string& path : paths_)
            new QListWidgetItem(Text(PathText(TextPath(path).filename())), list_);
    }
    // Needed even though the list signals a changed row: with no row selected before, clear()
    // changes no current row and the buttons would keep their old state.
    syncButtons();
}

// Of three rows, the first allows Remove and Down, the middle one all three buttons, and the last
// Remove and Up.
void InstalledPatchesDialog::syncButtons()
{
    const int row = list_->currentRow();
    const int count = list_->count();
    remove_->setEnabled(row >= 0);
    up_->setEnabled(row > 0);
    down_->setEnabled(row >= 0 && row + 1 < count);
}

} // namespace pictavo
