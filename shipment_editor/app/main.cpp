// Spoolmar, the shipment editor: one copy per user session, a login, then the
// multi-document window of shipments.
#include <clocale>
#include <exception>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "qtadapter/InstanceLock.h"
#include "qtadapter/MessageBoxReporter.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/mainwindow/AppInfo.h"
#include "shipment_editor/mainwindow/TfrmMain.h"
#include "shipment_editor/mainwindow/ToolbarIcons.h"

namespace {

// Commands that throw are reported and the program goes on.
class SpoolmarApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), QString::fromStdString(appTitle()), QString::fromLocal8Bit(e.what()));
        } catch (...) {
            QMessageBox::critical(activeWindow(), QString::fromStdString(appTitle()), qtr("Unexpected error."));
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    SpoolmarApplication app(argc, argv);
    // Numbers with a point whatever the system locale says; files and screens agree.
    // Qt has just taken the system locale for the C library too; numbers printed by the
    // library and the views keep the point whatever the system says.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    QApplication::setApplicationName(QStringLiteral("Spoolmar"));
    QApplication::setWindowIcon(ToolbarIcons::programa());

    InstanceLock lock(QString::fromLatin1(AppInfo::kInstanceName));
    if (!lock.tryAcquire())
        return 0;  // another copy runs: end at once, silently

    initTranslation(localeDirBesideProgram().toStdString());
    applyLanguage("en");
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
