#include "tools/cli/OffscreenQt.h"

#ifdef SPOOLMAR_HAVE_QT
#include <cstdio>

#include <QByteArray>
#include <QString>

namespace {

void cliMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Debug output and notices about the session's environment are for developers; real
    // failures come back to the command as errors and are said there.
    if (type == QtDebugMsg || type == QtInfoMsg || text.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "spoolmar-cli: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

std::unique_ptr<QGuiApplication> startOffscreenQt()
{
    qInstallMessageHandler(cliMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "spoolmar-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}
#endif
