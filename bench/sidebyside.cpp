// side_by_side RUNS LABEL PREPARE COMMAND [LABEL PREPARE COMMAND]...
//
// Times shell commands against each other: every round runs each command
// once, the rounds starting with a different command in turn, so a machine
// that slows down or speeds up during the run weighs on all of them alike.
// PREPARE (may be empty) runs untimed before each timed run. Prints per
// command: LABEL, runs, median and minimum wall time in seconds, and the
// largest peak resident set size in KiB of the command and its children.
// A command that fails ends everything with exit 1: a failed run is no time.

// POSIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// std
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Contestant {
    std::string label;
    std::string prepare;
    std::string command;
    std::vector<double> seconds;
    long peakKib = 0;
};

struct Outcome {
    bool succeeded = false;
    double seconds = 0;
    long peakKib = 0;
};

Outcome RunShell(const std::string& command)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child)
        return {};
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return { WIFEXITED(status) && WEXITSTATUS(status) == 0, elapsed.count(), usage.ru_maxrss };
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool RunOnce(Contestant& contestant)
{
    if (!contestant.prepare.empty() && !RunShell(contestant.prepare).succeeded) {
        std::fprintf(
            stderr, "side_by_side: preparing %s failed: %s\n", contestant.label.c_str(), contestant.prepare.c_str());
        return false;
    }
    const Outcome outcome = RunShell(contestant.command);
    if (!outcome.succeeded) {
        std::fprintf(stderr, "side_by_side: %s failed: %s\n", contestant.label.c_str(), contestant.command.c_str());
        return false;
    }
    contestant.seconds.push_back(outcome.seconds);
    contestant.peakKib = std::max(contestant.peakKib, outcome.peakKib);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (argc < 5 || (argc - 2) % 3 != 0 || runs < 1) {
        std::fprintf(stderr, "usage: side_by_side RUNS LABEL PREPARE COMMAND [LABEL PREPARE COMMAND]...\n");
        return 2;
    }
    std::vector<Contestant> contestants;
    for (int i = 2; i + 2 < argc; i += 3)
        contestants.push_back({ argv[i], argv[i + 1], argv[i + 2], {}, 0 });
    for (int round = 0; round < runs; ++round)
        for (std::size_t k = 0; k < contestants.size(); ++k)
            if (!RunOnce(contestants[(static_cast<std::size_t>(round) + k) % contestants.size()]))
                return 1;
    for (const Contestant& c : contestants) {
        const double fastest = *std::min_element(c.seconds.begin(), c.seconds.end());
        std::printf("%s\t%d\t%.6f\t%.6f\t%ld\n", c.label.c_str(), runs, Median(c.seconds), fastest, c.peakKib);
    }
    return 0;
}
