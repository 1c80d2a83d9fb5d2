/*
 * Remembers the values of the named environment variables on construction and puts them back on
 * destruction, so what a test sets in between ends with the guard's scope.
 */
#include "support/environmentguard.h"

// std
#include <cstdlib>

namespace pictavo::test {

EnvironmentGuard::EnvironmentGuard(std::vector<std::string> names)
{
    for (std::string& name : names) {
        const char* value = std::getenv(name.c_str());
        // A variable that was unset is kept as nullopt, so the destructor removes it again. The
        // string copy keeps the value when the environment changes later.
        saved_.emplace_back(std::move(name), value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
}

EnvironmentGuard::~EnvironmentGuard()
{
    for (const auto& [name, value] : saved_)
        set(name, value);
}

void EnvironmentGuard::set(const std::string& name, const std::optional<std::string>& value)
{
#ifdef _WIN32
    // An empty value removes the variable on Windows.
    _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
#endif
}

} // namespace pictavo::test
