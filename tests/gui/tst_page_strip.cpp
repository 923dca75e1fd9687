// The tabbed container pages: pages built once and only when shown or asked
// for, the current page moved by click, keys and wheel, the current tab kept in
// view among thousands, tabs sized as the style sizes them and measured again
// on a rename or a font change, and the focus when the page under it goes.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/PageStrip.h"

using spoolmar::ContainerPages;
using spoolmar::PageStrip;

namespace {

// Pages whose builders count their calls: the ship view given at once, then n
// built pages, each a line edit named after its page.
struct CountedPages {
    explicit CountedPages(int n, QWidget* parent = nullptr) : pages(new ContainerPages(parent)), built(n, 0)
    {
        auto* ship = new QLineEdit(QStringLiteral("ship"));
        pages->addTab(ship, QIcon(), QStringLiteral("Ship View"));
        for (int i = 0; i < n; ++i)
            pages->addPage(
                [this, i] {
                    ++built[static_cast<size_t>(i)];
                    return new QLineEdit(QStringLiteral("page %1").arg(i + 1));
                },
                QIcon(), QStringLiteral("K%1").arg(i));
    }
    int buildCount() const
    {
        int sum = 0;
        for (int b : built)
            sum += b;
        return sum;
    }

    ContainerPages* pages;
    std::vector<int> built;
};

void wheel(QWidget* w, int delta)
{
    const QPointF at(5, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

bool showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

}  // namespace

class TestPageStrip : public QObject {
    Q_OBJECT

private slots:
    // A page is built once: when first shown (not while the window is hidden)
    // or when asked for, never for the tabs merely added.
    void pagesAreBuiltOnceWhenShownOrAsked()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        CountedPages p(5);
        layout->addWidget(p.pages);
        QCOMPARE(p.pages->count(), 6);
        QCOMPARE(p.buildCount(), 0);
        QVERIFY(p.pages->builtPage(0));  // given at once

        // Current while hidden: built when shown.
        p.pages->setCurrentIndex(2);
        QCOMPARE(p.buildCount(), 0);
        QVERIFY(!p.pages->builtPage(2));
        host.resize(600, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(p.built, (std::vector<int>{0, 1, 0, 0, 0}));
        QWidget* second = p.pages->builtPage(2);
        QVERIFY(second && second->isVisible());
        QVERIFY(p.pages->rect().contains(second->geometry()));

        // Asked for: built now, hidden until shown; asked again, the same page.
        QWidget* fourth = p.pages->page(4);
        QVERIFY(fourth);
        QVERIFY(!fourth->isVisible());
        QCOMPARE(p.pages->page(4), fourth);
        p.pages->setCurrentIndex(4);
        QVERIFY(fourth->isVisible());
        QVERIFY(!second->isVisible());
        QCOMPARE(fourth->geometry(), second->geometry());
        p.pages->setCurrentIndex(2);
        QCOMPARE(p.built, (std::vector<int>{0, 1, 0, 1, 0}));
        QVERIFY(!p.pages->builtPage(1));
        QVERIFY(!p.pages->page(99));
        QVERIFY(!p.pages->page(-1));
    }

    // A builder that makes nothing is not called again; one that asks for its
    // own page while it builds it finds none instead of recursing.
    void builderFaults()
    {
        ContainerPages pages;
        int calls = 0;
        pages.addTab(new QWidget, QIcon(), "Ship View");
        pages.addPage([&] { ++calls; return nullptr; }, QIcon(), "empty");
        QWidget* inner = reinterpret_cast<QWidget*>(1);
        pages.addPage([&]() -> QWidget* { inner = pages.page(2); return new QWidget; }, QIcon(), "again");
        QVERIFY(!pages.page(1));
        QVERIFY(!pages.page(1));
        QCOMPARE(calls, 1);
        QVERIFY(pages.page(2));
        QCOMPARE(inner, nullptr);
        pages.resize(400, 300);
        pages.show();
        pages.setCurrentIndex(1);
        QCOMPARE(pages.currentIndex(), 1);
        QCOMPARE(calls, 1);
    }

    // Every way of moving between pages: the page it lands on and one signal
    // with it. Keys with Ctrl work wherever the focus is in the pages, and go
    // round from the last page to the first.
    void currentChanges_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("to");
        QTest::newRow("click") << 0 << "click 3" << 3;
        QTest::newRow("click the current tab") << 2 << "click 2" << -1;
        QTest::newRow("right") << 1 << "Right" << 2;
        QTest::newRow("left") << 1 << "Left" << 0;
        QTest::newRow("left at the first") << 0 << "Left" << -1;
        QTest::newRow("right at the last") << 5 << "Right" << -1;
        QTest::newRow("home") << 4 << "Home" << 0;
        QTest::newRow("end") << 1 << "End" << 5;
        QTest::newRow("wheel down") << 1 << "wheel -120" << 2;
        QTest::newRow("wheel up") << 1 << "wheel 120" << 0;
        QTest::newRow("wheel up at the first") << 0 << "wheel 120" << -1;
        QTest::newRow("fine wheel, half a notch") << 1 << "wheel -60" << -1;
        QTest::newRow("fine wheel, two halves") << 1 << "wheel -60 -60" << 2;
        QTest::newRow("ctrl+pgdown in the page") << 1 << "Ctrl+PgDown" << 2;
        QTest::newRow("ctrl+pgup in the page") << 3 << "Ctrl+PgUp" << 2;
        QTest::newRow("ctrl+pgdown at the last") << 5 << "Ctrl+PgDown" << 0;
        QTest::newRow("ctrl+pgup at the first") << 0 << "Ctrl+PgUp" << 5;
        QTest::newRow("ctrl+tab in the page") << 2 << "Ctrl+Tab" << 3;
        QTest::newRow("ctrl+shift+tab in the page") << 2 << "Ctrl+Shift+Tab" << 1;
    }
    void currentChanges()
    {
        QFETCH(int, from);
        QFETCH(QString, action);
        QFETCH(int, to);
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        CountedPages p(5);
        layout->addWidget(p.pages);
        host.resize(700, 300);
        QVERIFY(showActive(host));
        p.pages->setCurrentIndex(from);
        PageStrip* strip = p.pages->strip();
        QSignalSpy changed(p.pages, &ContainerPages::currentChanged);

        const QStringList words = action.split(' ');
        if (words[0] == "click") {
            const QRect r = strip->tabRect(words[1].toInt());
            QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, r.center());
        } else if (words[0] == "wheel") {
            for (int i = 1; i < words.size(); ++i)
                wheel(strip, words[i].toInt());
        } else if (action.startsWith("Ctrl")) {
            // From inside the page: a line edit has the focus.
            auto* edit = qobject_cast<QLineEdit*>(p.pages->page(from));
            QVERIFY(edit);
            edit->setFocus();
            QVERIFY(edit->hasFocus());
            const QKeySequence keys(action);
            QTest::keySequence(edit, keys);
        } else {
            strip->setFocus();
            QTest::keyClick(strip, QKeySequence(action)[0].key());
        }
        const int expected = to < 0 ? from : to;
        QCOMPARE(p.pages->currentIndex(), expected);
        QCOMPARE(changed.count(), to < 0 ? 0 : 1);
        if (to >= 0) {
            QCOMPARE(changed.at(0).at(0).toInt(), to);
            QWidget* shown = p.pages->builtPage(to);
            QVERIFY(shown && shown->isVisible());
        }
    }

    // Thousands of tabs in a narrow window: the arrows show, the current tab
    // stays in view however it became current, the arrows scroll one tab at a
    // time without changing the page, and the tab under the mouse is the one
    // drawn there.
    void currentTabStaysInView()
    {
        constexpr int kTabs = 3000;
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        CountedPages p(kTabs);
        layout->addWidget(p.pages);
        host.resize(420, 300);
        QVERIFY(showActive(host));
        PageStrip* strip = p.pages->strip();
        auto* left = strip->findChild<QToolButton*>("scrollLeft");
        auto* right = strip->findChild<QToolButton*>("scrollRight");
        QVERIFY(left && right && left->isVisible() && right->isVisible());
        QVERIFY(!left->isEnabled());
        QVERIFY(right->isEnabled());
        const QRect area = strip->tabArea();
        QVERIFY(area.right() < left->x());
        const auto inView = [&](int i) { return area.contains(strip->tabRect(i)); };

        p.pages->setCurrentIndex(2500);
        QVERIFY(inView(2500));
        QVERIFY(!inView(0));
        QVERIFY(left->isEnabled());
        strip->setFocus();
        QTest::keyClick(strip, Qt::Key_End);
        QVERIFY(inView(kTabs));
        QVERIFY(!right->isEnabled());
        QTest::keyClick(strip, Qt::Key_Left);
        QVERIFY(inView(kTabs - 1));
        QTest::keyClick(strip, Qt::Key_Home);
        QVERIFY(inView(0));
        wheel(strip, -120);
        QCOMPARE(p.pages->currentIndex(), 1);
        QVERIFY(inView(1));

        // The arrows scroll: the page stays, the tabs move by one tab.
        const int before = strip->tabRect(1).x();
        QTest::mouseClick(right, Qt::LeftButton);
        QCOMPARE(p.pages->currentIndex(), 1);
        QVERIFY(strip->tabRect(1).x() < before);
        QTest::mouseClick(left, Qt::LeftButton);
        QCOMPARE(strip->tabRect(1).x(), before);

        // Hit-testing: the middle of each tab in view finds that tab, the arrows none.
        p.pages->setCurrentIndex(1700);
        int seen = 0;
        for (int i = 1650; i < 1750; ++i) {
            const QRect r = strip->tabRect(i);
            if (!area.contains(r.center()))
                continue;
            ++seen;
            QCOMPARE(strip->tabAt(r.center()), i);
        }
        QVERIFY(seen >= 2);
        QCOMPARE(strip->tabAt(left->geometry().center()), -1);
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, strip->tabRect(1699).center());
        QCOMPARE(p.pages->currentIndex(), 1699);

        // A narrower window keeps the current tab in view; a wide one shows no arrows.
        host.resize(300, 300);
        QApplication::processEvents();
        QVERIFY(strip->tabArea().contains(strip->tabRect(1699)));
        // Only the pages shown were built: K2499, K2999, K2998, K0, K1699, K1698.
        QCOMPARE(p.buildCount(), 6);
    }

    // Tabs as wide as a tab bar makes them for the same texts and icon, in
    // both languages' lengths, so no text is cut; a rename or a larger font
    // measures again, and the tabs after it move along.
    void tabsSizedAsTheStyleSizesThem()
    {
        const QStringList texts{"Ship View", "Vista do Navio", "R1",
                                "Carretel de armazenamento principal número 12", "Cesta ç ã é"};
        QPixmap pix(16, 16);
        pix.fill(Qt::red);
        const QIcon icon(pix);
        QTabBar bar;
        PageStrip strip;
        for (const QString& t : texts) {
            bar.addTab(icon, t);
            strip.addTab(icon, t);
        }
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(strip.tabRect(i).size(), bar.tabRect(i).size());
        QCOMPARE(strip.sizeHint().height(), bar.sizeHint().height());

        const QRect before = strip.tabRect(2);
        const int nextBefore = strip.tabRect(3).x();
        strip.setTabText(2, "R1 with a much longer name");
        QCOMPARE(strip.tabText(2), QString("R1 with a much longer name"));
        const int grown = strip.tabRect(2).width() - before.width();
        QVERIFY(grown > 0);
        QCOMPARE(strip.tabRect(3).x(), nextBefore + grown);

        // An ampersand is part of the name, not a shortcut marker: it takes room.
        strip.setTabText(2, "R&D");
        const int withAmp = strip.tabRect(2).width();
        strip.setTabText(2, "RD");
        QVERIFY(withAmp > strip.tabRect(2).width());

        const int small = strip.tabRect(3).width();
        QFont big = strip.font();
        big.setPointSizeF(big.pointSizeF() * 2);
        strip.setFont(big);
        QVERIFY(strip.tabRect(3).width() > small);
    }

    // The focus on a page that goes out of view moves to the tabs; focus
    // elsewhere in the window stays where it is. The focused strip shows it.
    void focusLeavesAHiddenPageForTheTabs()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        auto* outside = new QLineEdit;
        layout->addWidget(outside);
        CountedPages p(3);
        layout->addWidget(p.pages);
        host.resize(600, 300);
        QVERIFY(showActive(host));
        PageStrip* strip = p.pages->strip();

        p.pages->page(0)->setFocus();
        QVERIFY(p.pages->page(0)->hasFocus());
        p.pages->setCurrentIndex(2);
        QCOMPARE(QApplication::focusWidget(), strip);

        p.pages->setCurrentIndex(1);
        QCOMPARE(QApplication::focusWidget(), strip);
        outside->setFocus();
        p.pages->setCurrentIndex(3);
        QVERIFY(outside->hasFocus());

        // Reached with the keyboard, the strip draws a focus frame on its current tab.
        const QImage unfocused = strip->grab().toImage();
        QTest::keyClick(outside, Qt::Key_Tab);
        QVERIFY(strip->hasFocus());
        QVERIFY(strip->grab().toImage() != unfocused);

        // Given the focus by a click, the strip shows it once the keys move through the tabs.
        host.setAttribute(Qt::WA_KeyboardFocusChange, false);
        outside->setFocus();
        strip->setFocus(Qt::MouseFocusReason);
        const QImage clicked = strip->grab().toImage();
        QTest::keyClick(strip, Qt::Key_Left);
        QTest::keyClick(strip, Qt::Key_Right);
        QCOMPARE(p.pages->currentIndex(), 3);
        QVERIFY(strip->grab().toImage() != clicked);

        // The pages hand the focus to their tabs, as a tab widget does.
        p.pages->setFocus();
        QCOMPARE(QApplication::focusWidget(), strip);
    }

    // Assistive tools see a list of page tabs, named as shown, the current one
    // selected, each pressable; the tab under a point is the one drawn there.
    void tabsAreAccessible()
    {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        CountedPages p(2000);
        layout->addWidget(p.pages);
        host.resize(500, 300);
        QVERIFY(showActive(host));
        PageStrip* strip = p.pages->strip();
        p.pages->setCurrentIndex(1500);

        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(strip);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QCOMPARE(list->childCount(), 2001 + 2);  // the tabs, then the two arrows
        QAccessibleInterface* tab = list->child(1500);
        QVERIFY(tab && tab->isValid());
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), QString("K1499"));
        QVERIFY(tab->state().selected);
        QVERIFY(!tab->state().invisible);
        QCOMPARE(tab->parent(), list);
        QCOMPARE(list->indexOfChild(tab), 1500);
        QCOMPARE(list->child(1500), tab);
        QVERIFY(list->child(3)->state().invisible);  // scrolled away
        QCOMPARE(list->child(2001)->role(), QAccessible::Button);
        QCOMPARE(list->child(2001)->text(QAccessible::Name), QString("Scroll Left"));

        const QPoint middle = tab->rect().center();
        QCOMPARE(list->childAt(middle.x(), middle.y()), tab);

        QAccessibleInterface* other = list->child(1501);
        other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(p.pages->currentIndex(), 1501);
        QVERIFY(other->state().selected);
        QVERIFY(!tab->state().selected);
    }
};

QTEST_MAIN(TestPageStrip)
#include "tst_page_strip.moc"
