// pictavo-cli: the window's commands, headless, answered from the arguments.

// Qt
#include <QCoreApplication>

#include "app/toolkitlog.h"
#include "cli/commandline.h"

int main(int argc, char** argv)
{
    pictavo::QuietToolkitLog();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("pictavo");
    return pictavo::cli::RunCommandLine(argc, argv);
}
