/*
 * Keeps registry keys and values in nested maps whose comparison ignores case, so lookups by
 * differently cased names meet the same entry. Keys must be created before values can be set in
 * them.
 */
#include "support/memoryassociationstore.h"

// std
#include <algorithm>
#include <cctype>

namespace pictavo::test {

bool IgnoringCase::operator()(const std::string& a, const std::string& b) const
{
    // The unsigned char parameters matter: std::tolower is undefined for negative values other
    // than EOF.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

bool MemoryAssociationStore::openKey(const std::string& key)
{
    return keys.count(key) != 0;
}

ValueRead MemoryAssociationStore::readValue(const std::string& key, const std::string& name)
{
    // Checked before the key itself, so a chosen error is reported even for a key that doesn't
    // exist.
    if (const auto error = readErrors.find(key); error != readErrors.end())
        return { std::nullopt, error->second };
    const auto found = keys.find(key);
    if (found == keys.end())
        return { std::nullopt, kValueNotFound };
    const auto value = found->second.find(name);
    if (value == found->second.end())
        return { std::nullopt, kValueNotFound };
    return { value->second, 0 };
}

void MemoryAssociationStore::createKey(const std::string& key)
{
    // For a\b\c this creates a, then a\b; the full key follows after the loop. Existing keys keep
    // their values.
    for (std::size_t separator = key.find('\\'); separator != std::string::npos;
         separator = key.find('\\', separator + 1))
        keys[key.substr(0, separator)];
    keys[key];
}

void MemoryAssociationStore::setValue(const std::string& key, const std::string& name, const std::string& data)
{
    // Without the key the value is dropped silently, since operator[] would otherwise create the
    // key.
    if (keys.count(key) != 0)
        keys[key][name] = data;
}

} // namespace pictavo::test
