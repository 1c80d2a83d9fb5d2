// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "shell/associationlookup.h"
#include "support/memoryassociationstore.h"

namespace pictavo {
namespace {

using test::MemoryAssociationStore;

// The lookup takes two steps: the default value of the extension key names the file type, and the
// default value of that type's shell\open\command key is the command. If a key is missing, the
// command field carries a message for the user instead.
TEST(LookUpAssociation, AnswersTheCommandOrTellsWhatIsMissing)
{
    struct Case {
        const char* name;
        test::RegistryKeys keys;
        std::string command;
    };
    // In the third case ours is also present, yet theirs wins because .gpf names otherfile. The
    // last two cases differ in one point: a command key without a default value gives the message,
    // a stored empty value gives an empty command.
    const Case cases[] = {
        { "no extension key", { { ".gpf2", { { "", "gpffile" } } } }, "Unregistered file extension .gpf" },
        { "no command key", { { ".gpf", { { "", "gpffile" } } }, { "gpffile", { { "", "x" } } } },
            "File type is not associated with a program." },
        { "file type named by the extension",
            { { ".gpf", { { "", "otherfile" } } }, { "gpffile\\shell\\open\\command", { { "", "ours" } } },
                { "otherfile\\shell\\open\\command", { { "", "theirs" } } } },
            "theirs" },
        { "command key without a command",
            { { ".gpf", { { "", "gpffile" } } }, { "gpffile\\shell\\open\\command", {} } },
            "File type is not associated with a program." },
        { "empty command", { { ".gpf", { { "", "gpffile" } } }, { "gpffile\\shell\\open\\command", { { "", "" } } } },
            "" },
    };
    for (const Case& c : cases) {
        MemoryAssociationStore store;
        store.keys = c.keys;
        const AssociationLookup lookup = LookUpAssociation(store, ".gpf");
        EXPECT_EQ(lookup.command, c.command) << c.name;
        EXPECT_FALSE(lookup.readError) << c.name;
    }
}

TEST(LookUpAssociation, AFailedReadOfTheFileTypeGivesItsCodeAndNoCommand)
{
    MemoryAssociationStore store;
    // The extension key exists here but has no default value, which counts as a failed read and
    // not as an unregistered extension.
    store.keys = { { ".gpf", {} } };
    EXPECT_EQ(LookUpAssociation(store, ".gpf").readError, kValueNotFound);

    // The code planted for this key must come back unchanged.
    store.readErrors[".gpf"] = 5;
    const AssociationLookup lookup = LookUpAssociation(store, ".gpf");
    EXPECT_EQ(lookup.command, "");
    EXPECT_EQ(lookup.readError, 5);
}

TEST(LookUpAssociation, ReadsFileTypeNamesThatFitTheBuffer)
{
    // The two lengths sit on either side of the limit: a name of 127 characters is read and leads
    // to its command, one of 128 fails with code 234 although its command key exists.
    for (const std::size_t length : { std::size_t { 127 }, std::size_t { 128 } }) {
        const std::string fileType(length, 'f');
        MemoryAssociationStore store;
        store.keys = { { ".gpf", { { "", fileType } } }, { fileType + "\\shell\\open\\command", { { "", "cmd" } } } };
        const AssociationLookup lookup = LookUpAssociation(store, ".gpf");
        if (length < 128) {
            EXPECT_EQ(lookup.command, "cmd");
            EXPECT_FALSE(lookup.readError);
        } else {
            EXPECT_EQ(lookup.command, "");
            EXPECT_EQ(lookup.readError, 234);
        }
    }
}

} // namespace
} // namespace pictavo
