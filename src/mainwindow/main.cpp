// Qt
#include <QApplication>
#include <QStringList>

// std
#include <string>
#include <vector>

#include "app/programpaths.h"
#include "app/startup.h"
#include "foundations/pathtext.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtprompter.h"

namespace {
std::vector<std::string> FileArguments()
{
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst(); // the program's own path
    std::vector<std::string> files;
    for (const QString& argument : arguments)
        files.push_back(argument.toStdString());
    return files;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pictavo"));

    pictavo::QtPrompter prompter;
    pictavo::QtProgress progress;
    const std::filesystem::path programFolder = pictavo::TextPath(QCoreApplication::applicationDirPath().toStdString());
    pictavo::Program program(pictavo::DefaultProgramPaths(programFolder), prompter, progress);
    prompter.setControls(&program.controls);

    pictavo::MainWindow window(program);
    prompter.setStatusBar(window.statusBar());
    pictavo::StartProgram(program, FileArguments());
    window.refresh();
    window.restorePlacement();
    prompter.setParent(&window);
    window.show();
    return QApplication::exec();
}
