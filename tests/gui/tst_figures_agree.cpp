// The figures a shipment window shows (each page's labels, each card's, the header's
// total) are the very texts the report prints, for the demo and for loads made from
// it, in English and in Portuguese.
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../core/SectionLengths.h"
#include "../core/HostileFiles.h"
#include "core/calc/ShipmentFigures.h"
#include "core/containers/Container.h"
#include "core/draw/MeasuringCanvas.h"
#include "core/draw/RecordingCanvas.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ShipmentReport.h"
#include "core/support/LocalNumber.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"

using namespace spoolmar;

namespace {

// The report's pages as recorded drawing calls: what it prints, text by text.
struct Pages : report::ReportSurface {
    Canvas& newPage() override
    {
        pages.push_back(std::make_unique<RecordingCanvas>());
        return *pages.back();
    }
    Canvas& measuringCanvas() override { return measuring; }
    // A text printed whole, or (startsWith) one that begins with `text`.
    bool has(const QString& text, bool startsWith = false) const
    {
        const std::string t = text.toStdString();
        for (const auto& p : pages)
            for (const auto& call : p->of(RecordingCanvas::Op::Text))
                if (startsWith ? call.text.rfind(t, 0) == 0 : call.text == t)
                    return true;
        return false;
    }
    std::vector<std::unique_ptr<RecordingCanvas>> pages;
    MeasuringCanvas measuring;
};

report::PrinterCaps a4()
{
    report::PrinterCaps p;
    p.ppi = 600;
    p.physicalWidth = p.printableWidth = 4961;
    p.physicalHeight = p.printableHeight = 7016;
    return p;
}

// The demo with every section given a length between 1 and 4000 m.
std::string generated(const std::string& demo, std::mt19937& random)
{
    return withSectionLengths(demo, [&] {
        const double length = std::uniform_real_distribution<double>(1, 4000)(random);
        return showEditable(std::round(length * 10) / 10, NumberStyle::of("en"));
    });
}

// What follows `caption` in a label's text.
QString after(const QLabel* l, const QString& caption)
{
    const QString t = l->text();
    return t.startsWith(caption) ? t.mid(caption.size()) : QStringLiteral("<%1>").arg(t);
}

}  // namespace

class TestFiguresAgree : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        QVERIFY(dir_.isValid());
    }

    void windowAndReportAgree_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("round");
        for (const char* language : {"en", "pt_BR"})
            for (int round = 0; round < 4; ++round)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(language).arg(round)))
                    << QString::fromLatin1(language) << round;
    }
    void windowAndReportAgree()
    {
        QFETCH(QString, language);
        QFETCH(int, round);
        applyLanguage(language.toStdString());
        const std::string demo = hostile::readText(SPOOLMAR_EXAMPLES "/demo-shipment.vdf");
        std::mt19937 random(35 + static_cast<unsigned>(round));
        const std::string text = round == 0 ? demo : generated(demo, random);
        const QString path = dir_.filePath(QStringLiteral("load%1.vdf").arg(round));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(text.data(), static_cast<qint64>(text.size()));
        }
        ModalAnswerer answers;
        auto w = openShipmentWindow(path).window;
        QVERIFY(w);
        w->resize(1280, 800);
        const ShipmentDocument& doc = w->document();
        const Carregamento& s = doc.shipment();

        report::ReportJob job;
        job.shipment = &s;
        job.figures = &doc.figures();
        for (const auto& c : s.navio.containers)
            job.sideViewList.push_back(c.get());
        Pages pages;
        report::ShipmentReport(job, {}).layout(pages, report::ReportGeometry::forPreview(a4(), 96), 0);

        for (int i = 0; i < s.navio.numContainers(); ++i) {
            const Container& c = *s.navio.containerAt(i);
            const QString name = QString::fromStdString(c.nome);
            const ContainerTab* page = w->containerTab(i);
            const ContainerView* card = w->containerView(i);
            QVERIFY(page && card);
            // The page prints as the report does, word for word.
            // Each label holds a figure (not an empty text, which any text would begin with).
            for (const QLabel* l : {page->weightLabel(), page->volumeLabel(), page->heightLabel(), card->weightLabel(),
                                    card->volumeLabel(), card->heightLabel()})
                QVERIFY2(l->text().contains(QRegularExpression(QStringLiteral(": \\d"))), qPrintable(name + ": " + l->text()));
            for (const QLabel* l : {page->weightLabel(), page->volumeLabel(), page->heightLabel()})
                QVERIFY2(pages.has(l->text()), qPrintable(name + ": " + l->text()));
            // The card says it shorter: the same figure, without the safety factor's note.
            for (const QLabel* l : {card->weightLabel(), card->volumeLabel(), card->heightLabel()})
                QVERIFY2(pages.has(l->text(), true), qPrintable(name + ": " + l->text()));
            if (c.tipo == kReel)
                QVERIFY2(pages.has(card->clearanceLabel()->text()),
                         qPrintable(name + ": " + card->clearanceLabel()->text()));
        }
        // The header's total is the report's gross weight.
        const QString total = after(w->headerLabels()[0], qtr("Total Weight: "));
        QVERIFY2(total.endsWith(QLatin1Char('t')) && total.front().isDigit(), qPrintable(total));
        QVERIFY2(pages.has(qtr("Gross Weight (with safety factors): ") + total, true), qPrintable(total));
        // Short as the label is, it says what the weight holds when pointed at (the total,
        // then the load's balance).
        for (const QLabel* l : w->headerLabels())
            QCOMPARE(l->toolTip().section(QLatin1Char('\n'), 0, 0),
                     qtr("With the weight safety factors and the containers' own weight, as the "
                         "report's gross weight"));
        applyLanguage("en");
    }
};

QTEST_MAIN(TestFiguresAgree)
#include "tst_figures_agree.moc"
