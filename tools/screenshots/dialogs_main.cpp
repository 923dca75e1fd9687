// Pictures of the shipment editor's dialogs on the demo shipment, in English and in
// Portuguese: the section dialog (new and edited, with the fit line), the wells, the
// container settings of a reel and of a basket, and "Where does it fit?".
//
//   spoolmar-dialog-screenshots [output folder]     (default: screenshots)
//   spoolmar-dialog-screenshots --try section|wells|container|fits [en|pt_BR]
//       opens that dialog modally on the demo shipment, to try it by hand; prints the result.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>

#include "core/formats/ShipmentFile.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/dialogs/TfrmContainer.h"
#include "shipment_editor/dialogs/TfrmTramo.h"
#include "shipment_editor/dialogs/TfrmWell.h"
#include "shipment_editor/dialogs/TfrmWhereFits.h"
#include "shipment_editor/mainwindow/AppInfo.h"

namespace {

class PrintReporter : public Reporter {
public:
    // Prints each message to standard error instead of showing it, so neither a picture run nor a
    // trial run waits on a message box.
    void report(const Message& m) override { std::fprintf(stderr, "message: %s\n", m.text.c_str()); }
};

// Shows the widget, grabs it into the PNG at path, prints "wrote" or "FAILED" with the widget's
// size, then hides it again so the same dialog object can be prepared and saved once more.
bool save(QWidget* w, const QString& path)
{
    w->show();
    // Ten rounds of event processing let layout and painting finish before the grab; grabbing
    // straight after show() could catch an unfinished widget.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    const bool ok = w->grab().save(path);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "FAILED", qPrintable(path), w->width(), w->height());
    w->hide();
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt has just taken the system locale for the C library too, so numbers are forced back to the
    // point separator.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    // Trial mode needs both "--try" and a dialog name; with "--try" alone it is taken as the
    // output folder name.
    const bool trying = argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--try");
    const QString out = QDir(argc > 1 && !trying ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots")).absolutePath();
    QDir().mkpath(out);
    initTranslation(catalogueFolderOfProgram().toStdString());
    setAppTitle(AppInfo::title());
    PrintReporter reporter;
    setReporter(&reporter);

    Carregamento shipment;
    XmlDocument doc;
    doc.fileName = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
    BDEstruturas db;
    XmlDocument dbDoc;
    // A missing demo shipment or structures database ends the run with status 1 before any window
    // opens.
    if (!readShipment(shipment, doc) || !loadDatabase(db, dbDoc, std::string(SPOOLMAR_EXAMPLES) + "/structures.xml"))
        return 1;
    const Tramo* section = nullptr;
    int reel = -1, basket = -1;
    // Keeps the first section found and the indexes of the first reel and first basket; -1 means
    // the ship has no container of that kind.
    for (int i = 0; i < shipment.navio.numContainers(); ++i) {
        const Container* c = shipment.navio.containerAt(i);
        if (!section && c->numTramos() > 0)
            section = c->tramoAt(0);
        if (c->tipo == kReel && reel < 0)
            reel = i;
        if (c->tipo == kBasket && basket < 0)
            basket = i;
    }
    // Every dialog here needs a section, so a shipment with no sections at all gives status 1.
    if (!section)
        return 1;

    if (trying) {
        // The language is the third argument, "en" when it is absent.
        applyLanguage(argc > 3 ? argv[3] : "en");
        const QString which = QString::fromLocal8Bit(argv[2]);
        if (which == QLatin1String("section")) {
            spoolmar::dialogs::TfrmTramo d;
            const auto t = d.novoTramo(shipment, db, section->cont);
            std::printf("%s\n", t ? QStringLiteral("section %1 m of %2").arg(t->comp).arg(QString::fromStdString(t->est->cod)).toUtf8().constData() : "cancelled");
        } else if (which == QLatin1String("wells")) {
            spoolmar::dialogs::TfrmWell d;
            d.setCaption("Wells in ", QString::fromStdString(shipment.nome));
            d.setWells(shipment.pocos);
            std::printf("%s\n", d.exec() == QDialog::Accepted ? "ok" : "cancelled");
        } else if (which == QLatin1String("container")) {
            spoolmar::dialogs::TfrmContainer d;
            // Falls back to container 0 when there is no reel; containers exist here, since a
            // section was found in one.
            const auto s = d.configura(*shipment.navio.containerAt(std::max(reel, 0)));
            std::printf("%s\n", s ? QStringLiteral("factors %1 %2").arg(s->fSegVol).arg(s->fSegPeso).toUtf8().constData() : "cancelled");
        } else {
            spoolmar::dialogs::TfrmWhereFits d;
            const auto c = d.choose(shipment, *section);
            std::printf("%s\n", c ? shipment.navio.containerAt(*c)->nome.c_str() : "cancelled");
        }
        return 0;
    }

    int failures = 0;
    for (const char* lang : {"en", "pt_BR"}) {
        applyLanguage(lang);
        const QString suffix = QStringLiteral("-%1.png").arg(QLatin1String(lang));
        spoolmar::dialogs::TfrmTramo tramo;
        tramo.prepareEdit(*section, shipment, db);
        // Types 99999 into the length field so the edit picture shows that value instead of the
        // section's stored length.
        tramo.txtComp->setText(QStringLiteral("99999"));
        failures += !save(&tramo, out + "/dialog-section-edit" + suffix);
        // The same dialog is re-prepared for a new section in the first section's container after
        // its edit picture is taken.
        tramo.prepareNew(shipment, db, section->cont);
        failures += !save(&tramo, out + "/dialog-section-new" + suffix);

        spoolmar::dialogs::TfrmWell wells;
        wells.setCaption("Wells in ", QString::fromStdString(shipment.nome));
        wells.setWells(shipment.pocos);
        failures += !save(&wells, out + "/dialog-wells" + suffix);

        spoolmar::dialogs::TfrmContainer container;
        // Reel and basket pictures are skipped when the ship has no such container; one dialog
        // serves both.
        if (reel >= 0) {
            container.prepare(*shipment.navio.containerAt(reel));
            failures += !save(&container, out + "/dialog-container-reel" + suffix);
        }
        if (basket >= 0) {
            container.prepare(*shipment.navio.containerAt(basket));
            failures += !save(&container, out + "/dialog-container-basket" + suffix);
        }

        spoolmar::dialogs::TfrmWhereFits fits;
        fits.prepare(shipment, *section);
        failures += !save(&fits, out + "/dialog-where-fits" + suffix);
    }
    // Exit status is 1 if any of the pictures in either language failed to save.
    return failures == 0 ? 0 : 1;
}
