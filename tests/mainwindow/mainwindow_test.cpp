// Qt
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

// std
#include <memory>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "app/fullflashcommands.h"
#include "mainwindow/mainwindow.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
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

    template <typename T> T* child(const char* name) { return window.findChild<T*>(QString::fromLatin1(name)); }
    QAction* action(const std::string& name) { return child<QAction>(name.c_str()); }

    std::string flashWithTwoRows()
    {
        FullflashBuilder builder(FlashKind::SGold);
        builder.entry({ 2, 2, 0x05, 0, 0x200000 }).entry({ 3, 1, 0x05, 0, 0x200010 });
        builder.bytesAt(0x200000, Bytes(16, '\x01'));
        return builder.write(t.work() / "two.bin").string();
    }

    static std::unique_ptr<QApplication> application;
    TestProgram t;
    MainWindow window;
};

std::unique_ptr<QApplication> MainWindowTest::application;

TEST_F(MainWindowTest, EveryControlAndMenuEntryCarriesItsName)
{
    for (const char* name :
        { "PICframe", "TransCheck", "Picture1", "FFinfo", "FFinfol", "TabStrip1", "ListView1", "ProgressBar1" })
        EXPECT_NE(child<QWidget>(name), nullptr) << name;
    for (const auto& [name, state] : t->controls.all()) {
        if (name.rfind("mnu_", 0) == 0) {
            EXPECT_NE(action(name), nullptr) << name;
        }
    }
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
    EXPECT_EQ(child<QTreeWidget>("ListView1")->headerItem()->text(6), "PICoffset");
    EXPECT_EQ(child<QProgressBar>("ProgressBar1")->maximum(), 100);
    EXPECT_EQ(child<QWidget>("Picture1")->size(), QSize(242, 322));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

TEST_F(MainWindowTest, RedrawsCaptionsStatesAndTheInformationText)
{
    t.loadEnglish();
    t->controls.setEnabled("mnu_FileClose", true);
    t->controls.setVisible(RecentFileControl(1), true);
    t->controls.setCaption(RecentFileControl(1), "/a&b.bin");
    t->controls.setCaption("FFinfol", "Model: C75\rFirmware: 52");
    t->notify(Change::Controls);
    EXPECT_EQ(action("mnu_Tools_FindGIF")->text(), "Extract GIF (all)");
    EXPECT_EQ(child<QTabWidget>("TabStrip1")->tabText(0), "Pictures");
    EXPECT_EQ(child<QCheckBox>("TransCheck")->text(), "Transparency");
    EXPECT_TRUE(action("mnu_FileClose")->isEnabled());
    EXPECT_TRUE(action(RecentFileControl(1))->isVisible());
    EXPECT_EQ(action(RecentFileControl(1))->text(), "/a&&b.bin");
    EXPECT_EQ(child<QLabel>("FFinfol")->text(), "Model: C75\nFirmware: 52");
}

TEST_F(MainWindowTest, ListRowsShowTheirTextsAndBoldMarks)
{
    OpenFullflash(*t, flashWithTwoRows());
    auto* list = child<QTreeWidget>("ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "0001");
    EXPECT_EQ(list->topLevelItem(1)->text(6), "0200010");
    EXPECT_FALSE(list->topLevelItem(1)->font(0).bold());
    t->rows[1].bold = true;
    window.refresh();
    EXPECT_TRUE(list->topLevelItem(1)->font(0).bold());
    EXPECT_TRUE(list->topLevelItem(1)->font(6).bold());
    EXPECT_FALSE(list->topLevelItem(0)->font(0).bold());
}

TEST_F(MainWindowTest, KeyPressShowsTheRowBeforeTheMoveAndReleaseTheNewRow)
{
    OpenFullflash(*t, flashWithTwoRows());
    t->selectedRow = 0;
    window.refresh();
    auto* list = child<QTreeWidget>("ListView1");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &press);
    EXPECT_EQ(t->pictureDescription(), "0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes");
    EXPECT_EQ(list->currentIndex().row(), 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &release);
    EXPECT_EQ(t->selectedRow, 1);
    EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
    EXPECT_EQ(child<QGroupBox>("PICframe")->toolTip(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
}

TEST_F(MainWindowTest, ViewEntriesAndTheTransparencyBoxRunTheirCommands)
{
    action("mnu_View_X3")->trigger();
    EXPECT_EQ(t->Magnify, 3);
    EXPECT_TRUE(action("mnu_View_X3")->isChecked());
    EXPECT_FALSE(action("mnu_View_X1")->isChecked());
    action("mnu_View_Alpha")->trigger();
    EXPECT_FALSE(action("mnu_View_R")->isChecked());
    EXPECT_TRUE(action("mnu_View_Alpha")->isChecked());
    child<QCheckBox>("TransCheck")->click();
    EXPECT_FALSE(t->controls.checked("TransCheck"));
}

TEST_F(MainWindowTest, PicturePopupEntriesRunTheSaveCommands)
{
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
    EXPECT_EQ(child<QTreeWidget>("ListView1")->topLevelItemCount(), 2);
}

} // namespace
} // namespace pictavo::test
