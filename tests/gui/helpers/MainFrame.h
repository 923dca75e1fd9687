#pragma once
// A shipment editor's main window on a temporary installation, for the window tests.
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "helpers/GuiTestSupport.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/mainwindow/TfrmMain.h"
#include "shipment_editor/mainwindow/UserDataServer.h"

namespace GuiTestSupport {

const QString kExamples = QStringLiteral(SPOOLMAR_EXAMPLES);

// A program folder with Paths.ini, Spoolmar.ini, a users file and a copy of the demo
// shipment, so nothing outside the temporary folder changes.
struct Installation {
    QTemporaryDir dir;
    Controlador ctl;
    QString users, shipment;

    explicit Installation(const std::vector<Usuario>& records = {})
    {
        users = dir.filePath("users.dat");
        shipment = dir.filePath("shipments/Demo Shipment.vdf");
        QDir(dir.path()).mkpath("shipments");
        QFile::copy(kExamples + "/demo-shipment.vdf", shipment);
        writeUsersFile(users, records);
        writeText(dir.filePath("Paths.ini"),
                  "[PATHS]\nestruturas=" + (kExamples + "/structures.xml").toUtf8() + "\nnavios=" +
                      kExamples.toUtf8() + "/\nusuarios=" + users.toUtf8() + "\nimagem=" +
                      dir.path().toUtf8() + "/\nimageActive=0\n");
        writeText(dir.filePath("Spoolmar.ini"),
                  "[LOCK]\nuser=\n[WELLS]\np0_n=Alpha-1\np0_c=255\np1_n=Bravo-2\np1_c=65280\n"
                  "[SECTION_TYPES]\nt0_n=Riser\nt0_s=RS\nt1_n=Flowline\nt1_s=FL\n");
        ctl.iniciar(dir.filePath("Spoolmar").toStdString());
    }
};

// A main window whose file choices are answered by the test and whose login is skipped
// unless a test asks for it.
struct Frame {
    TfrmMain main;
    QString nextShip, nextShipment;

    explicit Frame(Installation& inst) : main(inst.ctl)
    {
        main.loginOnShow = false;
        main.editorLauncher().programFolder = inst.dir.path();
        main.server()->setPort(0);
        main.chooseShipFile = [this](const QString&) { return nextShip; };
        main.chooseShipmentFile = [this](const QString&) { return nextShipment; };
    }
    void loginAs(const Usuario& u)
    {
        main.runLogin = [u](const std::string&) { return std::optional<Usuario>(u); };
        QVERIFY(main.login());
    }
};

} // namespace GuiTestSupport
