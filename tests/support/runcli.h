#pragma once
// Runs the built pictavo-cli as a user would and captures what it prints.

// std
#include <map>
#include <string>
#include <vector>

namespace pictavo::test {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    long peakKilobytes = 0; // the child's peak resident set, by RunCliBytes only
};

// Runs pictavo-cli from the build's program folder, with TMP set to tmpFolder
// when it is not empty.
[[nodiscard]] CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tmpFolder = {});

// Runs program (pictavo-cli or any other) with these variables set over the
// test's own environment, in workingDirectory when it is not empty.
[[nodiscard]] CliRun RunCliProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment, const std::string& workingDirectory = {});

// Runs program with its arguments passed as the very bytes given (names that
// are no UTF-8 stay as they are), these variables set over the test's own
// environment, and measures the peak resident set of the child alone (traced
// to its exit, where the system still tells its peak).
[[nodiscard]] CliRun RunCliBytes(const std::string& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment = {});

} // namespace pictavo::test
