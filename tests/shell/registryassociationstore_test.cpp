// std
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

// Windows
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "shell/associationlookup.h"
#include "shell/gpfassociation.h"

namespace pictavo {
namespace {

// These are the classes cleared around each test. The last one is planted in the machine's classes
// by one test and must go as well.
const wchar_t* const kRegisteredKeys[] = { L".gpf", L".gpf2", L"gpffile", L"otherfile" };

// Wine's ntdll exports wine_get_version and the one of Windows does not, so finding the function
// tells the two apart.
bool RunsUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Deletes each key with everything below it. The results are ignored because a key that does not
// exist yet is the normal case before a test.
void RemoveClasses(HKEY root)
{
    for (const wchar_t* key : kRegisteredKeys)
        RegDeleteTreeW(root, (std::wstring(L"Software\\Classes\\") + key).c_str());
}

// Reads the unnamed value of the key. The size counts bytes, not characters, and RegGetValueW()
// makes sure that a string ends with a zero, so the buffer can be turned into a string directly. A
// missing key, another value type or a text longer than the buffer gives nullopt.
std::optional<std::wstring> DefaultValue(HKEY root, const std::wstring& key)
{
    wchar_t data[512];
    DWORD size = sizeof data;
    if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

// Creates the key if needed. The size is in bytes and includes the closing zero: "otherfile" has 9
// characters, so (9 + 1) * 2 = 20 bytes. A failed assertion leaves this helper only, the calling
// test goes on.
void SetDefaultValue(HKEY root, const std::wstring& key, const std::wstring& data)
{
    ASSERT_EQ(RegSetKeyValueW(root, key.c_str(), nullptr, REG_SZ, data.c_str(),
                  static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
}

// Opening does not create the key, so the check leaves the registry as it was.
bool KeyExists(HKEY root, const std::wstring& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// These tests rewrite the user's association of .gpf and .gpf2; they run only
// in Wine's throwaway prefix, never against a real user's registry.
class RegistryAssociationStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!RunsUnderWine())
            GTEST_SKIP() << "rewrites the user's file associations; runs under Wine only";
        // Clearing before the test as well removes what an aborted earlier run may have left.
        RemoveClasses(HKEY_CURRENT_USER);
        RemoveClasses(HKEY_LOCAL_MACHINE);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown() even after SetUp() has skipped the test. Without this check
        // the skip would still delete the user's real keys.
        if (!RunsUnderWine())
            return;
        RemoveClasses(HKEY_CURRENT_USER);
        RemoveClasses(HKEY_LOCAL_MACHINE);
    }

    std::unique_ptr<AssociationStore> store = PlatformAssociationStore();
};

TEST_F(RegistryAssociationStoreTest, StartupCheckRegisterAndCheckAgain)
{
    const std::filesystem::path program = "C:/Pic Tools/pictavo.exe";
    // Proves the clean start: without it, the checks after the registration could pass on old
    // keys.
    for (const char* extension : kGpfExtensions)
        EXPECT_EQ(
            LookUpAssociation(*store, extension).command, std::string("Unregistered file extension ") + extension);

    RegisterGpfFileTypes(*store, program);

    for (const char* extension : kGpfExtensions) {
        const AssociationLookup lookup = LookUpAssociation(*store, extension);
        EXPECT_EQ(lookup.command, "\"C:\\Pic Tools\\pictavo.exe\" \"%1\"") << extension;
        EXPECT_FALSE(lookup.readError) << extension;
    }
}

TEST_F(RegistryAssociationStoreTest, WritesThePerUserClassesOnly)
{
    RegisterGpfFileTypes(*store, "C:/Pic Tools/pictavo.exe");

    const std::wstring classes = L"Software\\Classes\\";
    EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, classes + L".gpf"), L"gpffile");
    EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, classes + L".gpf2"), L"gpffile");
    EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, classes + L"gpffile"), L"Graphic Patch File");
    EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, classes + L"gpffile\\DefaultIcon"), L"C:\\Pic Tools\\pictavo.exe,0");
    EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, classes + L"gpffile\\shell\\open\\command"),
        L"\"C:\\Pic Tools\\pictavo.exe\" \"%1\"");
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, classes + L".gpf\\ShellNew"));
    // Nothing may reach the machine's classes, which apply to all users.
    for (const wchar_t* key : kRegisteredKeys)
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, classes + key));
}

TEST_F(RegistryAssociationStoreTest, AProgramFolderWithCyrillicLettersReadsBackAsWritten)
{
    RegisterGpfFileTypes(*store, std::filesystem::path(u8"C:/Программы/pictavo.exe"));

    // The store hands out UTF-8 in a plain std::string; the cast lets the u8 literal be used where
    // its characters have a type of their own.
    EXPECT_EQ(LookUpAssociation(*store, ".gpf").command,
        std::string(reinterpret_cast<const char*>(u8"\"C:\\Программы\\pictavo.exe\" \"%1\"")));
    // Looks past the store at the registry itself. The letters are written as code points, so a
    // wrong conversion that cancels out between writing and reading still shows.
    EXPECT_EQ(DefaultValue(HKEY_CURRENT_USER, L"Software\\Classes\\gpffile\\shell\\open\\command"),
        L"\"C:\\\x041F\x0440\x043E\x0433\x0440\x0430\x043C\x043C\x044B\\pictavo.exe\" \"%1\"");
}

TEST_F(RegistryAssociationStoreTest, TheUsersClassesComeBeforeTheMachinesAsInTheMergedView)
{
    const std::wstring classes = L"Software\\Classes\\";
    // With the user's classes empty, the machine's entries answer. After the registration both
    // exist, the user's come first, and the machine's value is still there unchanged.
    SetDefaultValue(HKEY_LOCAL_MACHINE, classes + L".gpf", L"otherfile");
    SetDefaultValue(HKEY_LOCAL_MACHINE, classes + L"otherfile\\shell\\open\\command", L"other.exe \"%1\"");
    EXPECT_EQ(LookUpAssociation(*store, ".gpf").command, "other.exe \"%1\"");

    RegisterGpfFileTypes(*store, "C:/Pic Tools/pictavo.exe");

    EXPECT_EQ(LookUpAssociation(*store, ".gpf").command, "\"C:\\Pic Tools\\pictavo.exe\" \"%1\"");
    EXPECT_EQ(DefaultValue(HKEY_LOCAL_MACHINE, classes + L".gpf"), L"otherfile");
}

} // namespace
} // namespace pictavo
