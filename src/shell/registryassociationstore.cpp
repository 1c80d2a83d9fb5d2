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

namespace pictavo {

namespace {
// Reads go through HKEY_CLASSES_ROOT, the merged view of the user's and the
// machine's classes. Writes go to the user's own classes, which need no
// administrator and come first in that view.
const std::wstring kUserClasses = L"Software\\Classes\\";

std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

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
    return RegCreateKeyExW(HKEY_CURRENT_USER, (kUserClasses + Wide(key)).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
        &opened.handle, nullptr);
}

class RegistryAssociationStore final : public AssociationStore {
public:
    bool openKey(const std::string& key) override
    {
        OpenedKey opened;
        return RegOpenKeyExW(HKEY_CLASSES_ROOT, Wide(key).c_str(), 0, KEY_READ, &opened.handle) == ERROR_SUCCESS;
    }

    ValueRead readValue(const std::string& key, const std::string& name) override
    {
        OpenedKey opened;
        LONG result = RegOpenKeyExW(HKEY_CLASSES_ROOT, Wide(key).c_str(), 0, KEY_QUERY_VALUE, &opened.handle);
        if (result != ERROR_SUCCESS)
            return { std::nullopt, result };
        const std::wstring wideName = Wide(name);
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
        return { Utf8(data), 0 };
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
        const std::wstring wideName = Wide(name);
        const std::wstring wideData = Wide(data);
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
