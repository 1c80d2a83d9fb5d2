#include "support/runcli.h"

// Qt
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// std
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// POSIX
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundations/pathtext.h"
#include "support/tempdir.h"

extern char** environ; // NOLINT(readability-redundant-declaration): unistd.h declares it only with _GNU_SOURCE

namespace pictavo::test {

CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tmpFolder)
{
    std::map<std::string, std::string> environment;
    if (!tmpFolder.empty())
        environment["TMP"] = tmpFolder;
    return RunCliProgram(std::string(PICTAVO_BIN_DIR) + "/pictavo-cli", arguments, environment);
}

CliRun RunCliProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment, const std::string& workingDirectory)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment)
        variables.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(variables);
    if (!workingDirectory.empty())
        process.setWorkingDirectory(QString::fromStdString(workingDirectory));
    process.start(QString::fromStdString(program), list);
    process.waitForFinished(120000);
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

namespace {
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (overrides.count(text.substr(0, text.find('='))) == 0)
            variables.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        variables.push_back(name + "=" + value);
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The peak resident set of the process's memory as it stands at its exit
// (VmHWM); nullopt when the system does not tell.
std::optional<long> PeakKilobytesOf(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return std::nullopt;
}

// Follows the traced child to its end, stopped once at its exit to read its
// own peak: the rusage a parent gets would also count what the child held
// before its exec, a copy of the test's memory, and is taken only from a
// child that could not be traced (an upper bound still). The wait status, or
// nullopt.
std::optional<int> WaitMeasuringPeak(pid_t child, long& peakKilobytes)
{
    int status = 0;
    rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child)
        return std::nullopt;
    if (!WIFSTOPPED(status)) {
        peakKilobytes = usage.ru_maxrss;
        return status;
    }
    // Stopped after its exec.
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_CONT, child, nullptr, nullptr);
    for (;;) {
        if (::waitpid(child, &status, 0) != child)
            return std::nullopt;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return status;
        const bool exiting = status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
        if (exiting)
            peakKilobytes = PeakKilobytesOf(child).value_or(0);
        // Any other stop is a signal on its way to the child: it goes on.
        const long signal = exiting ? 0 : WSTOPSIG(status);
        ::ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
    }
}
} // namespace

CliRun RunCliBytes(const std::string& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment)
{
    const TempDir outputs;
    const std::string outPath = PathText(outputs / "out");
    const std::string errPath = PathText(outputs / "err");
    std::vector<std::string> argv { program };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp = EnvironmentWith(environment);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envpPointers = Pointers(envp);
    CliRun run;
    const pid_t child = ::fork();
    if (child < 0)
        return run;
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        // Where tracing is not allowed the child runs untraced.
        static_cast<void>(::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr));
        ::execve(program.c_str(), argvPointers.data(), envpPointers.data());
        ::_exit(127);
    }
    const std::optional<int> status = WaitMeasuringPeak(child, run.peakKilobytes);
    if (!status)
        return run;
    run.exitCode = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    run.out = ReadFile(outputs / "out");
    run.err = ReadFile(outputs / "err");
    return run;
}

} // namespace pictavo::test
