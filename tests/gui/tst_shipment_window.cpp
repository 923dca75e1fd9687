// The shipment window: header names and weights, legend, ship view lines,
// caption and saving, the close question, opening bad files, selection.
// With SPOOLMAR_RENDER_DIR set, renderScreens writes pictures of the window and
// its views in both languages for a visual check.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include "../core/CaptureReporter.h"
#include "core/calc/ShipmentFigures.h"
#include "core/formats/XmlDocument.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ShipmentFixture.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/settings/Configuracao.h"
#include "shipment_editor/shipment/ShipmentHeader.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/ShipmentWindowOpening.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"
#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/views/ViewParts.h"

namespace {

// Counts pixels whose QColor equals c exactly. QColor equality also compares the colour spec and
// alpha, so a pixel blended or antialiased toward c is not counted. An empty image gives 0.
int countPixels(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                ++n;
    return n;
}

}  // namespace

using spoolmar::ReadFault;

// QtTest runs each private slot as one test, in declaration order, with initTestCase first. dir_
// is shared by all of them and lives for the whole run. Tests that open the default "north.vdf"
// overwrite it each time. Tests that save, rename or reopen a file pass their own name, so they
// keep a file of their own.
class TestShipmentWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Writes the fixture shipment and opens it in a window.
    std::unique_ptr<TfrmCarregamento> open(bool withGroups = true, const QString& name = "north.vdf")
    {
        // withGroups chooses the fixture shipment with port and starboard groups, or the variant
        // whose containers have none.
        auto s = ShipmentFixture::shipment(withGroups);
        const QString path = dir_.filePath(name);
        // A failed write returns null, so the caller's QVERIFY(w) fails instead of opening a stale
        // file.
        if (!ShipmentFixture::save(*s, path))
            return nullptr;
        // The in-memory shipment is dropped before opening. Everything the window shows therefore
        // comes from reading the file back.
        s.reset();
        // Only the window is kept from the opening result. On a refused file it is null, and the
        // read fault is discarded.
        auto w = openShipmentWindow(path).window;
        if (w)
            w->resize(1280, 800);
        return w;
    }

private slots:
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        // QVariant and QSignalSpy need this meta-type registration to carry a QMouseEvent pointer.
        qRegisterMetaType<QMouseEvent*>();
        // Creating the temporary directory can fail. Every test writes into it, so the run stops
        // here if it did.
        QVERIFY(dir_.isValid());
    }

    void headerShowsGroupWeights()
    {
        auto w = open();
        QVERIFY(w);
        w->show();
        Carregamento& s = w->carregamento();
        const auto labels = w->headerLabels();
        // There is one total label plus one per group, and the grouped fixture has two groups.
        QCOMPARE(labels.size(), size_t(3));
        // Converts kilograms to tonnes with one decimal. For example, 12345 kg becomes 12.345 and
        // is shown as "12.3t".
        const auto tonnes = [](double kg) { return QString::number(kg * 0.001, 'f', 1) + "t"; };
        // The shipment's and each group's total weight hold the containers' own weight.
        const auto gross = [&](int i) {
            // Gross weight is the calculated load weight plus the container's own weight pCont.
            return spoolmar::containerFigures(*s.navio.containerAt(i)).weight + s.navio.containerAt(i)->pCont;
        };
        // The total sums every container, including ungrouped ones, so it can exceed the sum of
        // the group labels.
        double all = 0;
        for (int i = 0; i < s.navio.numContainers(); ++i)
            all += gross(i);
        // A zero own weight would make gross and net equal, and the comparisons below could not
        // tell whether pCont was added.
        QVERIFY(s.navio.containerAt(0)->pCont > 0);
        QCOMPARE(labels[0]->text(), "Total Weight: " + tonnes(all));
        // Each group label equals one container's gross weight, so in the fixture containers 0 and
        // 1 are each alone in their group.
        QCOMPARE(labels[1]->text(), " - Port: " + tonnes(gross(0)));
        QCOMPARE(labels[2]->text(), " - Starboard: " + tonnes(gross(1)));
        // Bold, in the group's colour, each 10 pixels after the previous one.
        QCOMPARE(labels[1]->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
        QCOMPARE(labels[2]->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
        QVERIFY(labels[1]->font().bold());
        for (size_t i = 1; i < labels.size(); ++i) {
            // Each label starts 10 pixels after the previous one ends, on the same baseline row.
            QCOMPARE(labels[i]->x(), labels[i - 1]->x() + labels[i - 1]->width() + 10);
            QCOMPARE(labels[i]->y(), labels[i - 1]->y());
        }
        // The box holds them all and stays anchored to the right of the header.
        int x = labels[0]->width() + 10;
        for (size_t i = 1; i < labels.size(); ++i)
            x += labels[i]->width() + 10;
        QGroupBox* box = w->shipBox();
        // The box adds 30 pixels to the run. With x = 300 it is 330 wide.
        QCOMPARE(box->width(), x + 30);
        // The box sits 70 pixels plus its run width from the right edge of its parent. This keeps
        // it anchored right as the window width changes.
        QCOMPARE(box->x(), box->parentWidget()->width() - x - 70);
        QVERIFY(labels.back()->geometry().right() < box->width());
        // The title is the ship's name framed by brackets and two spaces on each side.
        QCOMPARE(box->title(), QString("[  Seven Seas  ]"));
        QVERIFY(w->legend()->isVisible());
    }

    void weightsUseAPointWhateverTheLocale()
    {
        // German uses a comma as its decimal separator. Setting it as default before opening
        // checks that the weight text does not follow the default locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto w = open();
        QVERIFY(w);
        // The default is reset before any check can fail and return early, so later tests do not
        // inherit the German locale.
        QLocale::setDefault(QLocale::c());
        QVERIFY(w);
        const QString text = w->headerLabels()[0]->text();
        // The total must end in digits, a point, one digit and "t". A comma would fail the match.
        QVERIFY2(text.contains(QRegularExpression(R"(: \d+\.\dt$)")), qPrintable(text));
    }

    void shipWithoutGroups()
    {
        auto w = open(false, "nogroups.vdf");
        QVERIFY(w);
        w->show();
        // With no groups only the total label remains, and the legend is hidden.
        QCOMPARE(w->headerLabels().size(), size_t(1));
        QVERIFY(!w->legend()->isVisible());
        // Every line to a card is in the no-group colour.
        QVERIFY(countPixels(w->shipViewImage(), QColor(0xD2, 0xB4, 0x8C)) > 0);
        // No red pixel at all proves that no line took the Port group's colour.
        QCOMPARE(countPixels(w->shipViewImage(), QColor(0xC0, 0, 0)), 0);
    }

    void shipViewLinesInGroupColours()
    {
        auto w = open();
        QVERIFY(w);
        const QImage& img = w->shipViewImage();
        // The colours must match exactly, so these lines are drawn without blending at these
        // pixels.
        QVERIFY(countPixels(img, QColor(0xC0, 0, 0)) > 0);     // Port
        QVERIFY(countPixels(img, QColor(0, 0x80, 0)) > 0);     // Starboard
        QVERIFY(countPixels(img, QColor(0xD2, 0xB4, 0x8C)) > 0);  // the carousel has no group
        // The line runs from the container's place on the ship to the middle of its card,
        // 77 pixels below the card's top.
        const Carregamento& s = w->carregamento();
        const Container* c = s.navio.containerAt(2);
        // Pixels per unit of ship length: the hull is drawn 677 pixels long. For example, comp =
        // 100 gives 6.77 pixels per unit.
        const double scale = 677.0 / s.navio.comp;
        // The ship's x grows rightward from the image's horizontal centre, and its y is flipped
        // and offset by 388 pixels. Both coordinates are truncated to whole pixels.
        const QPointF start(int(c->x * scale + img.width() / 2), int(-c->y * scale + 388));
        ContainerView* card = w->containerView(2);
        // The line's end is 85 pixels right of the card's left edge.
        const QPointF end(card->card()->x() + 85, card->card()->y() + 77);
        const QPoint near = (start + (end - start) * 0.9).toPoint();
        int hits = 0;
        // A 5x5 window around the sample absorbs rounding of the line's path. One matching pixel
        // is enough.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                hits += img.pixelColor(near + QPoint(dx, dy)) == QColor(0xD2, 0xB4, 0x8C);
        QVERIFY(hits > 0);
    }

    void pagesAndCardsPerContainer()
    {
        auto w = open();
        QVERIFY(w);
        QCOMPARE(w->numContainerViews(), 3);
        // Four pages: the ship view first, then one page per container in ship order.
        QCOMPARE(w->pages()->count(), 4);
        QCOMPARE(w->pages()->tabText(0), QString("Ship View"));
        QCOMPARE(w->pages()->tabText(1), QString("R1"));
        // Page 1 is the first reel and page 3 the first carousel, so tab titles are container
        // names.
        QCOMPARE(w->pages()->tabText(3), QString("C1"));
        // Container 0 holds two sections. They appear on both its page and its card.
        QCOMPARE(w->containerTab(0)->views().size(), size_t(2));
        QCOMPARE(w->containerView(0)->views().size(), size_t(2));
        // The cards show the figures of the calculation the pages ran.
        Container* reel = w->carregamento().navio.containerAt(0);
        QVERIFY(spoolmar::containerFigures(*reel).pctVol > 0);
        QCOMPARE(w->containerView(0)->volumeLabel()->text(),
                 "Volume: " + QString::number(spoolmar::containerFigures(*reel).pctVol, 'f', 2) + "%");
    }

    void newShipmentCaptionAndSave()
    {
        Configuracao config;
        // These well and type settings are read back from the shipment at the end of this block.
        // This shows that a new shipment copies them from the configuration.
        config.pocos[0].nome = "MRL-23";
        config.pocos[0].cor = 0x0000FF;
        config.tipos[1].nome = "Riser";
        TfrmCarregamento w(ShipmentFixture::ship(), config);
        // Nothing to save before the first edit (the ship and the templates hold it all);
        // modified from then on, and clean again when every edit is undone.
        QCOMPARE(w.windowTitle(), QString("New Shipment"));
        QVERIFY(!w.isModified());
        // rename returns true when it changes the name. The change goes onto the document's undo
        // stack.
        QVERIFY(w.document().rename("Campos"));
        QCOMPARE(w.windowTitle(), QString("New Shipment*"));
        w.document().undoStack()->undo();
        QVERIFY(!w.isModified());
        QCOMPARE(w.windowTitle(), QString("New Shipment"));
        w.document().undoStack()->redo();
        QVERIFY(w.isModified());
        w.document().undoStack()->undo();
        // After the last undo the default name is back, while the copied settings were never part
        // of an edit.
        QCOMPARE(QString::fromStdString(w.carregamento().nome), QString("New Shipment"));
        QCOMPARE(w.carregamento().pocos[0].nome, std::string("MRL-23"));
        QCOMPARE(w.carregamento().tipos[1].nome, std::string("Riser"));

        // Save goes to Save As for a shipment without a file; Cancel changes nothing.
        int asked = 0;
        QString answer;
        // Replaces the file dialog. An empty returned string stands for a cancelled choice.
        w.setSaveFileChooser([&](QWidget*, const QString&) {
            ++asked;
            return answer;
        });
        // Without a file, save asks for a name once. An empty answer makes it fail and leaves the
        // caption alone.
        QVERIFY(!w.save());
        QCOMPARE(asked, 1);
        QCOMPARE(w.windowTitle(), QString("New Shipment"));

        answer = dir_.filePath("new.vdf");
        // The spy is created before the save so it records the caption change that the save
        // causes.
        QSignalSpy captions(&w, &TfrmCarregamento::captionChanged);
        QVERIFY(w.save());
        // The caption is the file's name; the whole path is in the Window menu's tip.
        QCOMPARE(w.windowTitle(), QString("new.vdf"));
        QVERIFY(!w.isModified());
        // Only at least one emission is required, since more than one caption update may happen
        // during the save.
        QVERIFY(captions.count() >= 1);
        QVERIFY(QFile::exists(answer));

        // The saved file opens again.
        const auto again = openShipmentWindow(answer).window;
        QVERIFY(again);
        QCOMPARE(QString::fromStdString(again->carregamento().nome), QString("New Shipment"));
        QCOMPARE(again->windowTitle(), QString("new.vdf"));
    }

    void failedSaveKeepsTheShipmentModified()
    {
        auto w = open(true, "keep.vdf");
        QVERIFY(w);
        const QString path = w->fileName();
        // The original file's bytes are kept to prove below that the failed save did not touch it.
        const QByteArray before = GuiTestSupport::fileBytes(path);
        QVERIFY(w->document().rename("Renamed"));
        QCOMPARE(w->windowTitle(), QFileInfo(path).fileName() + "*");

        // The reporter records messages for inspection, so exactly one report can be asserted.
        CaptureReporter capture;
        // A path inside folders that do not exist, so writing it fails.
        w->setSaveFileChooser([&](QWidget*, const QString&) { return dir_.filePath("no/such/folder/x.vdf"); });
        QVERIFY(!w->saveAs());
        QCOMPARE(capture.messages.size(), size_t(1));
        // The message is identified by its untranslated template, so the check holds in any
        // language.
        QCOMPARE(capture.messages[0].id, std::string("Could not write %1 (%2).\nThe file on disk is as it was."));
        QVERIFY(w->isModified());
        // The shipment keeps its own file, which is untouched.
        QCOMPARE(w->fileName(), path);
        QCOMPARE(w->windowTitle(), QFileInfo(path).fileName() + "*");
        QCOMPARE(GuiTestSupport::fileBytes(path), before);
    }

    void closeQuestion()
    {
        auto w = open(true, "close.vdf");
        QVERIFY(w);
        w->show();
        int asked = 0;
        // Cancel is the first answer, so the modified window below refuses to close.
        QMessageBox::StandardButton answer = QMessageBox::Cancel;
        w->setSaveQuestion([&](QWidget*) {
            ++asked;
            return answer;
        });
        // Not modified: closes without asking.
        QVERIFY(w->close());
        QCOMPARE(asked, 0);

        w->show();
        QVERIFY(w->document().rename("Changed"));
        // With Cancel the close is refused and the window stays shown, after exactly one question.
        QVERIFY(!w->close());
        QCOMPARE(asked, 1);
        QVERIFY(w->isVisible());

        // Yes with a cancelled file choice for a shipment without a file keeps it too.
        answer = QMessageBox::Yes;
        Configuracao config;
        TfrmCarregamento fresh(ShipmentFixture::ship(), config);
        fresh.setSaveQuestion([&](QWidget*) { return answer; });
        // Always returns an empty name, so saving the file-less shipment is cancelled and its
        // close is refused.
        fresh.setSaveFileChooser([](QWidget*, const QString&) { return QString(); });
        fresh.show();
        QVERIFY(fresh.document().rename("Fresh"));  // untouched, it would close unasked
        QVERIFY(!fresh.close());
        QVERIFY(fresh.isVisible());

        // Yes saves, then closes.
        QSignalSpy closed(w.get(), &TfrmCarregamento::windowClosed);
        QVERIFY(w->close());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isModified());
        // The file is read back to confirm the rename was written before the close.
        const auto reread = openShipmentWindow(w->fileName()).window;
        QVERIFY(reread);
        QCOMPARE(reread->carregamento().nome, std::string("Changed"));

        answer = QMessageBox::No;
        // No discards the changes, so the modified, file-less window closes without saving.
        QVERIFY(fresh.close());
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<QString>("file");
        // The fault is stored as an int, so the column needs no meta-type registration for
        // ReadFault.
        QTest::addColumn<int>("fault");
        QTest::newRow("missing structure") << "shipment_missing_structure.vdf" << int(ReadFault::MissingReference);
        QTest::newRow("missing container") << "shipment_missing_container.vdf" << int(ReadFault::MissingReference);
        QTest::newRow("truncated") << "shipment_truncated.vdf" << int(ReadFault::NotWellFormed);
        QTest::newRow("bad number") << "shipment_bad_number.vdf" << int(ReadFault::BadContent);
        // A path that does not exist reports NotFound rather than a read or content fault.
        QTest::newRow("no file") << "does_not_exist.vdf" << int(ReadFault::NotFound);
    }
    // No window, and why: the file and the cause for the one message the program shows.
    void badFilesAreRefused()
    {
        QFETCH(QString, file);
        QFETCH(int, fault);
        // SPOOLMAR_TEST_DATA is the folder of the prepared bad files. A bare name there becomes a
        // full path.
        const QString path = QString(SPOOLMAR_TEST_DATA) + "/" + file;
        const OpenedShipmentWindow opened = openShipmentWindow(path);
        QVERIFY(!opened.window);
        QCOMPARE(int(opened.read.fault), fault);
        // The reported path is exactly the one passed in, with no normalisation.
        QCOMPARE(opened.read.path, path.toStdString());
        QVERIFY(!opened.read.detail.empty());
    }

    void wellsAndTypesNumberedByPosition()
    {
        auto w = open();
        QVERIFY(w);
        for (int i = 0; i < 10; ++i) {
            // After loading, the first ten wells and types each have an id equal to their
            // position.
            QCOMPARE(w->carregamento().pocos[static_cast<size_t>(i)].id, i);
            QCOMPARE(w->carregamento().tipos[static_cast<size_t>(i)].id, i);
        }
    }

    void selectionByMouse()
    {
        auto w = open();
        QVERIFY(w);
        w->show();
        ContainerView* card = w->containerView(0);
        TramoView* a = card->views()[0];
        TramoView* b = card->views()[1];
        // A plain click selects one section and marks its view.
        QTest::mouseClick(a, Qt::LeftButton);
        QCOMPARE(w->selection().size(), size_t(1));
        QVERIFY(a->marked);
        // Ctrl adds to the selection instead of replacing it.
        QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(w->selection().size(), size_t(2));
        // Ctrl on a section already selected removes it and clears its mark.
        QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(w->selection().size(), size_t(1));
        QVERIFY(!a->marked);
        QVERIFY(b->marked);
        // A plain click replaces the selection.
        QTest::mouseClick(a, Qt::LeftButton);
        QCOMPARE(w->selection().size(), size_t(1));
        QVERIFY(a->marked && !b->marked);
        // A click on the empty list of the container, or a page change, empties it.
        QTest::mouseClick(card->sectionList()->area(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(w->selection().empty());
        QTest::mouseClick(b, Qt::LeftButton);
        // Index 2 is the second container's page. Any change of page is expected to clear the
        // selection.
        w->pages()->setCurrentIndex(2);
        QVERIFY(w->selection().empty());
        QVERIFY(!b->marked);
    }

    // At the start nothing is selected and the clipboard is empty: Copy, Cut, Paste,
    // Remove and Edit wait; Add Section is always there.
    void editingCommandsFollowSelectionAndClipboard()
    {
        auto w = open();
        QVERIFY(w);
        QVERIFY(w->actAddTramo()->isEnabled());
        for (QAction* a : {w->actEditar(), w->actRemover(), w->actCortar(), w->actCopiar(), w->actColar()})
            QVERIFY(!a->isEnabled());
        // Five commands, a separator, "Where does it fit?" and "Pinned" after another
        // separator; the container's: Add Section, Paste, a separator, "Container Pinned".
        QCOMPARE(w->sectionMenu()->actions().size(), 9);
        QCOMPARE(w->containerMenu()->actions().size(), 4);
        // The ampersand marks the mnemonic letter, so the text is compared with it.
        QCOMPARE(w->actCortar()->text(), QString("Cu&t"));
        QVERIFY(w->containerView(0)->settingsButton()->isEnabled());
        w->show();
        QTest::mouseClick(w->containerView(0)->views()[0], Qt::LeftButton);
        QVERIFY(w->actCopiar()->isEnabled() && w->actCortar()->isEnabled() && w->actRemover()->isEnabled());
        // Copying fills the clipboard, which is all Paste waits for.
        w->actCopiar()->trigger();
        QVERIFY(w->actColar()->isEnabled());
    }

    void longNameStaysClearOfTheShipBox()
    {
        auto w = open(true, "longname.vdf");
        QVERIFY(w);
        // A narrow window leaves little room between the name and the right-anchored ship box.
        w->resize(900, 600);
        w->show();
        // The model's name is changed directly, and the header is then refreshed by hand to pick
        // it up.
        w->carregamento().setNome(std::string(120, 'W'));
        w->refreshHeader();
        QVERIFY(w->nameLabel()->geometry().right() < w->shipBox()->x());
        // The shown name is cut and ends in a horizontal ellipsis.
        QVERIFY(w->nameLabel()->text().endsWith(QChar(0x2026)));
        // Renaming starts from the whole name.
        QTest::mouseDClick(w->nameLabel(), Qt::LeftButton);
        // The editor receives the stored name, not the elided label text.
        QCOMPARE(w->findChild<QLineEdit*>()->text(), QString(120, 'W'));
    }

    void renameInTheHeader()
    {
        auto w = open();
        QVERIFY(w);
        w->show();
        QLabel* name = w->nameLabel();
        // The header's editor is expected to be the window's only line edit, so the first one
        // found is it.
        auto* edit = w->findChild<QLineEdit*>();
        QVERIFY(edit);
        QTest::mouseDClick(name, Qt::LeftButton);
        QVERIFY(edit->isVisible());
        edit->selectAll();
        QTest::keyClicks(edit, "South Field");
        // The label follows the editor while typing, before anything is committed.
        QCOMPARE(name->text(), QString("South Field"));
        // Escape restores the stored name and records no edit, so the shipment stays unmodified.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(name->text(), QString("North Field"));
        QVERIFY(!w->isModified());

        QTest::mouseDClick(name, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, "South Field");
        // Return commits the name, hides the editor and marks the shipment modified.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!edit->isVisible());
        QCOMPARE(w->carregamento().nome, std::string("South Field"));
        QVERIFY(w->isModified());
        QVERIFY(w->windowTitle().endsWith("*"));
    }

    void switchesLanguage()
    {
        auto w = open(true, "lang.vdf");
        QVERIFY(w);
        applyLanguage("pt_BR");
        w->retranslate();
        // All texts are read while Portuguese is active. English is restored before any
        // comparison, so a failed check leaves later tests in English.
        const QString tabText = w->pages()->tabText(0);
        const QString total = w->headerLabels()[0]->text();
        const QString card = w->containerView(0)->weightLabel()->text();
        const QString page = w->containerTab(0)->weightLabel()->text();
        const QString add = w->actAddTramo()->text();
        applyLanguage("en");
        w->retranslate();
        QCOMPARE(tabText, QString("Vista do Navio"));
        QVERIFY(total.startsWith("Peso Total: "));
        QVERIFY(card.startsWith("Peso: "));
        QVERIFY(page.contains("(Segurança: "));
        QCOMPARE(add, QString("Adicionar Tramo"));
        QCOMPARE(w->pages()->tabText(0), QString("Ship View"));
        QVERIFY(w->headerLabels()[0]->text().startsWith("Total Weight: "));
    }

    // The legend stays under a card dragged onto it, also after a language switch
    // redraws it.
    void legendStaysUnderADraggedCard()
    {
        auto w = open(true, "legend.vdf");
        QVERIFY(w);
        w->show();
        // Waiting for exposure makes the geometry and mapToGlobal below reflect the shown window.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QWidget* legend = w->legend();
        QVERIFY(legend->isVisible());
        ContainerView* card = w->containerView(0);
        QWidget* title = card->titleBar();
        // The grab point is 20 pixels into the title bar and 5 down.
        const QPoint grab(20, 5);
        QTest::mousePress(title, Qt::LeftButton, {}, grab);
        const QPoint target = legend->geometry().topLeft() + QPoint(10, 10);
        // A move event built by hand carries the held left button in its buttons(). Its local
        // position is the grab point shifted by the card's move to 10 pixels inside the legend's
        // corner.
        QMouseEvent move(QEvent::MouseMove, QPointF(grab + (target - card->card()->pos())),
                         title->mapToGlobal(QPointF(grab)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &move);
        QTest::mouseRelease(title, Qt::LeftButton, {}, grab + (target - card->card()->pos()));
        QVERIFY(card->card()->geometry().intersects(legend->geometry()));

        // Among siblings, later children are painted above earlier ones. A card after the legend
        // in the parent's child list is therefore drawn over it.
        auto above = [&] {
            const auto order = legend->parentWidget()->children();
            return order.indexOf(card->card()) > order.indexOf(legend);
        };
        QVERIFY(above());
        applyLanguage("pt_BR");
        w->retranslate();
        // The refresh redraws the window in Portuguese before switching back. It checks that
        // redrawing does not raise the legend above the card.
        w->refresh();
        applyLanguage("en");
        w->retranslate();
        QVERIFY(above());
    }

    // Down to about 700 x 450 (and the slices of three tiled windows) the header and
    // every page stay readable: nothing cut off by its parent, no text over another,
    // no rule through a text, and the drawing not squeezed below a readable size.
    void smallWindowStaysReadable_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        for (const char* lang : {"en", "pt_BR"}) {
            // Each size runs in both languages, because Portuguese texts are often longer.
            QTest::addRow("700x450 %s", lang) << QSize(700, 450) << QString(lang);
            // 530 x 900 is a third of a 1590-wide screen. 1590 x 300 is a third of a 900-high one.
            QTest::addRow("three side by side %s", lang) << QSize(530, 900) << QString(lang);
            QTest::addRow("three stacked %s", lang) << QSize(1590, 300) << QString(lang);
        }
    }
    void smallWindowStaysReadable()
    {
        QFETCH(QSize, size);
        QFETCH(QString, language);
        applyLanguage(language.toStdString());
        // The guard restores English even when a QVERIFY returns early.
        auto restore = qScopeGuard([] { applyLanguage("en"); });
        const OpenedShipmentWindow opened = openShipmentWindow(QString(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf");
        QVERIFY(opened.window);
        TfrmCarregamento& w = *opened.window;
        w.retranslate();
        w.resize(size);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();

        const auto inside = [](const QWidget* child) {
            // True when the child's whole rectangle lies inside its parent's, so none of it is
            // clipped.
            return child->parentWidget()->rect().contains(child->geometry());
        };
        // Returns the object names of the first pair of visible widgets that overlap, or an empty
        // string if none do.
        const auto apart = [](const QList<QWidget*>& list) -> QString {
            for (int i = 0; i < list.size(); ++i)
                for (int j = i + 1; j < list.size(); ++j)
                    if (list[i]->isVisible() && list[j]->isVisible() &&
                        list[i]->geometry().intersects(list[j]->geometry()))
                        return list[i]->objectName() + " / " + list[j]->objectName();
            return {};
        };
        // Names a widget so a failing check reports which parts collided.
        const auto named = [](QWidget* widget, const QString& name) {
            widget->setObjectName(name);
            return widget;
        };

        // Header: the name left of the ship's box, the labels inside the box, the
        // box's title within its width, all inside the band.
        QGroupBox* box = w.shipBox();
        QLabel* name = w.nameLabel();
        QVERIFY(inside(box));
        QVERIFY(inside(name));
        QVERIFY2(name->geometry().right() < box->x(), qPrintable(name->text()));
        // The box's title needs its text width plus 20 pixels for the frame.
        QVERIFY(box->fontMetrics().horizontalAdvance(box->title()) + 20 <= box->width());
        QList<QWidget*> labels;
        for (QLabel* l : w.headerLabels()) {
            QVERIFY2(inside(l), qPrintable(l->text()));
            // Header labels are named by their own text, so an overlap report shows which weights
            // collide.
            labels.append(named(l, l->text()));
        }
        QCOMPARE(apart(labels), QString());
        QVERIFY(w.pages()->geometry().top() >= w.header()->geometry().bottom());

        // Pages: figures apart and inside the page's surface; the drawing at least
        // its smallest readable size; a surface larger than the page scrolls.
        for (int i = 0; i < w.numContainerViews(); ++i) {
            // Page i + 1 is container i's page, since page 0 is the ship view.
            w.pages()->setCurrentIndex(i + 1);
            // Processing events lets the newly shown page lay itself out before its geometry is
            // read.
            QApplication::processEvents();
            ContainerTab* tab = w.containerTab(i);
            QList<QWidget*> parts{named(tab->weightLabel(), "weight"), named(tab->volumeLabel(), "volume"),
                                  named(tab->heightLabel(), "height"), named(tab->groupLabel(), "group"),
                                  named(tab->groupCaptionLabel(), "group caption"),
                                  named(tab->heightRule(), "height rule"),
                                  named(tab->sectionList(), "section list"),
                                  named(tab->drawingPanel(), "drawing")};
            for (QWidget* p : parts)
                QVERIFY2(inside(p), qPrintable(QString::fromStdString(tab->container()->nome) + ": " + p->objectName()));
            QCOMPARE(apart(parts), QString());
            // The drawing may not shrink below kSmallestDrawing in either dimension. The surface
            // scrolls instead.
            QVERIFY(tab->drawingPanel()->width() >= ContainerTab::kSmallestDrawing.width());
            QVERIFY(tab->drawingPanel()->height() >= ContainerTab::kSmallestDrawing.height());
            const QWidget* surface = tab->drawingPanel()->parentWidget();
            // The drawing's surface sits in the scroll area's viewport, two parents up.
            auto* scroller = qobject_cast<QScrollArea*>(surface->parentWidget()->parentWidget());
            QVERIFY(scroller);
            if (surface->width() > tab->width())
                QVERIFY(scroller->horizontalScrollBar()->isVisible());
            if (surface->height() > tab->height())
                QVERIFY(scroller->verticalScrollBar()->isVisible());
            const QString out = qEnvironmentVariable("SPOOLMAR_RENDER_DIR");
            // Pictures are written only when the variable is set. They are named by size, language
            // and page number.
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                w.grab().save(out + QString("/small_%1x%2_%3_page%4.png")
                                        .arg(size.width()).arg(size.height()).arg(language).arg(i + 1));
                tab->drawingPanel()->grab().save(out + QString("/small_%1x%2_%3_drawing%4.png")
                                                           .arg(size.width()).arg(size.height()).arg(language).arg(i + 1));
            }
        }
    }

    // A fleet-wide file: 5,000 baskets with two sections each opens whole,
    // every container with its card and page, the last as right as the first.
    void thousandsOfContainersOpen()
    {
        // The fixture without groups already holds three containers, so baskets are added from
        // index 3 up to 4999.
        constexpr int kContainers = 5000;
        auto s = ShipmentFixture::shipment(false);
        const Estrutura fl = ShipmentFixture::structure("6in-FL", 250, 1800, 120, 80);
        for (int i = 3; i < kContainers; ++i) {
            auto b = ShipmentFixture::basket("K" + std::to_string(i));
            // Baskets are laid out on a grid 50 wide and 20 deep with a 20-unit step. For example,
            // i = 1234 gives vx = 680 and vy = 80.
            b->vx = 20 * (i % 50);
            b->vy = 20 * (i / 50 % 20);
            // Names are unique by construction; the search for a namesake is spared.
            s->navio.containers.push_back(b);
        }
        for (int i = 3; i < kContainers; ++i) {
            // Each basket gets two sections of the same structure with lengths 300 and 200, named
            // A and B with the index.
            ShipmentFixture::addSection(*s, i, fl, 300, i % 4, 0, "A" + std::to_string(i));
            ShipmentFixture::addSection(*s, i, fl, 200, i % 3, 1, "B" + std::to_string(i));
        }
        const QString path = dir_.filePath("fleet.vdf");
        QVERIFY(ShipmentFixture::save(*s, path));
        // The file alone carries the fleet into the window, as in open().
        s.reset();

        const OpenedShipmentWindow opened = openShipmentWindow(path);
        QVERIFY(opened.window);
        TfrmCarregamento& w = *opened.window;
        w.resize(1400, 900);
        w.show();
        QApplication::processEvents();
        // Opened and shown, the window holds no widget per container: cards are
        // painted by one layer, pages are tabs until shown.
        QVERIFY(w.findChildren<QWidget*>().size() < 100);
        QCOMPARE(w.numContainerViews(), kContainers);
        // Pages are one per container plus the ship view, 5,001 in all.
        QCOMPARE(w.pages()->count(), kContainers + 1);
        const int last = kContainers - 1;
        QCOMPARE(w.pages()->tabText(last + 1), QString("K%1").arg(last));
        QCOMPARE(int(w.containerTab(last)->views().size()), 2);
        QCOMPARE(int(w.containerView(last)->views().size()), 2);
        // The last basket's second section is B4999. This shows the sections reached the right
        // container.
        QCOMPARE(w.containerView(last)->views()[1]->tramo()->num, std::string("B4999"));
        Container* basket = w.carregamento().navio.containerAt(last);
        QVERIFY(spoolmar::containerFigures(*basket).pctVol > 0);
        QCOMPARE(w.containerView(last)->volumeLabel()->text(),
                 "Volume: " + QString::number(spoolmar::containerFigures(*basket).pctVol, 'f', 2) + "%");

        // The last page, shown, draws its container and its sections.
        w.pages()->setCurrentIndex(last + 1);
        QApplication::processEvents();
        const QImage& drawing = w.containerTab(last)->drawing();
        QVERIFY(!drawing.isNull());
        // A drawing that is all white would mean nothing was painted.
        QVERIFY(countPixels(drawing, Qt::white) < drawing.width() * drawing.height());
        const QImage& section = w.containerTab(last)->views()[0]->mainImage();
        // A fully transparent section image would likewise mean nothing was drawn.
        QVERIFY(countPixels(section, QColor(0, 0, 0, 0)) < section.width() * section.height());

        // The tab bar measures a renamed page again.
        const int before = w.pages()->tabRect(last + 1).width();
        w.pages()->setTabText(last + 1, QString("K%1 with a much longer name").arg(last));
        QVERIFY(w.pages()->tabRect(last + 1).width() > before);
    }

    void demoShipmentOpens()
    {
        const QString path = QString(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
        const OpenedShipmentWindow opened = openShipmentWindow(path);
        QVERIFY(opened.window);
        TfrmCarregamento& w = *opened.window;
        w.resize(1400, 860);
        w.show();
        const Navio& ship = w.carregamento().navio;
        QCOMPARE(w.numContainerViews(), ship.numContainers());
        QCOMPARE(w.pages()->count(), ship.numContainers() + 1);
        // One header label for the total plus one for each group.
        QCOMPARE(w.headerLabels().size(), size_t(ship.numGrupos() + 1));
        QVERIFY(!w.isModified());
        // An opened file takes its file name as the caption and starts unmodified.
        QCOMPARE(w.windowTitle(), QFileInfo(path).fileName());
        int sections = 0;
        for (int i = 0; i < ship.numContainers(); ++i) {
            sections += int(w.containerTab(i)->views().size());
            // Each card has one view per section of its container.
            QCOMPARE(int(w.containerView(i)->views().size()), ship.containerAt(i)->numTramos());
            // Every card stands inside the ship view.
            QVERIFY(w.shipViewArea()->rect().contains(w.containerView(i)->card()->geometry()));
        }
        QVERIFY(sections > 0);
        // Reel 2 carries a rule for its mounted 7 m drum.
        QCOMPARE(w.containerView(1)->titleColor(), QColor(0xB1, 0, 0));
        QVERIFY(w.containerView(1)->titleHint().startsWith("Reel 2 with a 7 m drum"));
        // Pictures of the ship view and of every container page are written only when the variable
        // is set.
        if (!qEnvironmentVariableIsEmpty("SPOOLMAR_RENDER_DIR")) {
            const QString out = qEnvironmentVariable("SPOOLMAR_RENDER_DIR");
            QDir().mkpath(out);
            QApplication::processEvents();
            w.grab().save(out + "/demo_ship.png");
            for (int i = 1; i < w.pages()->count(); ++i) {
                w.pages()->setCurrentIndex(i);
                QApplication::processEvents();
                w.grab().save(out + QString("/demo_page%1.png").arg(i));
            }
        }
    }

    void renderScreens()
    {
        const QString out = qEnvironmentVariable("SPOOLMAR_RENDER_DIR");
        // Without an output folder the test is skipped, not failed.
        if (out.isEmpty())
            QSKIP("set SPOOLMAR_RENDER_DIR to write the pictures");
        QDir().mkpath(out);
        for (const char* lang : {"en", "pt_BR"}) {
            applyLanguage(lang);
            auto w = open(true, QString("render_%1.vdf").arg(lang));
            QVERIFY(w);
            Carregamento& s = w->carregamento();
            // A structure too stiff for the hub: its section shows the bend radius warning.
            s.navio.containerAt(0)->tramoAt(1)->est->mbr = 9000;
            // Retranslation runs after the language switch, so the window's texts follow it.
            w->retranslate();
            w->resize(1400, 860);
            w->show();
            QApplication::processEvents();
            const QString suffix = QString("_%1.png").arg(lang);
            w->grab().save(out + "/window_ship" + suffix);
            // Grabs the three container pages, numbered from 0 in the file names.
            for (int i = 0; i < 3; ++i) {
                w->pages()->setCurrentIndex(i + 1);
                QApplication::processEvents();
                w->grab().save(out + QString("/window_page%1").arg(i) + suffix);
            }
            w->pages()->setCurrentIndex(0);
            QApplication::processEvents();
            ContainerView* card = w->containerView(0);
            // The card is expanded and refreshed before being grabbed.
            card->toggleExpanded();
            card->atualiza();
            // Views re-read the flags they show.
            card->views()[1]->atualiza();
            QApplication::processEvents();
            card->card()->grab().save(out + "/card_reel" + suffix);
            w->containerView(1)->card()->grab().save(out + "/card_basket" + suffix);
            // The page's second section view is refreshed as well, so its wide picture shows the
            // warning.
            w->containerTab(0)->views()[1]->atualiza();
            w->containerTab(0)->views()[0]->grab().save(out + "/section_wide" + suffix);
            w->containerTab(0)->views()[1]->grab().save(out + "/section_wide_warning" + suffix);
            card->views()[0]->grab().save(out + "/section_compact" + suffix);
            w->legend()->grab().save(out + "/legend" + suffix);
        }
        // English is restored after both passes, for any test that runs later.
        applyLanguage("en");
    }
};

// Creates the application object and runs every test slot. The included moc file supplies the
// meta-object code for Q_OBJECT.
QTEST_MAIN(TestShipmentWindow)
#include "tst_shipment_window.moc"
