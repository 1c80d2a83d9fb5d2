#pragma once
// A long text to read: the report of a patch check, the user guide. The text
// wraps at the dialog's width, can be selected and copied, and searched from
// the find line (Enter or F3 for the next match, Shift with them for the one
// before).

// Qt
#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace pictavo {

enum class MessageTone;

class ReportDialog final : public QDialog {
public:
    // findCaption labels the find line, with its keyboard letter.
    ReportDialog(
        const QString& title, const QString& text, MessageTone tone, const QString& findCaption, QWidget* parent);

    // Selects the next match of the find line's text after the selection,
    // going round past the end; false, and nothing selected, when the text
    // holds none.
    bool findNext(bool backwards = false);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* text_ = nullptr;
    QLineEdit* find_ = nullptr;
};

} // namespace pictavo
