#pragma once
// Where a file type is tied to the program that opens it, in the shape of the
// Windows registry below HKEY_CLASSES_ROOT: keys named by their path with "\"
// between the parts, each holding named text values; the value with the empty
// name is the key's default value. Platforms without that registry map the
// keys onto their own association files.

// std
#include <memory>
#include <optional>
#include <string>

namespace pictavo {

// The registry's code for a key or value that is not there.
inline constexpr long kValueNotFound = 2;

// A value read from a key: its text, or the store's numeric error code.
struct ValueRead {
    std::optional<std::string> data;
    long errorCode = 0;
};

class AssociationStore {
public:
    virtual ~AssociationStore() = default;

    // True when the key exists and may be opened for reading.
    [[nodiscard]] virtual bool openKey(const std::string& key) = 0;
    // name empty: the key's default value.
    [[nodiscard]] virtual ValueRead readValue(const std::string& key, const std::string& name) = 0;
    // Creates the key with its missing parents; an existing key is kept.
    virtual void createKey(const std::string& key) = 0;
    virtual void setValue(const std::string& key, const std::string& name, const std::string& data) = 0;
    // Once a registration is written: lets the desktop pick up the new
    // associations.
    virtual void announceChanges() = 0;
};

// The store of this platform: the registry on Windows, the user's own
// desktop association files elsewhere.
[[nodiscard]] std::unique_ptr<AssociationStore> PlatformAssociationStore();

} // namespace pictavo
