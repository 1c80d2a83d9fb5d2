#pragma once
// An association store in memory that behaves as the registry does: key and
// value names ignore case, creating a key creates its parents, and reads of
// chosen keys can be made to fail with an error code.

// std
#include <map>
#include <string>

#include "shell/associationstore.h"

namespace pictavo::test {

struct IgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const;
};

using RegistryValues = std::map<std::string, std::string, IgnoringCase>;
using RegistryKeys = std::map<std::string, RegistryValues, IgnoringCase>;

class MemoryAssociationStore final : public AssociationStore {
public:
    RegistryKeys keys;
    std::map<std::string, long, IgnoringCase> readErrors; // key -> code every read of its values fails with
    int announcements = 0;

    bool openKey(const std::string& key) override;
    ValueRead readValue(const std::string& key, const std::string& name) override;
    void createKey(const std::string& key) override;
    void setValue(const std::string& key, const std::string& name, const std::string& data) override;
    void announceChanges() override { ++announcements; }
};

} // namespace pictavo::test
