// pictavo-cli: the window's commands, headless, answered from the arguments.

// Qt
#include <QCoreApplication>

#include "cli/commandline.h"

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("pictavo");
    return pictavo::cli::RunCommandLine(argc, argv);
}
