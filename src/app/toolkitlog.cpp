/*
 * Installs a Qt message handler that passes on fatal messages only; lines logged before the call
 * are not affected.
 */
#include "app/toolkitlog.h"

// Qt
#include <QString>
#include <QtGlobal>

// std
#include <cstdio>

namespace pictavo {

namespace {
void DropAllButFatal(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}
} // namespace

void QuietToolkitLog()
{
    // Being set is enough, whatever the value.
    if (!qEnvironmentVariableIsSet(kToolkitLogVariable))
        qInstallMessageHandler(DropAllButFatal);
}

} // namespace pictavo
