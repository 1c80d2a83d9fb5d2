/*
 * Shows a long text in a read-only, fixed-width view with a find line below it. Typing, Enter and
 * F3 all lead to one search routine, which keeps its place in the text view's own cursor: the
 * selected match is both what the person sees and where the next search starts.
 */
#include "mainwindow/reportdialog.h"

// Qt
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

// std
#include <algorithm>

#include "foundations/prompter.h"

namespace pictavo {

namespace {
// Wide enough for the longest line where the screen allows; longer lines wrap.
QSize StartSize(const QString& text, const QFontMetrics& metrics, const QWidget* parent)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen != nullptr ? screen->availableGeometry().width() * 3 / 4 : 960;
    // The 60 leaves room around the text. A widest line of 700 asks for 760; on a screen 1000 wide
    // the room is 750, so the dialog gets 750. On one 600 wide the room is only 450, and the inner
    // max lifts the upper limit to 480, since clamp needs limits that are in order.
    return { std::clamp(widest + 60, 480, std::max(480, std::min(room, 960))), 420 };
}
} // namespace

ReportDialog::ReportDialog(
    const QString& title, const QString& text, MessageTone tone, const QString& findCaption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Report"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    if (tone == MessageTone::Stop) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("ReportIcon"));
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        layout->addWidget(icon);
    }
    text_ = new QPlainTextEdit(text, this);
    text_->setObjectName(QStringLiteral("ReportText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Offsets and sizes line up in columns in a fixed-width font.
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(text_);

    auto* findRow = new QHBoxLayout;
    auto* findLabel = new QLabel(findCaption, this);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("ReportFind"));
    find_->setClearButtonEnabled(true);
    findLabel->setBuddy(find_);
    findRow->addWidget(findLabel);
    findRow->addWidget(find_, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close carries the reject role, so the button box reports it as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    findRow->addWidget(buttons);
    layout->addLayout(findRow);
    // Enter finds rather than closing the dialog.
    for (QAbstractButton* button : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    connect(find_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(find_, &QLineEdit::textEdited, this, [this] {
        // Each letter typed searches again from where the last match began.
        QTextCursor cursor = text_->textCursor();
        // With "ab" matched at 10 to 12, typing "c" must look from 10 again; from 12 it would pass
        // over an "abc" that begins at 10.
        cursor.setPosition(cursor.selectionStart());
        text_->setTextCursor(cursor);
        findNext();
    });
    // Comes last because the width is measured in the fixed-width font set above.
    resize(StartSize(text, text_->fontMetrics(), parent));
}

// Searches from the current selection, past its end or back from its start, so repeated calls step
// from match to match. False means an empty search text or no match.
bool ReportDialog::findNext(bool backwards)
{
    const QString wanted = find_->text();
    if (wanted.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = text_->document()->find(wanted, text_->textCursor(), flags);
    // Nothing further on: search once more from the opposite end, so the search wraps round.
    if (found.isNull()) {
        QTextCursor start(text_->document());
        if (backwards)
            start.movePosition(QTextCursor::End);
        found = text_->document()->find(wanted, start, flags);
    }
    // No match at all: the old selection is dropped so it does not pass for a hit, and the cursor
    // keeps its position.
    if (found.isNull()) {
        QTextCursor none = text_->textCursor();
        none.clearSelection();
        text_->setTextCursor(none);
        return false;
    }
    text_->setTextCursor(found);
    text_->ensureCursorVisible();
    return true;
}

void ReportDialog::keyPressEvent(QKeyEvent* event)
{
    const bool backwards = event->modifiers().testFlag(Qt::ShiftModifier);
    if (event->key() == Qt::Key_F3 || (find_->hasFocus() && event->key() == Qt::Key_Return && backwards)) {
        findNext(backwards);
        return;
    }
    if (event->matches(QKeySequence::Find)) {
        find_->setFocus(Qt::ShortcutFocusReason);
        find_->selectAll();
        return;
    }
    // Keys not taken above keep their usual meaning in a dialog, such as Escape to close.
    QDialog::keyPressEvent(event);
}

} // namespace pictavo
