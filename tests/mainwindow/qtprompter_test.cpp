// Qt
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

// std
#include <memory>

// GoogleTest
#include <gtest/gtest.h>

#include "mainwindow/qtprompter.h"
#include "mainwindow/reportdialog.h"

namespace pictavo {
namespace {

// Checks the Qt side of the program's dialogs: text and filter conversion, the folder a file
// dialog starts in, the status line, message boxes, progress with cancelling, and the search in a
// report. The conversion and folder tests need no application object. The widget tests each build
// their own QApplication first, so that it outlives the widgets declared after it. Dialogs that
// block are answered by a timer queued beforehand, which runs inside the dialog's own event loop,
// copies out what it sees and closes the dialog.
TEST(QtPrompter, EachCarriageReturnBecomesALineBreak)
{
    EXPECT_EQ(DisplayText("File not found!\r/a b.bin"), "File not found!\n/a b.bin");
    EXPECT_EQ(DisplayText("a\r\rb"), "a\n\nb");
    // Text beyond ASCII must be read as UTF-8, or the Cyrillic letters would come out as pairs of
    // wrong characters.
    EXPECT_EQ(DisplayText("Применить для всех?"), QString::fromUtf8("Применить для всех?"));
}

// Qt separates patterns by spaces inside the parentheses, where the program uses semicolons. The
// wildcard patterns are repeated in upper case after the lower-case ones, for file systems that
// tell the cases apart. The plain names in the last example get no such copy.
TEST(QtPrompter, FiltersListTheirPatternsAsQtReadsThemInBothCases)
{
    EXPECT_EQ(QtFilter({ "FullFlash files (*.bin)", "*.bin" }), "FullFlash files (*.bin *.BIN)");
    EXPECT_EQ(
        QtFilter({ "Graphic files (*.gpf;*.gpf2)", "*.gpf;*.gpf2" }), "Graphic files (*.gpf *.gpf2 *.GPF *.GPF2)");
    EXPECT_EQ(
        QtFilter({ "nConvert File (nconvert)", "nconvert;nconvert.exe" }), "nConvert File (nconvert nconvert.exe)");
}

TEST(DialogFolders, ProposedPathsOpenWhereTheyLieAndEverythingElseWhereTheLastDialogEnded)
{
    const QString here = QDir::currentPath();
    struct Case {
        const char* remembered; // nullptr: no dialog yet
        FileDialogRequest request;
        QString folder;
        QString file;
    };
    // A path with a folder part decides for itself: "cl/b c.bmp" opens in cl below the current
    // folder, and an absolute path wins over the remembered folder. A bare name such as "channels"
    // goes into the remembered folder, or the current one if there is none. A folder given by the
    // request itself also beats the remembered one.
    const Case cases[] = {
        { nullptr, {}, here, {} },
        { nullptr, { {}, {}, "0007.bmp", {}, {} }, here, here + "/0007.bmp" },
        { nullptr, { {}, {}, "cl/b c.bmp", {}, {} }, here + "/cl", here + "/cl/b c.bmp" },
        { "/data/flashes/x.bin", { {}, {}, "/p/q/a.gpf2", {}, {} }, "/p/q", "/p/q/a.gpf2" },
        { "/data/flashes/x.bin", { {}, {}, "channels", {}, {} }, "/data/flashes", "/data/flashes/channels" },
        { "/data/flashes/x.bin", {}, "/data/flashes", {} },
        { "/data/flashes/x.bin", { {}, {}, {}, {}, "/opt/pictavo" }, "/opt/pictavo", {} },
    };
    for (const Case& c : cases) {
        // A new object for each case, so no folder carries over from the case before.
        DialogFolders folders;
        // Remembering a file keeps its folder: "/data/flashes/x.bin" leads to "/data/flashes".
        if (c.remembered != nullptr)
            folders.rememberFile(DialogKind::Other, QString::fromLatin1(c.remembered));
        const DialogFolders::Start start = folders.startFor(c.request);
        EXPECT_EQ(start.folder, c.folder) << c.request.defaultName;
        EXPECT_EQ(start.file, c.file) << c.request.defaultName;
    }
}

TEST(DialogFolders, ACancelledFolderDialogKeepsTheLastFolder)
{
    DialogFolders folders;
    folders.rememberFolder(DialogKind::Folders, QStringLiteral("/data/out"));
    // A cancelled Qt folder dialog returns an empty string, which must not replace the folder kept
    // so far.
    folders.rememberFolder(DialogKind::Folders, QString());
    EXPECT_EQ(folders.lastFolder(DialogKind::Folders), "/data/out");
}

TEST(DialogFolders, EachKindOfDialogOpensWhereAFileOfItsKindWasLastChosen)
{
    // Only the pattern varies between these requests, so the kind can come from nothing else.
    const auto request = [](const char* pattern) {
        FileDialogRequest made;
        made.filters = { { "files", pattern } };
        return made;
    };
    struct Case {
        const char* pattern;
        DialogKind kind;
    };
    // Different patterns may share a kind and so a folder: one chosen for *.png later serves *.bmp
    // as well. A pattern that fits no special kind falls to Other, as does a request without
    // filters.
    const Case kinds[] = { { "*.bin", DialogKind::Fullflash }, { "*.gpf;*.gpf2;*.bmp", DialogKind::Pictures },
        { "*.png", DialogKind::Pictures }, { "*.vkp", DialogKind::Patches }, { "*.gpn", DialogKind::Patches },
        { "*.lng", DialogKind::LanguageFiles }, { "nconvert", DialogKind::Other } };
    for (const Case& c : kinds)
        EXPECT_EQ(KindOfDialog(request(c.pattern)), c.kind) << c.pattern;
    EXPECT_EQ(KindOfDialog(FileDialogRequest {}), DialogKind::Other);

    DialogFolders folders;
    folders.rememberFile(DialogKind::Fullflash, QStringLiteral("/flashes/c75.bin"));
    folders.rememberFile(DialogKind::Pictures, QStringLiteral("/art/logo.png"));
    // This is the last dialog remembered, so it sets the fallback for unused kinds, yet the
    // folders of the two kinds before it must stay as they are.
    folders.rememberFolder(DialogKind::Folders, QStringLiteral("/exports"));
    EXPECT_EQ(folders.startFor(request("*.bin")).folder, "/flashes");
    EXPECT_EQ(folders.startFor(request("*.bmp")).folder, "/art");
    EXPECT_EQ(folders.lastFolder(DialogKind::Folders), "/exports");
    // A kind not used yet starts where the last dialog of any kind ended.
    EXPECT_EQ(folders.startFor(request("*.vkp")).folder, "/exports");
}

TEST(QtPrompter, RemarksOfOneCommandShareTheStatusLine)
{
    // Static because QApplication holds on to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "qtprompter_test";
    static char* argv[] = { name, nullptr };
    // Only one application object may exist at a time. This one is destroyed at the end of the
    // test, which lets the next test create its own.
    const auto application = std::make_unique<QApplication>(argc, argv);
    QtPrompter prompter;
    // With no status bar set the remark is dropped and not saved up: it must be absent from the
    // joined message below.
    prompter.status("lost: no status line yet");
    QStatusBar bar;
    prompter.setStatusBar(&bar);
    prompter.status("deflate compression method");
    prompter.status("with a window size 32K");
    // The second remark is added after a comma instead of replacing the first.
    EXPECT_EQ(bar.currentMessage(), "deflate compression method, with a window size 32K");
}

TEST(QtPrompter, AReportShowsItsWholeTextWrappedInABoxThatScrolls)
{
    static int argc = 1;
    static char name[] = "qtprompter_test";
    static char* argv[] = { name, nullptr };
    const auto application = std::make_unique<QApplication>(argc, argv);
    QtPrompter prompter;
    QString shownName;
    QString shownTitle;
    QString shownText;
    QString findLabel;
    bool readOnly = false;
    bool wraps = false;
    // Queued before report() is called, because report() blocks until the dialog closes. The
    // references captured here stay valid, as the timer fires while report() is still running.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr)
            return;
        shownName = dialog->objectName();
        shownTitle = dialog->windowTitle();
        if (const auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("ReportText"))) {
            shownText = text->toPlainText();
            readOnly = text->isReadOnly();
            wraps = text->lineWrapMode() == QPlainTextEdit::WidgetWidth;
        }
        // Finds the label through its buddy, which also proves that the shortcut in "&Find:" moves
        // the focus to this line.
        if (const auto* find = dialog->findChild<QLineEdit*>(QStringLiteral("ReportFind")))
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->buddy() == find)
                    findLabel = label->text();
        // Ends the dialog's event loop. Without it report() would not return and the test would
        // hang.
        dialog->close();
    });
    prompter.report("/x/a.vkp\r\rline 2: old bytes 00 do not match", "Check patch", MessageTone::Stop);
    EXPECT_EQ(shownName, "Report");
    EXPECT_EQ(shownTitle, "Check patch");
    EXPECT_EQ(shownText, "/x/a.vkp\n\nline 2: old bytes 00 do not match");
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(wraps);
    EXPECT_EQ(findLabel, "&Find:");
}

TEST(QtPrompter, AnOfferHasADontAskAgainBoxBelowItsQuestion)
{
    static int argc = 1;
    static char name[] = "qtprompter_test";
    static char* argv[] = { name, nullptr };
    const auto application = std::make_unique<QApplication>(argc, argv);
    QtPrompter prompter;
    // Runs once without and once with the tick, so dontAskAgain is shown to follow the box and not
    // the OK button.
    for (const bool tick : { false, true }) {
        QString boxCaption;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            boxCaption = box->checkBox()->text();
            // The tick must come before OK, as pressing OK ends the dialog and fixes the answer.
            if (tick)
                box->checkBox()->click();
            box->button(QMessageBox::Ok)->click();
        });
        const OfferAnswer answer = prompter.offer(
            Question::RegisterFileTypes, "Open .gpf and .gpf2 files with Pictavo?", "&Don't ask again");
        EXPECT_EQ(boxCaption, "&Don't ask again");
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.dontAskAgain, tick);
    }
}

TEST(QtProgress, TheBarAndCancelShowOnlyWhileACommandWorksAndOnlyCancelTakesInput)
{
    static int argc = 1;
    static char name[] = "qtprompter_test";
    static char* argv[] = { name, nullptr };
    const auto application = std::make_unique<QApplication>(argc, argv);
    QWidget line;
    // The widgets belong to line, which is declared before progress and so outlives it.
    auto* bar = new QProgressBar(&line);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &line);
    auto* other = new QLineEdit(&line);
    // Hidden explicitly, since showing the parent also shows children that were not hidden.
    bar->hide();
    cancel->hide();
    line.show();
    QtProgress progress;
    progress.setBar(bar);
    progress.setCancelButton(cancel);
    // Outside a command (the start-up's own opening) nothing shows.
    progress.setValue(30);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(progress.cancelRequested());
    EXPECT_FALSE(cancel->isVisible());

    progress.start();
    progress.setValue(30);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 30);
    EXPECT_FALSE(cancel->isVisible());
    // The first question about cancelling brings up the button. A command that never asks could
    // not be stopped, so it shows the bar alone.
    EXPECT_FALSE(progress.cancelRequested());
    EXPECT_TRUE(cancel->isVisible());
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // While a command works, typing must not reach other widgets, so the line stays empty.
    QApplication::sendEvent(other, &typed);
    EXPECT_EQ(other->text(), "");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape counts as cancel even when it is sent to another widget.
    QApplication::sendEvent(other, &escape);
    EXPECT_TRUE(progress.cancelRequested());

    progress.finish();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    // The same key now arrives, which shows that finish() lifted the block on input.
    QApplication::sendEvent(other, &typed);
    EXPECT_EQ(other->text(), "a");
    progress.start();
    // The Escape of the previous command must not cancel this one. Asking also shows the button
    // for the click that follows.
    EXPECT_FALSE(progress.cancelRequested());
    cancel->click();
    EXPECT_TRUE(progress.cancelRequested());
    progress.finish();
}

TEST(ReportDialog, TheFindLineSelectsEachMatchInTurnAndGoesRound)
{
    static int argc = 1;
    static char name[] = "qtprompter_test";
    static char* argv[] = { name, nullptr };
    const auto application = std::make_unique<QApplication>(argc, argv);
    ReportDialog dialog(QStringLiteral("ReadMe"), QStringLiteral("Zoom in.\nzoom out.\nFit to window."),
        MessageTone::Notice, QStringLiteral("&Find:"), nullptr);
    auto* find = dialog.findChild<QLineEdit*>(QStringLiteral("ReportFind"));
    const auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("ReportText"));
    // A notice is expected to carry no icon.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("ReportIcon")), nullptr);
    find->setText(QStringLiteral("ZOOM"));
    struct Step {
        bool backwards;
        bool found;
        int start; // of the selection; -1 for none
    };
    // "Zoom in." and its line break take places 0 to 8, so the second match starts at 9. The third
    // step goes round from the last match to 0, and the backward step goes round from 0 to 9.
    // Upper and lower case are not told apart.
    const Step steps[] = { { false, true, 0 }, { false, true, 9 }, { false, true, 0 }, { true, true, 9 } };
    for (const Step& step : steps) {
        // Each search goes on from the selection left by the step before, so the order of the
        // steps matters.
        EXPECT_EQ(dialog.findNext(step.backwards), step.found);
        EXPECT_EQ(text->textCursor().selectionStart(), step.start);
        EXPECT_EQ(text->textCursor().selectedText().toLower(), "zoom");
    }
    find->setText(QStringLiteral("unzoom"));
    EXPECT_FALSE(dialog.findNext());
    // A failed search must also clear the old selection, or the last match would still look like a
    // hit.
    EXPECT_FALSE(text->textCursor().hasSelection());
}

} // namespace
} // namespace pictavo
