#include "support/runcli.h"

// Qt
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace pictavo::test {

CliRun RunCli(const std::vector<std::string>& arguments, const std::string& tmpFolder)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    if (!tmpFolder.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMP", QString::fromStdString(tmpFolder));
        process.setProcessEnvironment(environment);
    }
    process.start(QString(PICTAVO_BIN_DIR) + "/pictavo-cli", list);
    process.waitForFinished(120000);
    CliRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace pictavo::test
