// "Where does it fit?": the table agrees with the library on the demo shipment, the
// section is left out of its own container, sorting keeps rows and containers
// together, and a double click chooses the row's container.
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "core/calc/SectionFit.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/Carregamento.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "shipment_editor/dialogs/FitTexts.h"
#include "shipment_editor/dialogs/TfrmWhereFits.h"

using spoolmar::dialogs::TfrmWhereFits;

namespace {

// Column 1 is parsed as a number; text that is not one ends the whole test program through qFatal
// instead of letting a parse failure's 0 slip into the order checks.
double shownLength(const QTableWidget* t, int row)
{
    bool ok = false;
    const double v = t->item(row, 1)->text().toDouble(&ok);
    if (!ok)
        qFatal("not a length: %s", qPrintable(t->item(row, 1)->text()));
    return v;
}

}  // namespace

class TestWhereFits : public QObject {
    Q_OBJECT
private slots:
    // Each test uses the shipment and section set here: the demo shipment is read once and section
    // is the first section of the first container that has any.
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        XmlDocument doc;
        doc.fileName = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
        QVERIFY(readShipment(shipment, doc));
        for (const auto& c : shipment.navio.containers)
            if (c->numTramos() > 0) {
                section = c->tramoAt(0);
                break;
            }
        QVERIFY(section);
    }

    void tableAgreesWithTheLibrary()
    {
        TfrmWhereFits d;
        d.prepare(shipment, *section);
        QCOMPARE(d.table->rowCount(), shipment.navio.numContainers());
        // The query is built from the section's own fields, so each row's expected result comes
        // from longestFit with the same inputs as the dialog.
        const spoolmar::FitSection asked{section->est, section->cheia, section->fLaps, section->tLaps, section->pAc};
        // Starting at 1e300 lets the first row pass the longest-first check whatever its length.
        double previous = 1e300;
        for (int row = 0; row < d.table->rowCount(); ++row) {
            const int c = d.containerOfRow(row);
            const Container& container = *shipment.navio.containerAt(c);
            const spoolmar::FitResult want =
                spoolmar::longestFit(container, asked, c == section->cont ? section : nullptr);
            QCOMPARE(d.table->item(row, 0)->text(), QString::fromStdString(container.nome));
            QCOMPARE(d.table->item(row, 1)->text(), FitTexts::metres(want.maxComp));
            QCOMPARE(d.table->item(row, 2)->text(), FitTexts::limitName(want.limit));
            QCOMPARE(d.fitOf(c).maxComp, want.maxComp);
            // Longest first.
            QVERIFY(shownLength(d.table, row) <= previous);
            previous = shownLength(d.table, row);
        }
        // Its own container counts the room the section itself takes.
        const Container& own = *shipment.navio.containerAt(section->cont);
        // Asking longestFit without the section as the third argument must give a strictly shorter
        // fit than the dialog reports for that same container.
        QVERIFY(d.fitOf(section->cont).maxComp > spoolmar::longestFit(own, asked).maxComp);
    }

    void sortingAndDoubleClick()
    {
        TfrmWhereFits d;
        d.prepare(shipment, *section);
        // After sorting by name, containerOfRow must still map each row to the container whose
        // name that row shows.
        d.table->sortItems(0, Qt::AscendingOrder);
        for (int row = 0; row < d.table->rowCount(); ++row)
            QCOMPARE(d.table->item(row, 0)->text(),
                     QString::fromStdString(shipment.navio.containerAt(d.containerOfRow(row))->nome));
        // After an ascending sort on column 1, each row's length is at least the previous row's,
        // so the last row holds the longest fit.
        d.table->sortItems(1, Qt::AscendingOrder);
        for (int row = 1; row < d.table->rowCount(); ++row)
            QVERIFY(shownLength(d.table, row - 1) <= shownLength(d.table, row));

        const int last = d.table->rowCount() - 1;
        const int expected = d.containerOfRow(last);
        // Emitting cellDoubleClicked directly must accept the dialog and choose the container
        // mapped to that row after both sorts.
        emit d.table->cellDoubleClicked(last, 1);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.chosen(), std::optional<int>(expected));
    }

    void closeChoosesNothing()
    {
        TfrmWhereFits d;
        ModalAnswerer answerer;
        // choose() shows the dialog modally, so this handler runs on it, checks its title and
        // clicks Close.
        answerer.handleNext([](QWidget* w) {
            auto* dlg = qobject_cast<TfrmWhereFits*>(w);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QString("Where does it fit?"));
            dlg->btClose->click();
        });
        QVERIFY(!d.choose(shipment, *section));
    }

private:
    Carregamento shipment;
    // section points into shipment's data and is set only in initTestCase.
    const Tramo* section = nullptr;
};

QTEST_MAIN(TestWhereFits)
#include "tst_where_fits.moc"
