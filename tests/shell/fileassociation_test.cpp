// std
#include <filesystem>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/pathtext.h"
#include "shell/fileassociation.h"
#include "shell/gpfassociation.h"
#include "support/memoryassociationstore.h"

namespace pictavo {
namespace {

using test::MemoryAssociationStore;
using test::RegistryKeys;

// The blank in the folder name makes a command without quotes show up as a wrong result.
const std::filesystem::path kProgram = "/opt/Pic Tools/pictavo";

// Gives a complete association from which a test changes just the field it is about. The
// association writes into the caller's store when createAssociation() runs, so the store must
// outlive it.
FileAssociation FilledAssociation(MemoryAssociationStore& store)
{
    FileAssociation association(store, kProgram);
    association.strExt = ".gpf";
    association.strAppID = "gpffile";
    association.strFileType = "Graphic Patch File";
    association.strExePath = "/opt/Pic Tools/pictavo";
    association.strIcon = "pictavo.ico";
    association.strNewFileType = "NullFile";
    association.strOpenCommand = "open-command";
    return association;
}

TEST(RegisterGpfFileTypes, WritesTheStateOfBothExtensionsAndAnnouncesItOnce)
{
    MemoryAssociationStore store;
    RegisterGpfFileTypes(store, kProgram);

    const std::string command = ExpectedOpenCommand(kProgram);
    const std::string icon = ProgramIconReference(kProgram);
    // The whole store is compared, so a surplus key fails the test as well. The keys shell and
    // shell\open hold no values; they exist as parents of the command key.
    const RegistryKeys expected = {
        { ".gpf", { { "", "gpffile" } } },
        { ".gpf\\ShellNew", { { "NullFile", "" } } },
        { ".gpf2", { { "", "gpffile" } } },
        { ".gpf2\\ShellNew", { { "NullFile", "" } } },
        { "gpffile", { { "", "Graphic Patch File" } } },
        { "gpffile\\DefaultIcon", { { "", icon } } },
        { "gpffile\\shell", {} },
        { "gpffile\\shell\\open", {} },
        { "gpffile\\shell\\open\\command", { { "", command } } },
    };
    EXPECT_EQ(store.keys, expected);
    // Two extensions are written, but the change is announced once for both.
    EXPECT_EQ(store.announcements, 1);
}

TEST(ExpectedOpenCommand, QuotesTheProgramPathAndPassesTheFile)
{
#ifdef _WIN32
    // On Windows the slashes turn into backslashes and the file is passed as a quoted "%1"; the
    // icon is the first one in the program file, written as the path and ",0".
    EXPECT_EQ(ExpectedOpenCommand("C:/Pic Tools/pictavo.exe"), "\"C:\\Pic Tools\\pictavo.exe\" \"%1\"");
    EXPECT_EQ(ProgramIconReference("C:/Pic Tools/pictavo.exe"), "C:\\Pic Tools\\pictavo.exe,0");
#else
    EXPECT_EQ(ExpectedOpenCommand(kProgram), "\"/opt/Pic Tools/pictavo\" %f");
    // The folder 100%$"x" shows each rule at once: the percent sign doubles, while the dollar sign
    // and the quotes get a backslash. The %f at the end stays single because it is the real field
    // code.
    EXPECT_EQ(ExpectedOpenCommand("/opt/100%$\"x\"/pictavo"), "\"/opt/100%%\\$\\\"x\\\"/pictavo\" %f");
    EXPECT_EQ(ProgramIconReference(kProgram), "pictavo");
#endif
}

TEST(CreateAssociation, RefusesWithoutExtensionOrFileTypeAndWritesNothing)
{
    for (const bool emptyExtension : { true, false }) {
        MemoryAssociationStore store;
        FileAssociation association = FilledAssociation(store);
        (emptyExtension ? association.strExt : association.strAppID).clear();
        EXPECT_EQ(association.createAssociation(), 1) << emptyExtension;
        EXPECT_TRUE(store.keys.empty()) << emptyExtension;
    }
}

TEST(CreateAssociation, WritesTheIconFromTheIconReference)
{
    struct Case {
        std::string icon;
        std::string exePath;
        std::optional<std::string> stored; // nullopt: no DefaultIcon key
    };
    const std::string program = PathText(kProgram);
    // A whole number, with or without a minus sign, is an icon index and is put after the program
    // path: "3" gives the path and ",3". That path is the one given to the constructor, not
    // strExePath. Other text such as "3a" is stored as it stands. An empty icon falls back to
    // strExePath, and if that is empty too, no key is written.
    const Case cases[] = {
        { "pictavo.ico", "/bin/x", "pictavo.ico" },
        { "3", "/bin/x", program + ",3" },
        { "-101", "/bin/x", program + ",-101" },
        { "3a", "/bin/x", "3a" },
        { "", "/bin/x", "/bin/x" },
        { "", "", std::nullopt },
    };
    for (const Case& c : cases) {
        MemoryAssociationStore store;
        FileAssociation association = FilledAssociation(store);
        association.strIcon = c.icon;
        association.strExePath = c.exePath;
        EXPECT_EQ(association.createAssociation(), 0);
        const auto key = store.keys.find("gpffile\\DefaultIcon");
        if (!c.stored) {
            EXPECT_EQ(key, store.keys.end()) << c.icon;
            continue;
        }
        // The assertion ends the test when the key is missing, so the next line does not
        // dereference the end iterator.
        ASSERT_NE(key, store.keys.end()) << c.icon;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(key->second, (test::RegistryValues { { "", *c.stored } })) << c.icon;
    }
}

TEST(CreateAssociation, WritesTheNewFileEntryOfItsKind)
{
    struct Case {
        std::string kind;
        std::optional<test::RegistryValues> shellNew; // nullopt: no ShellNew key
    };
    // The kind doubles as the value name under ShellNew. Command and FileName store
    // strNewFileCommand, NullFile stores an empty text, and a kind outside these three writes no
    // key.
    const Case cases[] = {
        { "NullFile", test::RegistryValues { { "NullFile", "" } } },
        { "Command", test::RegistryValues { { "Command", "make-new" } } },
        { "FileName", test::RegistryValues { { "FileName", "make-new" } } },
        { "Template", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        MemoryAssociationStore store;
        FileAssociation association = FilledAssociation(store);
        association.strNewFileType = c.kind;
        association.strNewFileCommand = "make-new";
        association.createAssociation();
        const auto key = store.keys.find(".gpf\\ShellNew");
        if (!c.shellNew) {
            EXPECT_EQ(key, store.keys.end()) << c.kind;
            continue;
        }
        ASSERT_NE(key, store.keys.end()) << c.kind;
        EXPECT_EQ(key->second, *c.shellNew) << c.kind;
        // For NullFile the call also clears the field in the association, so a later use of the
        // same object no longer has the former command.
        EXPECT_EQ(association.strNewFileCommand, c.kind == "NullFile" ? "" : "make-new");
    }
}

TEST(CreateAssociation, LeavesTheDescriptionOutWhenItIsEmpty)
{
    MemoryAssociationStore store;
    FileAssociation association = FilledAssociation(store);
    association.strFileType.clear();
    EXPECT_EQ(association.createAssociation(), 0);
    // The file type key still exists, because the icon and command keys lie below it; it just has
    // no default value.
    EXPECT_EQ(store.keys.at("gpffile"), test::RegistryValues {});
    EXPECT_EQ(store.keys.at("gpffile\\shell\\open\\command"), (test::RegistryValues { { "", "open-command" } }));
}

TEST(CreateContextMenuItem, WritesTheVerbsCommand)
{
    MemoryAssociationStore store;
    FileAssociation association = FilledAssociation(store);
    association.createContextMenuItem("print", "print-command");
    // The verb becomes a key of its own under shell, next to where open would stand.
    EXPECT_EQ(store.keys.at("gpffile\\shell\\print\\command"), (test::RegistryValues { { "", "print-command" } }));
}

} // namespace
} // namespace pictavo
