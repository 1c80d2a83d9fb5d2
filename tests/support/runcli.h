#pragma once
// Runs the built pictavo-cli as a user would and captures what it prints.

// std
#include <string>
#include <vector>

namespace pictavo::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs pictavo-cli from the build's program folder, with TMP set to tmpFolder
// when it is not empty.
[[nodiscard]] CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tmpFolder = {});

} // namespace pictavo::test
