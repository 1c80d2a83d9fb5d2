#pragma once
// The Installed patches dialog: the controls "FormInst.*". The patches stand
// in install order, each with how it fares after the ones above it; OK shows
// the fullflash as the set leaves it.

// Qt
#include <QDialog>

// std
#include <string>
#include <vector>

#include "app/program.h"

class QListWidget;
class QPushButton;

namespace pictavo {

class InstalledPatchesDialog final : public QDialog {
public:
    InstalledPatchesDialog(Program& program, QWidget* parent);

    // The set in the list, in install order.
    [[nodiscard]] const std::vector<std::string>& paths() const { return paths_; }

private:
    void add();
    void remove();
    void move(int step);
    // Each patch checked after the ones above it; the lines say how it fares.
    void recheck();
    void syncButtons();

    Program& program_;
    std::vector<std::string> paths_;
    QListWidget* list_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace pictavo
