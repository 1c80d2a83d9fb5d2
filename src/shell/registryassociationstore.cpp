#ifdef _WIN32

#include "shell/associationstore.h"

// std
#include <algorithm>
#include <string>

// Windows
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <shlobj.h>
#include <windows.h>

#include "foundations/textencoding.h"

namespace pictavo {

namespace {
// Writes go to the user's own classes, which need no administrator. Reads
// take a key from the user's classes when it is there, else from the
// machine's: the order of Windows' merged HKEY_CLASSES_ROOT view, spelled out
// because not every registry merges the two (Wine's does not), and a
// registration the start-up check cannot see would be offered again at every
// start.
const std::wstring kClasses = L"Software\\Classes\\";

// nullptr names a key's default value.
const wchar_t* ValueName(const std::wstring& name)
{
    return name.empty() ? nullptr : name.c_str();
}

class OpenedKey {
public:
    OpenedKey() = default;
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;
    ~OpenedKey()
    {
        if (handle != nullptr)
            RegCloseKey(handle);
    }
    HKEY handle = nullptr;
};

LONG OpenUserKey(const std::string& key, OpenedKey& opened)
{
    return RegCreateKeyExW(HKEY_CURRENT_USER, (kClasses + WideFromUtf8(key)).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
        &opened.handle, nullptr);
}

LONG OpenClassesKey(const std::string& key, REGSAM access, OpenedKey& opened)
{
    const std::wstring path = kClasses + WideFromUtf8(key);
    const LONG user = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &opened.handle);
    if (user != ERROR_FILE_NOT_FOUND)
        return user;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &opened.handle);
}

class RegistryAssociationStore final : public AssociationStore {
public:
    bool openKey(const std::string& key) override
    {
        OpenedKey opened;
        return OpenClassesKey(key, KEY_READ, opened) == ERROR_SUCCESS;
    }

    ValueRead readValue(const std::string& key, const std::string& name) override
    {
        OpenedKey opened;
        LONG result = OpenClassesKey(key, KEY_QUERY_VALUE, opened);
        if (result != ERROR_SUCCESS)
            return { std::nullopt, result };
        const std::wstring wideName = WideFromUtf8(name);
        DWORD type = 0;
        DWORD size = 0;
        result = RegQueryValueExW(opened.handle, ValueName(wideName), nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS)
            return { std::nullopt, result };
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return { std::nullopt, ERROR_UNSUPPORTED_TYPE };
        std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = size;
        result = RegQueryValueExW(
            opened.handle, ValueName(wideName), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
        if (result != ERROR_SUCCESS)
            return { std::nullopt, result };
        data.resize(bytes / sizeof(wchar_t));
        data.erase(std::min(data.find(L'\0'), data.size()));
        return { Utf8FromWide(data), 0 };
    }

    void createKey(const std::string& key) override
    {
        OpenedKey opened;
        OpenUserKey(key, opened);
    }

    void setValue(const std::string& key, const std::string& name, const std::string& data) override
    {
        OpenedKey opened;
        if (OpenUserKey(key, opened) != ERROR_SUCCESS)
            return;
        const std::wstring wideName = WideFromUtf8(name);
        const std::wstring wideData = WideFromUtf8(data);
        RegSetValueExW(opened.handle, ValueName(wideName), 0, REG_SZ, reinterpret_cast<const BYTE*>(wideData.c_str()),
            static_cast<DWORD>((wideData.size() + 1) * sizeof(wchar_t)));
    }

    void announceChanges() override { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }
};
} // namespace

std::unique_ptr<AssociationStore> PlatformAssociationStore()
{
    return std::make_unique<RegistryAssociationStore>();
}

} // namespace pictavo

#endif
