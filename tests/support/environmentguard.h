#pragma once
// Restores environment variables that a test changes.

// std
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pictavo::test {

class EnvironmentGuard {
public:
    explicit EnvironmentGuard(std::vector<std::string> names);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // value nullopt: the variable is removed.
    static void set(const std::string& name, const std::optional<std::string>& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace pictavo::test
