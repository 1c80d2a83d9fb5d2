#pragma once
// The window's menus, sub-menus and pop-ups, built from the control table:
// each stands where its parent says, in the table's order, with its
// separator, check mark and shortcut, named as the table names it.

// Qt
#include <QAction>
#include <QMainWindow>
#include <QMenu>

// std
#include <array>

#include "app/controls.h"

namespace pictavo {

struct BuiltMenus {
    std::array<QAction*, kControlCount> actions {}; // nullptr for what is no menu or entry
    std::array<QMenu*, kControlCount> menus {}; // the menus and pop-ups

    [[nodiscard]] QAction* action(ControlId id) const { return actions[static_cast<std::size_t>(id)]; }
    [[nodiscard]] QMenu* menu(ControlId id) const { return menus[static_cast<std::size_t>(id)]; }
};

// The menus go on the window's menu bar; the pop-ups belong to the window.
[[nodiscard]] BuiltMenus BuildMenus(QMainWindow& window);

} // namespace pictavo
