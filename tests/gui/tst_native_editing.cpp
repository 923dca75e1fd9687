// Editing in the shipment editor as desktop habits expect: the clipboard keys and the
// Edit menu on the active shipment, undo steps named in the menu, the main title after
// a save, the ship view's scrolling and card drags that are part of the file.

#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>
#include <QtTest>

#include "core/containers/Container.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/MainFrame.h"
#include "helpers/ModalAnswerer.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/views/ViewParts.h"
#include "shipment_editor/views/ContainerView.h"

using namespace GuiTestSupport;

namespace {

const Usuario kPlanner = makeUser("paula", "pw", "Paula", "en", "", 0, 0, 0);

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Opens the demo shipment, shows the frame and makes it the active window so that
// shortcuts reach it as they reach a user's.
TfrmCarregamento* openDemo(Frame& f, Installation& inst)
{
    f.loginAs(kPlanner);
    f.main.show();
    f.main.activateWindow();
    if (!QTest::qWaitForWindowActive(&f.main))
        return nullptr;
    if (!f.main.openShipment(inst.shipment))
        return nullptr;
    return f.main.activeShipment();
}

void press(QWidget* w, QKeySequence::StandardKey key)
{
    const QKeyCombination k = QKeySequence(key)[0];
    QTest::keyClick(w, k.key(), k.keyboardModifiers());
}

}  // namespace

class TestNativeEditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initGuiTests(); }

    // Ctrl+A, Ctrl+C, Ctrl+V, Delete and Ctrl+X through the real window, each one
    // undoable step named in the menu; the commands follow the selection.
    void clipboardKeysOnTheActiveShipment()
    {
        Installation inst;
        Frame f(inst);
        TfrmCarregamento* w = openDemo(f, inst);
        QVERIFY(w);
        spoolmar::ShipmentDocument& doc = w->document();
        const int first = static_cast<int>(doc.sectionsOf(0).size());
        const int second = static_cast<int>(doc.sectionsOf(1).size());
        QVERIFY(first > 0);

        // Nothing selected: nothing to cut, copy or delete, nothing to paste.
        w->pages()->setCurrentIndex(1);
        QVERIFY(!f.main.ActCopiar->isEnabled());
        QVERIFY(!f.main.ActCortar->isEnabled());
        QVERIFY(!f.main.ActExcluir->isEnabled());
        QVERIFY(!f.main.ActColar->isEnabled());
        QVERIFY(f.main.ActSelecionarTudo->isEnabled());
        QCOMPARE(f.main.ActDesfazer->text(), QStringLiteral("&Undo"));

        press(&f.main, QKeySequence::SelectAll);
        QCOMPARE(static_cast<int>(w->selection().size()), first);
        QVERIFY(f.main.ActCopiar->isEnabled());
        press(&f.main, QKeySequence::Copy);
        QCOMPARE(static_cast<int>(w->editing().clipboard().size()), first);
        QVERIFY(!doc.isModified());

        // Paste goes into the container of the page in front.
        w->pages()->setCurrentIndex(2);
        QVERIFY(f.main.ActColar->isEnabled());
        press(&f.main, QKeySequence::Paste);
        QCOMPARE(static_cast<int>(doc.sectionsOf(1).size()), second + first);
        QVERIFY(doc.isModified());
        QCOMPARE(f.main.ActDesfazer->text(), QStringLiteral("&Undo: Paste"));

        // Delete the pasted copies: select all on this page, then Delete. More than one
        // section goes only after a question that says how many; Cancel keeps them all.
        const int all = second + first;
        QVERIFY(all > 1);
        ModalAnswerer answers;
        press(&f.main, QKeySequence::SelectAll);
        answers.answerNext(QMessageBox::Cancel);
        press(&f.main, QKeySequence::Delete);
        QCOMPARE(answers.texts(), QStringList(QStringLiteral("Remove %1 sections?").arg(all)));
        QCOMPARE(static_cast<int>(doc.sectionsOf(1).size()), all);
        QCOMPARE(static_cast<int>(w->selection().size()), all);
        QCOMPARE(f.main.ActDesfazer->text(), QStringLiteral("&Undo: Paste"));
        f.main.activateWindow();  // back from the question, as the window system does
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        answers.answerNext(QMessageBox::Yes);
        press(&f.main, QKeySequence::Delete);
        QCOMPARE(static_cast<int>(doc.sectionsOf(1).size()), 0);
        QCOMPARE(f.main.ActDesfazer->text(), QStringLiteral("&Undo: Remove %1 Sections").arg(all));
        f.main.ActDesfazer->trigger();
        QCOMPARE(static_cast<int>(doc.sectionsOf(1).size()), all);
        QCOMPARE(f.main.ActRefazer->text(), QStringLiteral("&Redo: Remove %1 Sections").arg(all));
        f.main.setLanguage("pt_BR");
        QCOMPARE(f.main.ActRefazer->text(), QStringLiteral("&Refazer: Remover %1 Tramos").arg(all));
        f.main.setLanguage("en");
        // One section goes without a question, and the step is named in the singular.
        answers.clear();
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        TramoView* one = w->containerTab(1)->views().front();
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), one->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        w->sectionMouseDown(one, &click);
        QCOMPARE(static_cast<int>(w->selection().size()), 1);
        press(&f.main, QKeySequence::Delete);
        QVERIFY(answers.texts().isEmpty());
        QCOMPARE(static_cast<int>(doc.sectionsOf(1).size()), all - 1);
        QCOMPARE(f.main.ActDesfazer->text(), QStringLiteral("&Undo: Remove Section"));
        f.main.ActDesfazer->trigger();

        // Cut from the first container takes the sections out, and keeps them to paste.
        w->pages()->setCurrentIndex(1);
        press(&f.main, QKeySequence::SelectAll);
        press(&f.main, QKeySequence::Cut);
        QCOMPARE(static_cast<int>(doc.sectionsOf(0).size()), 0);
        QCOMPARE(static_cast<int>(w->editing().clipboard().size()), first);
        QCOMPARE(f.main.ActDesfazer->text(),
                 first > 1 ? QStringLiteral("&Undo: Cut %1 Sections").arg(first) : QStringLiteral("&Undo: Cut"));
        QVERIFY(!f.main.ActCopiar->isEnabled());  // the selection went with the sections

        // The step's name follows the language.
        f.main.setLanguage("pt_BR");
        QCOMPARE(f.main.ActDesfazer->text(), first > 1 ? QStringLiteral("&Desfazer: Recortar %1 Tramos").arg(first)
                                                        : QStringLiteral("&Desfazer: Recortar"));
        f.main.setLanguage("en");
        f.main.usuario.reset();
    }

    // A container page's section list without the mouse: Tab from the tab strip reaches
    // it, Down and Up choose a section (Home and End the ends), F2 and Enter edit it,
    // Shift+F10 opens its menu, Delete removes it.
    void sectionListByKeyboard()
    {
        Installation inst;
        Frame f(inst);
        TfrmCarregamento* w = openDemo(f, inst);
        QVERIFY(w);
        spoolmar::ShipmentDocument& doc = w->document();
        w->pages()->setCurrentIndex(1);
        ContainerTab* page = w->containerTab(0);
        // Top to bottom, as the list shows them.
        std::vector<TramoView*> views(page->views().begin(), page->views().end());
        std::stable_sort(views.begin(), views.end(), [](TramoView* a, TramoView* b) { return a->y() < b->y(); });
        QVERIFY(views.size() >= 3);
        QVERIFY(views.front()->y() < views.back()->y());
        QWidget* list = page->sectionList();
        // Tab from the page's tab strip lands in the section list.
        w->pages()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() != nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()));
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        auto chosen = [&] { return w->selection().size() == 1 ? w->selection().front() : 0ull; };

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(chosen(), views[0]->sectionId());
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(chosen(), views[2]->sectionId());
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(chosen(), views[1]->sectionId());
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(chosen(), views.back()->sectionId());
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(chosen(), views[0]->sectionId());
        QVERIFY(f.main.ActCopiar->isEnabled());

        std::vector<const Tramo*> edited;
        w->editing().runSectionDialog = [&](const Tramo* t, int) -> std::optional<spoolmar::SectionRecord> {
            edited.push_back(t);
            return std::nullopt;
        };
        QTest::keyClick(list, Qt::Key_F2);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(edited.size(), size_t(2));
        QCOMPARE(edited[0], doc.section(views[0]->sectionId()));

        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(w->sectionMenu()->isVisible());
        QCOMPARE(w->editing().popupTarget(), views[0]->sectionId());
        w->sectionMenu()->close();

        const size_t before = doc.sectionsOf(0).size();
        f.main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.main));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(doc.sectionsOf(0).size(), before - 1);

        // Ins in the list, and Edit › Add Section, add to the container in front.
        std::vector<int> askedFor;
        w->editing().runSectionDialog = [&](const Tramo* t, int container) -> std::optional<spoolmar::SectionRecord> {
            if (t)
                return std::nullopt;
            askedFor.push_back(container);
            spoolmar::SectionRecord r = spoolmar::SectionRecord::of(*doc.section(views[1]->sectionId()));
            r.data.num = "KEY-" + std::to_string(askedFor.size());
            return r;
        };
        QTest::keyClick(list, Qt::Key_Insert);
        QCOMPARE(askedFor, std::vector<int>{0});
        QCOMPARE(doc.sectionsOf(0).size(), before);
        for (QObject* o : f.main.ActAddSection->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(o))
                emit menu->aboutToShow();  // the Edit menu enables its commands as it opens
        QVERIFY(f.main.ActAddSection->isEnabled());
        f.main.ActAddSection->trigger();
        QCOMPARE(askedFor, (std::vector<int>{0, 0}));
        QCOMPARE(doc.sectionsOf(0).size(), before + 1);
        f.main.usuario.reset();
    }

    // With two shipments open, a save of the maximized one clears the mark in the
    // main title as it does in the Window menu.
    void mainTitleFollowsASave()
    {
        Installation inst;
        const QString other = inst.dir.filePath("shipments/Other.vdf");
        QVERIFY(QFile::copy(inst.shipment, other));
        Frame f(inst);
        QVERIFY(openDemo(f, inst));
        QVERIFY(f.main.openShipment(other));
        TfrmCarregamento* w = f.main.activeShipment();
        QCOMPARE(w->fileName(), QFileInfo(other).absoluteFilePath());
        QVERIFY(w->document().rename("Renamed"));
        // One style in the three programs: the document, its mark, then the program.
        f.main.mdiArea->currentSubWindow()->showMaximized();
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Other.vdf[*] - Spoolmar - Shipment Editor v 1.2.2"));
        QVERIFY(f.main.isWindowModified());
        f.main.ActSalvar->trigger();
        QVERIFY(!w->isModified());
        QCOMPARE(f.main.windowTitle(), QStringLiteral("Other.vdf[*] - Spoolmar - Shipment Editor v 1.2.2"));
        QVERIFY(!f.main.isWindowModified());
        // The title follows the shipment in front, maximized or not.
        f.main.mdiArea->currentSubWindow()->showNormal();
        f.main.mdiArea->activateNextSubWindow();
        QTRY_COMPARE(f.main.windowTitle(), QStringLiteral("Demo Shipment.vdf[*] - Spoolmar - Shipment Editor v 1.2.2"));
        f.main.usuario.reset();
    }

    // The ship view opens on the middle of the ship, and its scroll bars move the
    // picture the way the arrows point.
    void shipViewScrollsTheRightWay()
    {
        Installation inst;
        Frame f(inst);
        TfrmCarregamento* w = openDemo(f, inst);
        QVERIFY(w);
        w->pages()->setCurrentIndex(0);
        auto* area = w->findChild<QScrollArea*>(QStringLiteral("ScrollView"));
        QVERIFY(area);
        QTRY_VERIFY(area->horizontalScrollBar()->maximum() > 0);
        QScrollBar* bar = area->horizontalScrollBar();
        // The middle of the ship (the middle of the picture) in the middle of the view.
        QTRY_VERIFY(std::abs(bar->value() - bar->maximum() / 2) <= 1);
        QVERIFY(bar->value() < bar->maximum());
        QVERIFY(!bar->invertedAppearance());
        QCOMPARE(bar->layoutDirection(), Qt::LeftToRight);
        const int before = area->widget()->mapTo(area->viewport(), QPoint(0, 0)).x();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // The right arrow shows more of the right: the picture moves left.
        QVERIFY(area->widget()->mapTo(area->viewport(), QPoint(0, 0)).x() < before);
        f.main.usuario.reset();
    }

    // A card dragged on the ship view is part of the file: the shipment is modified,
    // and Undo puts the card back.
    void cardDragIsAnUndoableStep()
    {
        Installation inst;
        Frame f(inst);
        TfrmCarregamento* w = openDemo(f, inst);
        QVERIFY(w);
        w->pages()->setCurrentIndex(0);
        ContainerView* card = w->containerView(0);
        Container* c = w->carregamento().navio.containerAt(0);
        const QPoint start = card->card()->pos();
        QCOMPARE(QPoint(c->vx, c->vy), start);

        QWidget* title = card->titleBar();
        sendMouse(title, QEvent::MouseButtonPress, QPoint(20, 8), Qt::LeftButton, Qt::LeftButton);
        sendMouse(title, QEvent::MouseMove, QPoint(60, 38), Qt::NoButton, Qt::LeftButton);
        sendMouse(title, QEvent::MouseButtonRelease, QPoint(20, 8), Qt::LeftButton, Qt::NoButton);
        const QPoint moved = card->card()->pos();
        QCOMPARE(moved, start + QPoint(40, 30));
        QCOMPARE(QPoint(c->vx, c->vy), moved);
        QVERIFY(w->isModified());
        QCOMPARE(f.main.ActDesfazer->text(), QStringLiteral("&Undo: Move Container Card"));

        f.main.ActDesfazer->trigger();
        QCOMPARE(card->card()->pos(), start);
        QCOMPARE(QPoint(c->vx, c->vy), start);
        QVERIFY(!w->isModified());
        f.main.ActRefazer->trigger();
        QCOMPARE(card->card()->pos(), moved);

        // A click on the title that moves nothing is no step.
        const int steps = w->document().undoStack()->count();
        sendMouse(title, QEvent::MouseButtonPress, QPoint(20, 8), Qt::LeftButton, Qt::LeftButton);
        sendMouse(title, QEvent::MouseButtonRelease, QPoint(20, 8), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(w->document().undoStack()->count(), steps);
        f.main.usuario.reset();
    }
};

QTEST_MAIN(TestNativeEditing)
#include "tst_native_editing.moc"
