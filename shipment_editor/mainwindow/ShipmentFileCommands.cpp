#include "shipment_editor/mainwindow/ShipmentFileCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/files/SameFile.h"
#include "core/files/ShipFile.h"
#include "core/ship/Navio.h"
#include "core/support/Reporter.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "desktop/RecentFiles.h"
#include "desktop/ReadFaultText.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/mainwindow/TfrmMain.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"

ShipmentFileCommands::ShipmentFileCommands(TfrmMain& frame, Controlador& ctl) : frame_(frame), ctl_(ctl) {}

QString ShipmentFileCommands::chooseFile(const QString& title, const QString& filter, const QString& suffix,
                                         const QString& startFolder)
{
    QFileDialog dlg(&frame_, title, startFolder, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(suffix);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
}

void ShipmentFileCommands::chooseNew()
{
    const QString start = QString::fromStdString(ctl_.paths.navios);
    const QString path = frame_.chooseShipFile
        ? frame_.chooseShipFile(start)
        : chooseFile(qtr("Select a Ship"), qtr("Spoolmar Ship File (*.vdn)"), QStringLiteral("vdn"), start);
    if (path.isEmpty())
        return;
    newShipment(path);
}

bool ShipmentFileCommands::newShipment(const QString& shipPath)
{
    Navio ship;
    XmlDocument doc;
    doc.fileName = shipPath.toStdString();
    const spoolmar::ReadResult read = loadShip(ship, doc);
    if (read) {
        frame_.addShipmentWindow(new TfrmCarregamento(ship, ctl_.config));
        // As Open does: the shipment is made, and the user learns what cannot be true.
        spoolmar::warnOfBreaches(spoolmar::validate(ship));
    } else {
        spoolmar::reportReadFault(spoolmar::FileRole::Ship, read);
    }
    frame_.updateShipmentCommands();
    return static_cast<bool>(read);
}

void ShipmentFileCommands::chooseOpen()
{
    QString start = frame_.usuario ? QString::fromStdString(frame_.usuario->getUltimaPasta()) : QString();
    // A user who never opened a shipment starts where the ships are (the demo folder of
    // a new installation) rather than in whatever folder the program was started from.
    if (start.isEmpty())
        start = QString::fromStdString(ctl_.paths.navios);
    const QString path = frame_.chooseShipmentFile
        ? frame_.chooseShipmentFile(start)
        : chooseFile(qtr("Open Shipment"), qtr("Spoolmar Shipment File (*.vdf)"), QStringLiteral("vdf"), start);
    if (path.isEmpty())
        return;
    openShipment(path);
}

bool ShipmentFileCommands::openShipment(const QString& path)
{
    for (TfrmCarregamento* w : frame_.shipmentWindows()) {
        if (spoolmar::sameFile(w->fileName().toStdString(), path.toStdString())) {
            reportMessage("File is already opened!", MsgIcon::Warning);
            if (QMdiSubWindow* sub = frame_.subWindowOf(w))
                frame_.mdiArea->setActiveSubWindow(sub);
            return false;
        }
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    OpenedShipmentWindow opened = openShipmentWindow(absolute);
    const spoolmar::ReadResult& read = opened.read;
    const bool ok = static_cast<bool>(read);
    if (ok) {
        auto* window = opened.window.release();
        frame_.addShipmentWindow(window);
        if (frame_.recentFiles)
            frame_.recentFiles->add(absolute);
        qCInfo(logFiles).noquote() << "opened" << absolute;
        spoolmar::warnOfBreaches(spoolmar::validate(window->carregamento()));
    } else {
        qCWarning(logFiles).noquote() << "could not open" << absolute << "-" << QString::fromStdString(read.detail);
        spoolmar::reportReadFault(spoolmar::FileRole::Shipment, read);
    }
    // The next Open starts where this one ended, whether the file could be read or not.
    const QString& programFolder = frame_.editorLauncher().programFolder;
    if (!programFolder.isEmpty())
        QDir::setCurrent(programFolder);
    if (frame_.usuario)
        frame_.usuario->setUltimaPasta(
            QDir::toNativeSeparators(QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    frame_.updateShipmentCommands();
    return ok;
}

void ShipmentFileCommands::openFileArgument(const QString& path)
{
    if (path.endsWith(QStringLiteral(".vdn"), Qt::CaseInsensitive))
        newShipment(path);
    else
        openShipment(path);
}

void ShipmentFileCommands::save()
{
    if (TfrmCarregamento* w = frame_.activeShipment())
        w->save();
}

void ShipmentFileCommands::saveAs()
{
    if (TfrmCarregamento* w = frame_.activeShipment())
        w->saveAs();
}

void ShipmentFileCommands::saveAll()
{
    for (TfrmCarregamento* w : frame_.shipmentWindows()) {
        if (QMdiSubWindow* sub = frame_.subWindowOf(w))
            frame_.mdiArea->setActiveSubWindow(sub);  // the user sees which one a Save As dialog is for
        w->save();
    }
}

void ShipmentFileCommands::close()
{
    TfrmCarregamento* w = frame_.activeShipment();
    if (QMdiSubWindow* sub = w ? frame_.subWindowOf(w) : nullptr)
        sub->close();
    frame_.updateShipmentCommands();
}
