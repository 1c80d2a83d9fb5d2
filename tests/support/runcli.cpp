#include "support/runcli.h"

// Qt
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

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

} // namespace pictavo::test
