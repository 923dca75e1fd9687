// The section views: texts, the bend radius warning, the selected colour, the
// observation hint, which accessory icons show, and the events handed on.
#include <set>

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "helpers/GuiTestSupport.h"
#include "desktop/Icons.h"
#include "shipment_editor/views/FigureTexts.h"
#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/views/TramoViewEx.h"

namespace {

struct Section {
    Estrutura est;
    Poco poco{0, 0x0000FF, "MRL-23"};  // red, as 0xBBGGRR
    TramoTipo tipo{0, "Riser", "R", 0};
    Tramo t;

    Section()
    {
        // The cod, outer diameter and the full and empty weights per metre feed the texts in
        // figureTexts; the empty weight of 80 is what turns 1200 m into "96.0t".
        est.cod = "6in-FL";
        est.diamExt = 250;
        est.pCheia = 120;
        est.pVazia = 80;
        // t holds the addresses of the other members, so a Section must stay where it was built: a
        // copy's t would still point into the original.
        t.est = &est;
        t.poco = &poco;
        t.tipo = &tipo;
        t.comp = 1200;
        t.num = "A-17";
    }
};

// Collects the icon index of each of the six accessory slots in order, so one QCOMPARE checks them
// all; -1 stands for a slot with no icon.
QList<int> shownIcons(const TramoView& v)
{
    QList<int> icons;
    for (int k = 0; k < 6; ++k)
        icons.append(v.accessoryIcon(k));
    return icons;
}

}  // namespace

class TestSectionViews : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test.
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        // Registers the event pointer type so that the QSignalSpy in eventsGoToTheWindow can hold
        // the mouseDown signal's arguments.
        qRegisterMetaType<QMouseEvent*>();
    }

    // Each row gives a length, the full flag and an accessory weight, and expects both texts with
    // one decimal and a unit.
    void figureTexts_data()
    {
        QTest::addColumn<double>("comp");
        QTest::addColumn<bool>("cheia");
        QTest::addColumn<double>("pAc");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("weight");
        // empty: 1200 m x 80 kg/m = 96 t; full: 1200 x 120 + 500 = 144.5 t
        QTest::newRow("empty") << 1200.0 << false << 0.0 << "1200.0m" << "96.0t";
        QTest::newRow("full with accessories") << 1200.0 << true << 500.0 << "1200.0m" << "144.5t";
        // Half-way values round away from zero on the value as typed: 0.25 m is 0.3 m,
        // and 0.35 m (0.34999... in binary) is 0.4 m too.
        QTest::newRow("tie") << 0.25 << false << 0.0 << "0.3m" << "0.0t";
        QTest::newRow("tie up") << 0.35 << false << 0.0 << "0.4m" << "0.0t";
    }
    void figureTexts()
    {
        QFETCH(double, comp);
        QFETCH(bool, cheia);
        QFETCH(double, pAc);
        // Each row starts from a fresh Section and overwrites only the three fields it varies.
        Section s;
        s.t.comp = comp;
        s.t.cheia = cheia;
        s.t.pAc = pAc;
        QFETCH(QString, length);
        QFETCH(QString, weight);
        QCOMPARE(FigureTexts::sectionLength(s.t), length);
        QCOMPARE(FigureTexts::sectionWeight(s.t), weight);
    }

    // Checks which top text wins: the section number with no bend, then the centreline warning,
    // then the flag's warning, with the selected colour over all of them.
    void topLineNumberWarningAndMarked()
    {
        Section s;
        QWidget parent;
        // The compact and the wide view show the same section; the test compares their wording of
        // the same flag.
        TramoView compact(&s.t, &parent, 0, 0);
        TramoViewEx wide(&s.t, &parent, 0, 70);
        // The bend tests come from the container's figures, as the window hands them on.
        spoolmar::SectionBend bend;
        // The lambdas capture bend by reference, so each atualiza reads the value as it is then.
        // That is why every change to bend below is followed by atualiza.
        compact.setBendSource([&bend] { return bend; });
        wide.setBendSource([&bend] { return bend; });
        QCOMPARE(compact.topText(), QString("A-17"));
        QCOMPARE(compact.topTextColor(), QColor(Qt::black));

        // Bent only by the engineer's check: its own warning, and why in the hint.
        bend.centreline = true;
        compact.atualiza();
        QCOMPARE(compact.topText(), QString("MBR at centreline!"));
        QCOMPARE(compact.topTextColor(), QColor(255, 0, 0));
        QVERIFY(compact.toolTip().contains("Bent below its MBR at the centreline"));

        // With both flags set, the flag's text replaces the centreline one.
        bend.flag = true;
        compact.atualiza();
        wide.atualiza();
        QCOMPARE(compact.topText(), QString("MBR Exceeded!"));
        QCOMPARE(wide.topText(), QString("MBR under limit!"));
        QCOMPARE(compact.topTextColor(), QColor(255, 0, 0));

        // Selected: blue (0xFF0000 as 0xBBGGRR), whatever the warning.
        compact.marked = true;
        compact.atualiza();
        QCOMPARE(compact.topTextColor(), QColor(0, 0, 255));
        // Clearing both flags brings the number back, but the colour stays blue because marked is
        // still true.
        bend = {};
        compact.atualiza();
        QCOMPARE(compact.topText(), QString("A-17"));
        QCOMPARE(compact.topTextColor(), QColor(0, 0, 255));
    }

    void obsHint()
    {
        Section s;
        QWidget parent;
        TramoView v(&s.t, &parent, 0, 0);
        // With no obs and no bend, the hint is empty.
        QVERIFY(v.toolTip().isEmpty());
        s.t.obs = "Check the flange";
        v.atualiza();
        QCOMPARE(v.toolTip(), QString("Obs: Check the flange"));
        s.t.obs.clear();
        v.atualiza();
        QVERIFY(v.toolTip().isEmpty());
    }

    void wellStripInWellColour()
    {
        Section s;
        QWidget parent;
        TramoView v(&s.t, &parent, 0, 0);
        // A corner away from the name: the well's colour, red for 0x0000FF.
        QCOMPARE(v.stripImage().pixelColor(1, 1), QColor(255, 0, 0));
        // Under 0xBBGGRR this value reads as blue.
        s.poco.cor = 0xFF0000;
        v.atualiza();
        QCOMPARE(v.stripImage().pixelColor(1, 1), QColor(0, 0, 255));
    }

    // An expected index is slot*3 + value - 1 for values 1 to 3. For example, tTer (slot 5) at 1
    // gives 15, and fEnrij (slot 2) at 3 gives 8. Any other value shows no icon.
    void accessoryIcons_data()
    {
        QTest::addColumn<QList<int>>("values");  // fTer fFlan fEnrij tEnrij tFlan tTer
        QTest::addColumn<QList<int>>("icons");
        QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0, 0} << QList<int>{-1, -1, -1, -1, -1, -1};
        QTest::newRow("bottom ending 3") << QList<int>{3, 0, 0, 0, 0, 0}
                                         << QList<int>{2, -1, -1, -1, -1, -1};
        QTest::newRow("top ending 1") << QList<int>{0, 0, 0, 0, 0, 1}
                                      << QList<int>{-1, -1, -1, -1, -1, 15};
        QTest::newRow("all ones") << QList<int>{1, 1, 1, 1, 1, 1} << QList<int>{0, 3, 6, 9, 12, 15};
        QTest::newRow("all threes") << QList<int>{3, 3, 3, 3, 3, 3}
                                    << QList<int>{2, 5, 8, 11, 14, 17};
        QTest::newRow("damaged values show nothing") << QList<int>{4, -1, 0, 0, 0, 0}
                                                     << QList<int>{-1, -1, -1, -1, -1, -1};
    }
    void accessoryIcons()
    {
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, icons);
        Section s;
        s.t.fTer = values[0];
        s.t.fFlan = values[1];
        s.t.fEnrij = values[2];
        s.t.tEnrij = values[3];
        s.t.tFlan = values[4];
        s.t.tTer = values[5];
        QWidget parent;
        TramoView compact(&s.t, &parent, 0, 0);
        TramoViewEx wide(&s.t, &parent, 0, 70);
        // The parent is shown so that isVisible reports each image's own state; under a hidden
        // parent every child reads as not visible.
        parent.show();
        // The wide view is checked through its TramoView base with the same expectations.
        for (TramoView* v : {static_cast<TramoView*>(&compact), static_cast<TramoView*>(&wide)}) {
            QCOMPARE(shownIcons(*v), icons);
            for (int k = 0; k < 6; ++k)
                QCOMPARE(v->accessoryImage(k)->isVisible(), icons[k] >= 0);
            // The pipe bar shows even when no accessory does.
            QVERIFY(v->pipeBar()->isVisible());
        }
    }

    // The six images stand on the pipe bar, inside the view, without overlapping.
    void accessoryImagesSitOnThePipe()
    {
        Section s;
        QWidget parent;
        TramoView compact(&s.t, &parent, 0, 0);
        TramoViewEx wide(&s.t, &parent, 0, 70);
        for (TramoView* v : {static_cast<TramoView*>(&compact), static_cast<TramoView*>(&wide)}) {
            const QRect bar = v->pipeBar()->geometry();
            // Starts one pixel left of the bar, so the first image may begin exactly at the bar's
            // left edge.
            int prevRight = bar.left() - 1;
            for (int k = 0; k < 6; ++k) {
                const QRect r = v->accessoryImage(k)->geometry();
                QVERIFY(v->rect().contains(r));
                QVERIFY2(r.left() > prevRight, qPrintable(QString("image %1 overlaps").arg(k)));
                QVERIFY(r.left() >= bar.left() && r.right() <= bar.right());
                // Equal vertical centres: each image sits centred on the bar.
                QCOMPARE(r.center().y(), bar.center().y());
                prevRight = r.right();
            }
        }
    }

    void eventsGoToTheWindow()
    {
        Section s;
        // Value 1 makes slot 0 show an icon, so its image is visible and can take the second
        // click.
        s.t.fTer = 1;
        QWidget parent;
        TramoView v(&s.t, &parent, 0, 0);
        // Shown so that the synthetic clicks are delivered to live widgets.
        parent.show();
        QSignalSpy down(&v, &TramoView::mouseDown);
        QTest::mouseClick(&v, Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
        // A click on a child picture is the view's as well.
        QTest::mouseClick(v.accessoryImage(0), Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
        // One signal per click, each carrying the view itself as its first argument, even the
        // click on the child image.
        QCOMPARE(down.count(), 2);
        QCOMPARE(down.at(0).at(0).value<TramoView*>(), &v);
        QCOMPARE(down.at(1).at(0).value<TramoView*>(), &v);
    }

    void iconsAreDistinctAndSized()
    {
        // Runs the same checks for the small and the large size.
        for (bool large : {false, true}) {
            std::set<QByteArray> seen;
            for (int i = 0; i < spoolmar::icons::kAccessoryIcons; ++i) {
                const QPixmap p = spoolmar::icons::accessoryIcon(i, large);
                // Three icons share each slot's size. For example, icons 6, 7 and 8 all take slot
                // 2's size.
                QCOMPARE(p.size(), spoolmar::icons::accessorySlotSize(i / 3, large));
                const QImage img = p.toImage().convertToFormat(QImage::Format_ARGB32);
                // Drawn from the shared pictogram: a good part of the icon is painted.
                int painted = 0;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        painted += qAlpha(img.pixel(x, y)) > 128;
                // Passes when at least a quarter of the pixels are more than half opaque.
                QVERIFY2(painted * 4 >= img.width() * img.height(),
                         qPrintable(QString("icon %1 is nearly empty: %2 pixels").arg(i).arg(painted)));
                // Raw bytes of the same ARGB32 format, so identical pictures give identical keys;
                // set::insert reports false for a repeat.
                QByteArray bytes(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
                QVERIFY2(seen.insert(bytes).second, qPrintable(QString("icon %1 repeats another").arg(i)));
            }
        }
        // A sheet of every icon for a visual check.
        const QString out = qEnvironmentVariable("SPOOLMAR_RENDER_DIR");
        // The sheet is written only when the variable names a folder, and it is never compared.
        if (!out.isEmpty()) {
            // Each icon gets a 64 px column, with large icons at y 4, small at y 50, and the three
            // kind icons in 30 px steps at y 64.
            QImage sheet(18 * 64, 80, QImage::Format_RGB32);
            sheet.fill(Qt::white);
            QPainter p(&sheet);
            for (int i = 0; i < spoolmar::icons::kAccessoryIcons; ++i) {
                p.drawPixmap(i * 64 + 2, 4, spoolmar::icons::accessoryIcon(i, true));
                p.drawPixmap(i * 64 + 2, 50, spoolmar::icons::accessoryIcon(i, false));
            }
            for (int tipo = 0; tipo < 3; ++tipo)
                p.drawPixmap(tipo * 30, 64, spoolmar::icons::kindIcon(tipo, 14));
            p.end();
            sheet.save(out + "/icons.png");
        }
        // Indices just outside 0 to 17 give a null pixmap.
        QVERIFY(spoolmar::icons::accessoryIcon(18, false).isNull());
        QVERIFY(spoolmar::icons::accessoryIcon(-1, true).isNull());
        for (int tipo = 0; tipo < 3; ++tipo)
            QVERIFY(!spoolmar::icons::tabIcon(spoolmar::icons::TabKindBase + tipo).isNull());
        // The expand and collapse card icons must differ pixel for pixel.
        QVERIFY(spoolmar::icons::cardIcon(spoolmar::icons::CardExpand).toImage() != spoolmar::icons::cardIcon(spoolmar::icons::CardCollapse).toImage());
    }
};

QTEST_MAIN(TestSectionViews)
#include "tst_section_views.moc"
