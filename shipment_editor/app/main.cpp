// Spoolmar, the shipment editor: one copy per user session, a login, then the
// multi-document window of shipments.
#include <exception>

#include <QApplication>
#include <QMessageBox>

#include "core/support/Reporter.h"
#include "desktop/GuardedApplication.h"
#include "qtadapter/InstanceLock.h"
#include "qtadapter/MessageBoxReporter.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/mainwindow/AppInfo.h"
#include "shipment_editor/mainwindow/TfrmMain.h"

int main(int argc, char* argv[])
{
    spoolmar::GuardedApplication app(argc, argv);

    InstanceLock lock(QString::fromLatin1(AppInfo::kInstanceName));
    if (!lock.tryAcquire())
        return 0;  // another copy runs: end at once, silently

    spoolmar::prepareProgram("Spoolmar");
    setAppTitle(AppInfo::title());
    MessageBoxReporter boxes;
    setReporter(&boxes);

    int rc = 0;
    try {
        Controlador ctl;
        Controlador::setInstance(&ctl);
        ctl.iniciar();

        TfrmMain main(ctl);
        // Shipment files given as arguments open after the login, like a double-clicked file.
        for (const QString& arg : QApplication::arguments().mid(1))
            if (!arg.startsWith(QLatin1Char('-')))
                main.filesToOpen << arg;
        boxes.setParent(&main);
        main.showMaximized();
        rc = app.exec();
        boxes.setParent(nullptr);
        Controlador::setInstance(nullptr);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QString::fromStdString(appTitle()), QString::fromLocal8Bit(e.what()));
        rc = 1;
    }
    setReporter(nullptr);
    lock.release();
    return rc;
}
