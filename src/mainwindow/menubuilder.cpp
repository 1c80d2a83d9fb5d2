/*
 * Walks the control table once, creates a Qt menu or action for each row that is one, and records
 * it under its control id. Rows of other kinds are skipped and keep null in both arrays. A parent
 * is looked up among the menus already built, so it has to stand before its children in the table.
 */
#include "mainwindow/menubuilder.h"

// Qt
#include <QKeySequence>
#include <QMenuBar>

namespace pictavo {

namespace {
bool IsMenu(ControlKind kind)
{
    return kind == ControlKind::Menu || kind == ControlKind::Popup;
}

bool IsEntry(ControlKind kind)
{
    return kind == ControlKind::Entry || kind == ControlKind::Toggle || kind == ControlKind::BarEntry;
}

QMenu* NewMenu(QMainWindow& window, const ControlSpec& spec, QMenu* parent)
{
    // A pop-up is attached to no menu or bar; the window is just its owner and deletes it.
    if (spec.kind == ControlKind::Popup)
        return new QMenu(&window);
    if (parent != nullptr)
        return parent->addMenu(QString());
    return window.menuBar()->addMenu(QString());
}

QAction* NewEntry(QMainWindow& window, const ControlSpec& spec, QMenu* parent)
{
    QAction* action = parent != nullptr ? parent->addAction(QString()) : window.menuBar()->addAction(QString());
    action->setCheckable(spec.kind == ControlKind::Toggle);
    if (spec.shortcut != nullptr)
        action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
    return action;
}
} // namespace

BuiltMenus BuildMenus(QMainWindow& window)
{
    BuiltMenus built;
    for (const ControlSpec& spec : kControlTable) {
        if (!IsMenu(spec.kind) && !IsEntry(spec.kind))
            continue;
        // A parent not built yet would come back as null here, and its child would land on the
        // menu bar.
        QMenu* parent = spec.parent == ControlId::None ? nullptr : built.menu(spec.parent);
        if (spec.separatorBefore && parent != nullptr)
            parent->addSeparator();
        const QString name = QString::fromLatin1(spec.name);
        const std::size_t index = static_cast<std::size_t>(spec.id);
        if (IsMenu(spec.kind)) {
            QMenu* menu = NewMenu(window, spec, parent);
            menu->setObjectName(name);
            built.menus[index] = menu;
            // A menu's own action is recorded too, so menus and entries can be reached alike by id
            // through actions.
            built.actions[index] = menu->menuAction();
        } else {
            built.actions[index] = NewEntry(window, spec, parent);
        }
        built.actions[index]->setObjectName(name);
    }
    return built;
}

} // namespace pictavo
