// Container cards and pages: placement inside the area, dragging, the rule
// highlight, bars and figure texts, clearance on reels only, collapsing, and the
// page's refresh running the calculation.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "core/calc/ShipmentFigures.h"
#include "core/calc/FillLimits.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/views/CardLayer.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"
#include "core/calc/FillCalculation.h"
#include "shipment_editor/views/FigureTexts.h"
#include "shipment_editor/views/ViewParts.h"

#include <map>
#include <optional>

namespace {

// Figures a test sets by hand for what a page or card shows of a container.
struct ByHand {
    std::optional<double> weight, pctVol, height;
};
std::map<const Container*, ByHand>& byHand()
{
    static std::map<const Container*, ByHand> all;
    return all;
}
ByHand& shown(const Container* c) { return byHand()[c]; }

// What a page or card is shown, as the shipment document holds it: the
// container's figures as it stands, with the ones a test set by hand.
spoolmar::ContainerFigures figuresNow(const Container* c)
{
    spoolmar::ContainerFigures f = spoolmar::containerFigures(*c);
    const ByHand& h = shown(c);
    f.weight = h.weight.value_or(f.weight);
    f.pctVol = h.pctVol.value_or(f.pctVol);
    f.height = h.height.value_or(f.height);
    spoolmar::FillFigures primary;
    primary.peso = f.weight;
    primary.pctVol = f.pctVol;
    primary.altura = f.height;
    f.weightPercent = spoolmar::weightPercent(f.inputs, primary);
    f.heightPercent = spoolmar::heightPercent(f.inputs, primary);
    if (f.hasClearance)
        f.clearance = (f.inputs.diamExt - f.inputs.diamInt) / 2 + f.inputs.altSup - f.height;
    f.trusted = f.trusted && std::isfinite(f.weight) && std::isfinite(f.pctVol) && std::isfinite(f.height);
    f.clearanceValid = f.trusted && f.hasClearance && f.clearance >= 0;
    return f;
}

ContainerTab::FillSource documentFill(const Container* c)
{
    auto f = std::make_shared<spoolmar::ContainerFigures>();
    return [c, f]() -> const spoolmar::ContainerFigures& {
        *f = figuresNow(c);
        return *f;
    };
}

// A card given its figures as the window gives them.
template <class Card>
Card& withFigures(Card& card)
{
    card.setFigures(documentFill(card.container()));
    return card;
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

int differingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The style's group box frame is blended; two painters may round it a level apart.
            differing += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2
                         || std::abs(qBlue(p) - qBlue(q)) > 2;
        }
    return differing;
}

// Presses the card's title at `from` and drags it by (dx, dy) in steps, then releases.
void dragTitle(ContainerView& card, QPoint from, int dx, int dy)
{
    QWidget* title = card.titleBar();
    sendMouse(title, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // The title moves with the card: each step is relative to where the previous one left it.
        sendMouse(title, QEvent::MouseMove, from + QPoint(dx / steps, dy / steps), Qt::NoButton,
                  Qt::LeftButton);
    }
    sendMouse(title, QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

class TestContainerViews : public QObject {
    Q_OBJECT
    std::unique_ptr<Carregamento> shipment_;
    QWidget* area_ = nullptr;

    Container* container(int i) { return shipment_->navio.containerAt(i); }

private slots:
    void initTestCase()
    {
        GuiTestSupport::initGuiTests();
        qRegisterMetaType<QMouseEvent*>();
    }

    void init()
    {
        shipment_ = ShipmentFixture::shipment();
        area_ = new QWidget;
        area_->resize(1900, 1010);
    }
    void cleanup()
    {
        byHand().clear();
        delete area_;
        area_ = nullptr;
        shipment_.reset();
    }

    void cardPlacedInsideTheArea_data()
    {
        QTest::addColumn<int>("vx");
        QTest::addColumn<int>("vy");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("inside") << 300 << 200 << 300 << 200;
        QTest::newRow("negative") << -40 << -1 << 0 << 0;
        QTest::newRow("beyond") << 5000 << 2000 << 1900 - 170 << 1010 - 154;
        QTest::newRow("on the far edge") << 1730 << 856 << 1730 << 856;
    }
    void cardPlacedInsideTheArea()
    {
        QFETCH(int, vx);
        QFETCH(int, vy);
        QFETCH(int, left);
        QFETCH(int, top);
        Container* c = container(0);
        c->vx = vx;
        c->vy = vy;
        ContainerView card(0, c, area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QCOMPARE(card.card()->pos(), QPoint(left, top));
        QCOMPARE(card.geometry().topLeft(), QPoint(left, top));
        // The card never writes its container: the window hands the corrected place to the document.
        QCOMPARE(c->vx, vx);
        QCOMPARE(c->vy, vy);
    }

    void dragStopsAtTheEdge()
    {
        Container* c = container(0);
        c->vx = 100;
        c->vy = 100;
        QAction drawLines;
        QSignalSpy redraws(&drawLines, &QAction::triggered);
        ContainerView card(0, c, area_, nullptr, nullptr, &drawLines);
        withFigures(card);
        QSignalSpy moves(&card, &ContainerView::cardDragged);
        area_->show();

        // Each drag is handed on as one move, to the place the card stopped at; the
        // container is left to the document's command.
        dragTitle(card, QPoint(20, 8), 400, 40);
        QCOMPARE(card.card()->pos(), QPoint(500, 140));
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves.last().at(1).toPoint(), QPoint(100, 100));
        QCOMPARE(moves.last().at(2).toPoint(), QPoint(500, 140));
        QCOMPARE(c->vx, 100);
        QCOMPARE(redraws.count(), 1);

        dragTitle(card, QPoint(20, 8), -4000, -4000);
        QCOMPARE(card.card()->pos(), QPoint(0, 0));
        dragTitle(card, QPoint(20, 8), 8000, 8000);
        QCOMPARE(card.card()->pos(), QPoint(1730, 856));
        QCOMPARE(moves.last().at(2).toPoint(), QPoint(1730, 856));
        QCOMPARE(c->vx, 100);
        QCOMPARE(c->vy, 100);
        QCOMPARE(redraws.count(), 3);
    }

    void titleColours()
    {
        Container* c = container(0);
        ContainerView card(0, c, area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QCOMPARE(card.titleColor(), QColor(0x2C, 0x48, 0x6B));
        QVERIFY(card.titleHint().isEmpty());

        // The rule applies when its tag is the mounted outer diameter in general format.
        c->setRule("9000", "Flange 9 m: check the crane");
        card.atualiza();
        QCOMPARE(card.titleColor(), QColor(0xB1, 0, 0));
        QCOMPARE(card.titleHint(), QString("Flange 9 m: check the crane"));

        c->setRule("9000.0", "text");
        card.atualiza();
        QCOMPARE(card.titleColor(), QColor(0x2C, 0x48, 0x6B));
        QVERIFY(card.titleHint().isEmpty());

        c->setRule("9000", "text");
        c->rule.rule_set = false;
        card.atualiza();
        QCOMPARE(card.titleColor(), QColor(0x2C, 0x48, 0x6B));

        // Pressed: light blue until released.
        sendMouse(card.titleBar(), QEvent::MouseButtonPress, QPoint(10, 5), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(card.titleColor(), QColor(0x82, 0xA4, 0xCC));
        sendMouse(card.titleBar(), QEvent::MouseButtonRelease, QPoint(10, 5), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(card.titleColor(), QColor(0x2C, 0x48, 0x6B));
    }

    void overfullVolumeShowsFullRedBar()
    {
        Container* c = container(1);
        shown(c).pctVol = 123.4;
        ContainerView card(1, c, area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QCOMPARE(card.volumeBar()->value(), 100);
        QCOMPARE(card.volumeBar()->barColor(), QColor(255, 0, 0));
        QCOMPARE(card.volumeLabel()->text(), QString("Volume: 123.40%"));
        QCOMPARE(card.volumeLabel()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

        shown(c).pctVol = 99.99;
        card.atualiza();
        QCOMPARE(card.volumeBar()->value(), 99);
        QCOMPARE(card.volumeBar()->barColor(), QColor(0, 0, 0));
        QCOMPARE(card.volumeLabel()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    }

    void barsStayInRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("position");
        QTest::newRow("negative") << -12.0 << 0;
        QTest::newRow("not a number") << std::nan("") << 0;
        QTest::newRow("infinite") << HUGE_VAL << 100;
        QTest::newRow("huge") << 1e300 << 100;
        QTest::newRow("fraction truncated") << 56.99 << 56;
    }
    void barsStayInRange()
    {
        QFETCH(double, value);
        QFETCH(int, position);
        QCOMPARE(spoolmar::barPosition(value), position);
    }

    void figureTexts()
    {
        Container* c = container(0);
        shown(c).weight = 12345;
        c->cap = 150000;
        c->fSegPeso = 1.15;
        shown(c).pctVol = 45.678;
        c->fSegVol = 1.1;
        shown(c).height = 1234;
        QCOMPARE(FigureTexts::weightWithSafety(figuresNow(c)), QString("12.3/150.0t (Safety: 15%)"));
        QCOMPARE(FigureTexts::shortWeight(figuresNow(c)), QString("12.3/150.0t"));
        QCOMPARE(FigureTexts::volumeWithSafety(figuresNow(c)), QString("45.68% (Safety: 10%)"));
        QCOMPARE(FigureTexts::shortVolume(figuresNow(c)), QString("45.68%"));
        QCOMPARE(FigureTexts::height(figuresNow(c)), QString("1.23m"));
        // (9000 - 4000) / 2 + 1500 - 1234 = 2766 mm
        QCOMPARE(FigureTexts::clearance(figuresNow(c)), QString("2.77m"));
    }

    void clearanceOnReelsOnly()
    {
        std::vector<std::unique_ptr<ContainerView>> cards;
        for (int i = 0; i < 3; ++i) {
            cards.push_back(std::make_unique<ContainerView>(i, container(i), area_, nullptr, nullptr, nullptr));
            withFigures(*cards.back());
        }
        QVERIFY(cards[0]->clearanceLabel()->text().startsWith("Clearance: "));
        QVERIFY(cards[0]->clearanceLabel()->text().endsWith("m"));
        QCOMPARE(cards[1]->clearanceLabel()->text(), QString("Clearance: "));
        QCOMPARE(cards[2]->clearanceLabel()->text(), QString("Clearance: "));
    }

    // No capacity and no depth: nothing computed can be true, so the card says
    // "invalid" on full red bars and lists why in its tooltip.
    void emptyCapacityAndFlatContainerShowInvalid()
    {
        Container* c = container(1);
        c->cap = 0;
        shown(c).weight = 5000;
        c->diamInt = c->diamExt;
        shown(c).height = 300;
        ContainerView card(1, c, area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QCOMPARE(card.weightBar()->value(), 100);
        QCOMPARE(card.heightBar()->value(), 100);
        QCOMPARE(card.weightBar()->barColor(), ColorBar::fullColor());
        QVERIFY(card.titleBar()->toolTip().contains("cap must be greater than 0."));
    }

    // Until the mouse comes to it a card paints itself; the moment its parts
    // are made it must not change, whatever it shows. (The style's group box
    // frame is a picture blended over the card, whose rounding may differ by a
    // level between two painters: a shade of 2 is the same pixel to the eye.)
    void pictureMatchesTheLiveCard_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("change");
        QTest::newRow("reel") << 0 << "";
        QTest::newRow("carousel") << 1 << "";
        QTest::newRow("basket") << 2 << "";
        QTest::newRow("rule") << 0 << "rule";
        QTest::newRow("invalid") << 1 << "invalid";
        QTest::newRow("overfull volume, red") << 1 << "overfull";
        QTest::newRow("long name and description") << 0 << "long";
    }
    void pictureMatchesTheLiveCard()
    {
        QFETCH(int, index);
        QFETCH(QString, change);
        Container* c = container(index);
        shown(c).weight = c->cap / 3;
        shown(c).pctVol = 42.5;
        if (change == "rule") {
            c->setRule("9000", "Flange 9 m: check the crane");
        } else if (change == "invalid") {
            c->cap = 0;
            c->diamInt = c->diamExt;
        } else if (change == "overfull") {
            shown(c).pctVol = 123.4;
        } else if (change == "long") {
            c->nome = std::string(80, 'W');
            c->descr = std::string(80, 'D');
        }
        ContainerView card(index, c, area_, nullptr, nullptr, nullptr);
        withFigures(card);
        area_->show();
        QVERIFY(!card.hasParts());
        const QRect r = card.geometry();
        const QImage picture = area_->grab(r).toImage();
        card.ensureParts();
        QVERIFY(card.hasParts());
        QCOMPARE(card.card()->geometry(), r);
        QCOMPARE(differingPixels(picture, area_->grab(r).toImage()), 0);
    }

    // Cards that overlap show in their stacking order whether painted or live,
    // whichever of them the mouse brings to life, and however they are moved.
    void overlappingCardsKeepTheirOrder_data()
    {
        QTest::addColumn<QList<int>>("madeLive");
        QTest::newRow("none") << QList<int>{};
        QTest::newRow("bottom card: the ones over it follow") << QList<int>{0};
        QTest::newRow("middle card") << QList<int>{1};
        QTest::newRow("top card only") << QList<int>{2};
        QTest::newRow("top, then bottom") << QList<int>{2, 0};
    }
    void overlappingCardsKeepTheirOrder()
    {
        QFETCH(QList<int>, madeLive);
        std::vector<std::unique_ptr<ContainerView>> cards;
        const QPoint places[] = {{100, 100}, {160, 150}, {220, 120}};
        for (int i = 0; i < 3; ++i) {
            container(i)->vx = places[i].x();
            container(i)->vy = places[i].y();
            cards.push_back(std::make_unique<ContainerView>(i, container(i), area_, nullptr, nullptr, nullptr));
            withFigures(*cards.back());
        }
        area_->show();
        const QRect all = cards[0]->geometry() | cards[1]->geometry() | cards[2]->geometry();
        const QImage before = area_->grab(all).toImage();
        spoolmar::CardLayer* layer = spoolmar::CardLayer::on(area_);
        for (int i : madeLive) {
            // The mouse over the part of the card that shows.
            const QRect g = cards[static_cast<size_t>(i)]->geometry();
            const QPoint at = i == 2 ? g.topRight() - QPoint(5, -5) : g.topLeft() + QPoint(5, 5);
            QCOMPARE(layer->paintedCardAt(at), cards[static_cast<size_t>(i)].get());
            sendMouse(layer, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            QVERIFY(cards[static_cast<size_t>(i)]->hasParts());
        }
        // A live card never shows over a painted card above it that overlaps it.
        for (size_t i = 0; i < 3; ++i)
            for (size_t k = i + 1; k < 3; ++k)
                if (cards[i]->hasParts())
                    QVERIFY(cards[k]->hasParts());
        QCOMPARE(differingPixels(before, area_->grab(all).toImage()), 0);

        // Moved by an undo, a card keeps its place in the stack: it shows the
        // same whether the cards it now overlaps are painted or live.
        cards[1]->moveTo(110, 110);
        const QRect moved = cards[0]->geometry() | cards[1]->geometry() | cards[2]->geometry();
        const QImage painted = area_->grab(moved).toImage();
        for (auto& c : cards)
            c->ensureParts();
        QCOMPARE(differingPixels(painted, area_->grab(moved).toImage()), 0);
    }

    // A painted card is a collapsed card: a drop anywhere on it goes to its
    // container. The drag may enter the layer off the cards (the layer must
    // still take it, or Qt gives it none of the moves that follow), and the
    // drop may come with no move after the card came to life (the layer is
    // still the drag's target then). Off the cards nothing is accepted.
    void dropOnAPaintedCardGoesToItsContainer_data()
    {
        QTest::addColumn<QPoint>("enter");
        QTest::newRow("entering on the card") << QPoint(450, 350);
        QTest::newRow("entering off the cards") << QPoint(50, 50);
    }
    void dropOnAPaintedCardGoesToItsContainer()
    {
        QFETCH(QPoint, enter);
        container(2)->vx = 400;
        container(2)->vy = 300;
        ContainerView card(2, container(2), area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QSignalSpy drops(&card, &ContainerView::containerDrop);
        connect(&card, &ContainerView::containerDragOver, this, [](int, QDragMoveEvent* e) { e->acceptProposedAction(); });
        area_->show();
        spoolmar::CardLayer* layer = spoolmar::CardLayer::on(area_);
        QMimeData data;
        data.setText("x");
        QDragEnterEvent entered(enter, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(layer, &entered);
        QVERIFY(entered.isAccepted());
        QDragMoveEvent off(QPoint(50, 60), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(layer, &off);
        QVERIFY(!off.isAccepted());
        QDragMoveEvent over(QPoint(450, 350), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(layer, &over);
        QVERIFY(over.isAccepted());
        QVERIFY(card.hasParts());
        QDropEvent drop(QPointF(450, 350), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(layer, &drop);
        QCOMPARE(drops.count(), 1);
        QCOMPARE(drops.at(0).at(0).toInt(), 2);
    }

    // The mouse coming to a card makes its parts, so that its buttons, tips
    // and title drag answer as they always did.
    void mouseOverMakesTheParts()
    {
        ContainerView card(0, container(0), area_, nullptr, nullptr, nullptr);
        withFigures(card);
        area_->show();
        QVERIFY(!card.hasParts());
        spoolmar::CardLayer* layer = spoolmar::CardLayer::on(area_);
        const QRect g = card.geometry();
        // Beside the card: nothing is made.
        sendMouse(layer, QEvent::MouseMove, g.topRight() + QPoint(10, 10), Qt::NoButton, Qt::NoButton);
        QVERIFY(!card.hasParts());
        sendMouse(layer, QEvent::MouseMove, g.topLeft() + QPoint(10, 10), Qt::NoButton, Qt::NoButton);
        QVERIFY(card.hasParts());
        QCOMPARE(card.card()->geometry(), g);
        QVERIFY(card.titleBar()->isVisible());
        QVERIFY(card.settingsButton()->isVisible());
    }

    // A card that came under a still mouse gets a press before any mouse-over:
    // that first press still reaches the part under it.
    void firstPressReachesThePart_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QPoint>("cardMovedTo");
        QTest::addColumn<int>("settingsClicks");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("title dragged") << QPoint(20, 8) << QPoint(120, 48) << QPoint(200, 140) << 0 << false;
        QTest::newRow("settings button") << QPoint(143, 10) << QPoint(143, 10) << QPoint(100, 100) << 1 << false;
        QTest::newRow("collapse button") << QPoint(161, 10) << QPoint(161, 10) << QPoint(100, 100) << 0 << true;
        QTest::newRow("figures: nothing") << QPoint(60, 80) << QPoint(90, 100) << QPoint(100, 100) << 0 << false;
    }
    void firstPressReachesThePart()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(QPoint, cardMovedTo);
        QFETCH(int, settingsClicks);
        QFETCH(bool, expanded);
        Container* c = container(0);
        c->vx = 100;
        c->vy = 100;
        ContainerView card(0, c, area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QSignalSpy settings(&card, &ContainerView::settingsRequested);
        area_->show();
        QVERIFY(!card.hasParts());
        // The press lands on the layer that paints the card, which keeps the
        // moves and the release that follow, on the area's coordinates.
        spoolmar::CardLayer* layer = spoolmar::CardLayer::on(area_);
        const QPoint start = card.geometry().topLeft();
        sendMouse(layer, QEvent::MouseButtonPress, start + press, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(card.hasParts());
        sendMouse(layer, QEvent::MouseMove, start + release, Qt::NoButton, Qt::LeftButton);
        sendMouse(layer, QEvent::MouseButtonRelease, start + release, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(card.card()->pos(), cardMovedTo);
        QCOMPARE(settings.count(), settingsClicks);
        QCOMPARE(card.expanded(), expanded);
    }

    void collapseAndExpandTwice()
    {
        ContainerView card(0, container(0), area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QCOMPARE(card.card()->height(), 154);
        card.collapseButton()->click();
        QVERIFY(card.expanded());
        const int expanded = card.card()->height();
        QVERIFY(expanded > 154);
        QCOMPARE(expanded, card.grip()->geometry().bottom() + 1 + 2);
        card.collapseButton()->click();
        QCOMPARE(card.card()->height(), 154);
        card.collapseButton()->click();
        QCOMPARE(card.card()->height(), expanded);
        card.collapseButton()->click();
        QCOMPARE(card.card()->height(), 154);
    }

    void gripResizesTheExpandedCard()
    {
        ContainerView card(0, container(0), area_, nullptr, nullptr, nullptr);
        withFigures(card);
        area_->show();
        card.collapseButton()->click();
        QWidget* grip = card.grip();
        SectionList* list = card.sectionList();
        // Up by far more than the list is tall: stops 60 pixels below the list's top.
        sendMouse(grip, QEvent::MouseButtonPress, QPoint(10, 4), Qt::LeftButton, Qt::LeftButton);
        sendMouse(grip, QEvent::MouseMove, QPoint(10, 4 - 500), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(grip->y(), list->y() + 60);
        QCOMPARE(list->height(), 60);
        QCOMPARE(card.card()->height(), grip->geometry().bottom() + 1 + 2);
        // Down by 100: list and card grow with it.
        sendMouse(grip, QEvent::MouseMove, QPoint(10, 4 + 100), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(list->height(), 160);
        QCOMPARE(card.card()->height(), grip->geometry().bottom() + 1 + 2);
        // Collapsing and expanding keeps the new height.
        const int expanded = card.card()->height();
        card.collapseButton()->click();
        card.collapseButton()->click();
        QCOMPARE(card.card()->height(), expanded);
    }

    void settingsButtonNamesItsContainer()
    {
        ContainerView card(2, container(2), area_, nullptr, nullptr, nullptr);
        withFigures(card);
        QSignalSpy spy(&card, &ContainerView::settingsRequested);
        card.settingsButton()->click();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
    }

    void pageShowsTheDocumentsFigures()
    {
        Container* c = container(0);
        ContainerTab tab(0, c, documentFill(c), nullptr, nullptr);
        tab.show();
        tab.resize(1200, 700);
        for (const auto& t : c->tramos())
            tab.addTramo(t.get());
        QVERIFY(figuresNow(c).pctVol > 0);
        QVERIFY(figuresNow(c).height > 0);
        QVERIFY(figuresNow(c).weight > 0);
        QCOMPARE(tab.volumeBar()->value(), spoolmar::barPosition(figuresNow(c).pctVol));
        QCOMPARE(tab.weightLabel()->text(), "Weight: " + FigureTexts::weightWithSafety(figuresNow(c)));
        QCOMPARE(tab.volumeLabel()->text(), "Volume: " + FigureTexts::volumeWithSafety(figuresNow(c)));
        QCOMPARE(tab.groupLabel()->text(), QString("Port"));
        QCOMPARE(tab.groupCaptionLabel()->text(), QString("Group:"));

        // More pipe: the figures follow on the next refresh.
        const double before = figuresNow(c).pctVol;
        c->tramoAt(0)->comp *= 3;
        tab.atualiza();
        QVERIFY(figuresNow(c).pctVol > before);

        // Something was drawn in the panel's part of the image.
        const QImage& img = tab.drawing();
        bool drawn = false;
        for (int y = 0; y < tab.drawingPanel()->height() && !drawn; y += 3)
            for (int x = 0; x < tab.drawingPanel()->width() && !drawn; x += 3)
                drawn = img.pixelColor(x, y) != QColor(Qt::white);
        QVERIFY(drawn);
    }

    // The figures of the page never run into each other, whatever their length.
    void pageTextsDoNotOverlap_data()
    {
        QTest::addColumn<double>("cap");
        QTest::addColumn<QString>("group");
        QTest::newRow("small") << 300000.0 << "Port";
        QTest::newRow("large carousel") << 12500000.0 << "Port";
        QTest::newRow("long group name") << 300000.0 << "Aft starboard deck";
    }
    void pageTextsDoNotOverlap()
    {
        QFETCH(double, cap);
        QFETCH(QString, group);
        Container* c = container(2);
        c->cap = cap;
        c->fSegPeso = 1.15;
        c->setGroup(group.toStdString());
        ContainerTab tab(2, c, documentFill(c), nullptr, nullptr);
        tab.show();
        tab.resize(1200, 700);
        shown(c).weight = cap * 0.97;
        tab.atualiza();
        const QList<QLabel*> labels{tab.weightLabel(), tab.volumeLabel(), tab.heightLabel(), tab.groupLabel(),
                                    tab.groupCaptionLabel()};
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY(labels[i]->geometry().left() >= 0);
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels[i]->geometry().intersects(labels[j]->geometry()),
                         qPrintable(labels[i]->text() + " / " + labels[j]->text()));
        }
    }

    void pageWithoutGroupShowsNoGroupTexts()
    {
        ContainerTab tab(2, container(2), documentFill(container(2)), nullptr, nullptr);
        QVERIFY(tab.groupLabel()->text().isEmpty());
        QVERIFY(tab.groupCaptionLabel()->text().isEmpty());
    }

    void safetyFactorTwoCompletes()
    {
        for (int i = 0; i < 3; ++i) {
            Container* c = container(i);
            c->fSegVol = 2;
            ContainerTab tab(i, c, documentFill(c), nullptr, nullptr);
            tab.resize(1000, 600);
            ContainerView card(i, c, area_, nullptr, nullptr, nullptr);
            withFigures(card);
            QVERIFY(tab.heightBar()->value() >= 0 && tab.heightBar()->value() <= 100);
            QVERIFY(card.volumeBar()->value() >= 0 && card.volumeBar()->value() <= 100);
        }
    }

    void resizeRule()
    {
        ContainerTab tab(0, container(0), documentFill(container(0)), nullptr, nullptr);
        tab.show();
        tab.resize(1300, 800);
        QCOMPARE(tab.sectionList()->height(), 800 - 150);
        QCOMPARE(tab.heightBar()->height(), 800 - 70);
        QCOMPARE(tab.drawingPanel()->size(), QSize(1300 - 532, 800 - 57));
        // The height bar ends level with the section list.
        QCOMPARE(tab.heightBar()->geometry().bottom(), tab.sectionList()->geometry().bottom());
        // A panel beyond the standard image gets a larger image.
        tab.resize(2600, 1200);
        QVERIFY(tab.drawing().width() >= tab.drawingPanel()->width());
        QVERIFY(tab.drawing().height() >= tab.drawingPanel()->height());
    }

    void sectionsStackFromTheBottom()
    {
        Container* c = container(0);
        // Enough sections to overflow the list.
        const Estrutura fl = ShipmentFixture::structure("6in-FL", 250, 1800, 120, 80);
        for (int i = 0; i < 10; ++i)
            ShipmentFixture::addSection(*shipment_, 0, fl, 100, 0, 0, std::to_string(10 + i));
        ContainerTab tab(0, c, documentFill(c), nullptr, nullptr);
        tab.show();
        tab.resize(1200, 700);
        ContainerView card(0, c, area_, nullptr, nullptr, nullptr);
        withFigures(card);
        for (const auto& t : c->tramos()) {
            tab.addTramo(t.get());
            card.addTramo(t.get());
        }
        const int n = c->numTramos();
        const int hb = tab.sectionList()->height();
        QVERIFY(95 * n > hb);
        for (int k = 0; k < n; ++k) {
            QCOMPARE(tab.views()[static_cast<size_t>(k)]->pos(), QPoint(0, 95 * n - 95 * (k + 1)));
            QCOMPARE(card.views()[static_cast<size_t>(k)]->pos(), QPoint(0, 65 * n - 65 * (k + 1)));
        }
        // Few sections: they stand at the bottom of the list.
        ContainerTab small(2, container(2), documentFill(container(2)), nullptr, nullptr);
        small.show();
        small.resize(1200, 700);
        small.addTramo(container(2)->tramoAt(0));
        const int hbSmall = small.sectionList()->height();
        QCOMPARE(small.views()[0]->pos(), QPoint(0, hbSmall - 95));
    }

    // Moving views follows the shipment's rule: in front of the entry that stood at
    // the target position, the end for -1; a section dropped on itself stays.
    void moveEntries_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("result");
        QTest::newRow("to the end") << 0 << -1 << "BCDA";
        QTest::newRow("after the second") << 0 << 2 << "BACD";
        QTest::newRow("onto itself") << 1 << 1 << "ABCD";
        QTest::newRow("forward past the list") << 1 << 9 << "ACDB";
        QTest::newRow("backward") << 3 << 1 << "ADBC";
    }
    void moveEntries()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, result);
        char letters[] = {'A', 'B', 'C', 'D'};
        std::vector<char*> list{&letters[0], &letters[1], &letters[2], &letters[3]};
        moveEntry(list, from, list, to);
        QString got;
        for (char* p : list)
            got += QLatin1Char(*p);
        QCOMPARE(got, result);
    }

    void moveBetweenPagesAndCards()
    {
        Container* a = container(0);
        Container* b = container(1);
        ContainerTab tabA(0, a, documentFill(a), nullptr, nullptr), tabB(1, b, documentFill(b), nullptr, nullptr);
        ContainerView cardA(0, a, area_, nullptr, nullptr, nullptr), cardB(1, b, area_, nullptr, nullptr, nullptr);
        withFigures(cardA);
        withFigures(cardB);
        for (const auto& t : a->tramos()) {
            tabA.addTramo(t.get());
            cardA.addTramo(t.get());
        }
        for (const auto& t : b->tramos()) {
            tabB.addTramo(t.get());
            cardB.addTramo(t.get());
        }
        Tramo* moving = a->tramoAt(0);
        QSignalSpy spy(&tabB, &ContainerTab::sectionMouseDown);
        tabB.moveTramo(&tabA, 0, -1);
        cardB.moveTramo(&cardA, 0, -1);
        QCOMPARE(tabA.views().size(), size_t(1));
        QCOMPARE(tabB.views().size(), size_t(3));
        QCOMPARE(tabB.views().back()->tramo(), moving);
        QCOMPARE(cardB.views().back()->tramo(), moving);
        QCOMPARE(tabB.views().back()->parentWidget(), static_cast<QWidget*>(tabB.sectionList()->area()));
        // The moved view now reports to its new page.
        tabB.show();
        QTest::mouseClick(tabB.views().back(), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);

        tabB.removeTramo(moving);
        QCOMPARE(tabB.views().size(), size_t(2));
        QVERIFY(!tabB.viewOf(moving));
    }
};

QTEST_MAIN(TestContainerViews)
#include "tst_container_views.moc"
