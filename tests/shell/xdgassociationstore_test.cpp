// Qt
#include <QDir>
#include <QStandardPaths>

// std
#include <cstdlib>
#include <filesystem>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "shell/associationlookup.h"
#include "shell/gpfassociation.h"
#include "shell/keyfile.h"
#include "shell/xdgassociationstore.h"
#include "support/environmentguard.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Puts the data, config and system folders below one temporary folder, so a registration does not
// touch the real desktop settings of the user.
class XdgStore : public ::testing::Test {
protected:
    XdgStore() : store(Folders()) { }

    XdgFolders Folders() const { return { root / "data", root / "config", { root / "system" } }; }
    std::filesystem::path program() const { return root / "Pic Tools" / "pictavo"; }
    std::string command(const std::string& extension) { return LookUpAssociation(store, extension).command; }
    std::optional<std::string> storedExec() const
    {
        // Returns the Exec value as it stands in the file, with its escapes, whereas command()
        // goes through the lookup and gives the decoded one.
        return KeyFileValue(ReadFile(root / "data/applications/pictavo-gpffile.desktop"), "Desktop Entry", "Exec");
    }

    // Must stay declared before the store: members are built in this order, and the store's
    // initializer calls Folders(), which reads root.
    TempDir root;
    XdgAssociationStore store;
};

TEST_F(XdgStore, RegistrationWritesThePackageTheDesktopEntryAndTheDefaultApplication)
{
    RegisterGpfFileTypes(store, program());

    EXPECT_EQ(ReadFile(root / "data/mime/packages/pictavo.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "    <mime-type type=\"application/x-gpffile\">\n"
        "        <comment>Graphic Patch File</comment>\n"
        "        <glob pattern=\"*.gpf\"/>\n"
        "        <glob pattern=\"*.gpf2\"/>\n"
        "    </mime-type>\n"
        "</mime-info>\n");
    EXPECT_EQ(ReadFile(root / "data/applications/pictavo-gpffile.desktop"),
        "[Desktop Entry]\nType=Application\nName=Pictavo\nExec=\"" + PathText(program())
            + "\" %f\nIcon=pictavo\nMimeType=application/x-gpffile;\nNoDisplay=true\nTerminal=false\n");
    EXPECT_EQ(ReadFile(root / "config/mimeapps.list"),
        "[Default Applications]\napplication/x-gpffile=pictavo-gpffile.desktop;\n");
    EXPECT_EQ(command(".gpf"), ExpectedOpenCommand(program()));
    EXPECT_EQ(command(".gpf2"), ExpectedOpenCommand(program()));
    // The extension is matched without regard to case, although the package lists the patterns in
    // lower case.
    EXPECT_EQ(command(".GPF2"), ExpectedOpenCommand(program()));
}

TEST_F(XdgStore, KeysReadBackAsTheyWereWritten)
{
    RegisterGpfFileTypes(store, program());
    for (const char* key : { ".gpf", ".gpf2", "gpffile", "gpffile\\DefaultIcon", "gpffile\\shell\\open\\command" })
        EXPECT_TRUE(store.openKey(key)) << key;
    // The registration sets ShellNew too, but this store has no place for it, so the key does not
    // open afterwards. Unknown names, among them one that looks like a path, read as missing keys.
    for (const char* key : { ".bmp", "gpffile\\shell\\print\\command", ".gpf\\ShellNew", "other", "../x" })
        EXPECT_FALSE(store.openKey(key)) << key;
    EXPECT_EQ(store.readValue(".gpf", "").data, "gpffile");
    EXPECT_EQ(store.readValue("gpffile", "").data, "Graphic Patch File");
    EXPECT_EQ(store.readValue("gpffile\\DefaultIcon", "").data, "pictavo");
    EXPECT_EQ(store.readValue(".gpf", "Other").errorCode, kValueNotFound);
}

TEST_F(XdgStore, KeepsEveryOtherLineOfAnExistingMimeappsList)
{
    // The carriage returns, the comment and the foreign entries must come back byte for byte; the
    // old default of this file type is the one line that changes.
    const std::string before = "# managed by hand\r\n[Added Associations]\r\nimage/png=gimp.desktop;\r\n\r\n"
                               "[Default Applications]\r\ntext/plain=gedit.desktop;\r\n"
                               "application/x-gpffile=old.desktop;\r\n";
    std::filesystem::create_directories(root / "config");
    WriteFile(root / "config/mimeapps.list", before);
    RegisterGpfFileTypes(store, program());
    EXPECT_EQ(ReadFile(root / "config/mimeapps.list"),
        "# managed by hand\r\n[Added Associations]\r\nimage/png=gimp.desktop;\r\n\r\n"
        "[Default Applications]\r\ntext/plain=gedit.desktop;\r\n"
        "application/x-gpffile=pictavo-gpffile.desktop;\r\n");
}

TEST_F(XdgStore, LeavesAMimeappsListAloneThatCannotBeRead)
{
    // A folder stands where the file should be, so reading fails. That must not be taken for an
    // empty list and replaced; the default stays unset, and the lookup reports no program.
    std::filesystem::create_directories(root / "config/mimeapps.list/inside");
    RegisterGpfFileTypes(store, program());
    EXPECT_TRUE(std::filesystem::is_directory(root / "config/mimeapps.list/inside"));
    EXPECT_EQ(command(".gpf"), "File type is not associated with a program.");
}

TEST_F(XdgStore, WritesThroughASymbolicLinkedMimeappsList)
{
    std::filesystem::create_directories(root / "dotfiles");
    std::filesystem::create_directories(root / "config");
    WriteFile(root / "dotfiles/mimeapps.list", "[Default Applications]\ntext/plain=gedit.desktop;\n");
    std::filesystem::create_symlink(root / "dotfiles/mimeapps.list", root / "config/mimeapps.list");
    RegisterGpfFileTypes(store, program());
    // The new text must land in the linked file. Putting a new file in place of the link would cut
    // the user's list off from the folder where it is kept.
    EXPECT_TRUE(std::filesystem::is_symlink(root / "config/mimeapps.list"));
    EXPECT_EQ(ReadFile(root / "dotfiles/mimeapps.list"),
        "[Default Applications]\n"
        "application/x-gpffile=pictavo-gpffile.desktop;\n"
        "text/plain=gedit.desktop;\n");
}

TEST_F(XdgStore, TheCommandIsThatOfTheFirstInstalledDefaultApplication)
{
    RegisterGpfFileTypes(store, program());
    std::filesystem::create_directories(root / "system/applications");
    WriteFile(root / "system/applications/viewer.desktop", "[Desktop Entry]\nType=Application\nExec=viewer %f\n");
    // The list is tried from the left. missing.desktop has no desktop entry in the data or system
    // folders and is passed over, then viewer.desktop is found in the system folder, so the
    // program's own entry at the end is not reached.
    WriteFile(root / "config/mimeapps.list",
        "[Default Applications]\napplication/x-gpffile=missing.desktop;../applications/viewer.desktop;"
        " viewer.desktop ;pictavo-gpffile.desktop;\n");
    EXPECT_EQ(command(".gpf"), "viewer %f");

    // The program's desktop entry is still installed, but being installed does not make it the
    // default.
    WriteFile(root / "config/mimeapps.list", "[Default Applications]\napplication/x-gpffile=missing.desktop;\n");
    EXPECT_EQ(command(".gpf"), "File type is not associated with a program.");
}

TEST_F(XdgStore, AProgramPathWithAnyCharacterComesBackAsTheExactCommand)
{
    const std::filesystem::path awkward = root / "a \"b\" $HOME `id` 100% back\\slash\nline;&|" / "pictavo";
    RegisterGpfFileTypes(store, awkward);
    std::string stored = "\"";
    stored += PathText(root.path());
    // Two layers of escapes lie on top of each other. A quote first becomes \" and then \\" in the
    // file; a backslash becomes two and then four. The line break is changed by the second layer
    // alone, to \n, and the percent sign by the first alone, to %%.
    stored += "/a \\\\\"b\\\\\" \\\\$HOME \\\\`id\\\\` 100%% back\\\\\\\\slash\\nline;&|/pictavo\" %f";
    EXPECT_EQ(storedExec(), stored);
    // Reading must undo the file's layer only and leave the Exec quoting in place, since that is
    // part of the expected command.
    EXPECT_EQ(command(".gpf2"), ExpectedOpenCommand(awkward));
}

TEST_F(XdgStore, AProgramPathThatIsNotUtf8IsNotWrittenAtAll)
{
    // A lone E9 byte is not UTF-8, so the desktop entry is refused. The default must then stay
    // unwritten too, or it would name an entry that does not exist. The lookup still finds the
    // file type, hence the message about the program and not the one about the extension.
    RegisterGpfFileTypes(store, root / "caf\xE9" / "pictavo");
    EXPECT_TRUE(FileMissing(root / "data/applications/pictavo-gpffile.desktop"));
    EXPECT_TRUE(FileMissing(root / "config/mimeapps.list"));
    EXPECT_EQ(command(".gpf"), "File type is not associated with a program.");
}

TEST_F(XdgStore, AnExtensionPointedElsewhereLeavesItsFormerFileType)
{
    RegisterGpfFileTypes(store, program());
    // Moves one extension to another type; the other one must keep the former type.
    store.setValue(".gpf", "", "otherfile");
    EXPECT_EQ(store.readValue(".gpf", "").data, "otherfile");
    EXPECT_EQ(store.readValue(".gpf2", "").data, "gpffile");
    // A name that does not form a type is ignored, and the earlier assignment remains.
    store.setValue(".gpf", "", "no/such type");
    EXPECT_EQ(store.readValue(".gpf", "").data, "otherfile");
}

TEST_F(XdgStore, ABrokenPackageIsWrittenAnew)
{
    std::filesystem::create_directories(root / "data/mime/packages");
    // The package breaks off inside a tag. It reads as if nothing were registered, and it must not
    // keep the registration from writing a full one.
    WriteFile(root / "data/mime/packages/pictavo.xml", "<mime-info><mime-type");
    EXPECT_FALSE(store.openKey(".gpf"));
    RegisterGpfFileTypes(store, program());
    EXPECT_EQ(command(".gpf"), ExpectedOpenCommand(program()));
}

TEST_F(XdgStore, TheMimeDatabaseMapsBothExtensionsToTheFileType)
{
    // The tool that builds globs2 from the packages is part of the system, so the test is skipped
    // where it is absent.
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "shared-mime-info is not installed";
    RegisterGpfFileTypes(store, program());
    const std::string globs = ReadFile(root / "data/mime/globs2");
    // A line holds the weight, the type and the pattern; 50 is the default weight, which applies
    // because the package names none. The line break at the end keeps *.gpf2 from passing for
    // *.gpf.
    EXPECT_NE(globs.find("50:application/x-gpffile:*.gpf\n"), std::string::npos) << globs;
    EXPECT_NE(globs.find("50:application/x-gpffile:*.gpf2\n"), std::string::npos) << globs;
}

TEST(UserXdgFolders, ComeFromTheEnvironmentWithTheDesktopsDefaults)
{
    // The variables belong to the whole process, so the guard names all three and is created
    // before the first change.
    const test::EnvironmentGuard guard({ "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS" });
    const std::filesystem::path home = TextPath(QDir::homePath().toStdString());
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    // A relative path does not count, so the config folder falls back to .config in the home
    // folder. In the list below, the relative and the empty part drop out and the other two keep
    // their order.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    setenv("XDG_DATA_DIRS", "/opt/share:relative::/usr/share", 1);
    XdgFolders folders = UserXdgFolders();
    EXPECT_EQ(folders.dataHome, "/srv/data");
    EXPECT_EQ(folders.configHome, home / ".config");
    EXPECT_EQ(folders.dataDirs, (std::vector<std::filesystem::path> { "/opt/share", "/usr/share" }));

    // An empty variable is treated like one that is not set.
    setenv("XDG_DATA_HOME", "", 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_DIRS");
    folders = UserXdgFolders();
    EXPECT_EQ(folders.dataHome, home / ".local/share");
    EXPECT_EQ(folders.configHome, home / ".config");
    EXPECT_EQ(folders.dataDirs, (std::vector<std::filesystem::path> { "/usr/local/share", "/usr/share" }));
}

} // namespace
} // namespace pictavo
