// Qt
#include <QApplication>
#include <QStringList>

// std
#include <string>
#include <vector>

#include "app/programpaths.h"
#include "app/startup.h"
#include "app/toolkitlog.h"
#include "foundations/pathtext.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/qtprompter.h"

namespace {
// The arguments Qt has not taken for itself. On POSIX systems they are the
// very bytes of the command line, so a file name that is no UTF-8 opens;
// Windows gives them to Qt in UTF-16, which it turns into UTF-8.
std::vector<std::string> FileArguments(int argc, char** argv)
{
    std::vector<std::string> files;
#ifdef _WIN32
    static_cast<void>(argc);
    static_cast<void>(argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst(); // the program's own path
    for (const QString& argument : arguments)
        files.push_back(argument.toStdString());
#else
    for (int i = 1; i < argc; ++i)
        files.emplace_back(argv[i]);
#endif
    return files;
}
} // namespace

int main(int argc, char** argv)
{
    pictavo::QuietToolkitLog();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pictavo"));

    pictavo::QtPrompter prompter;
    pictavo::QtProgress progress;
    pictavo::Program program(pictavo::DefaultProgramPaths(pictavo::ProgramFolder()), prompter, progress);
    prompter.setControls(&program.controls);

    pictavo::MainWindow window(program);
    prompter.setStatusBar(window.statusBar());
    pictavo::StartProgram(program, FileArguments(argc, argv));
    window.refresh();
    window.restorePlacement();
    prompter.setParent(&window);
    window.show();
    return QApplication::exec();
}
