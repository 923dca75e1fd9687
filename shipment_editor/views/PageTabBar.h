#pragma once
#include <QString>
#include <QTabBar>
#include <vector>

// The tab bar of the container pages. Qt lays every tab out again for each tab
// added, asking each for its size: with thousands of containers that is
// millions of text measurements. The sizes are kept per tab and measured again
// only when a tab's text, the font or the style changes, so adding a tab costs
// a walk over plain numbers.
class PageTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit PageTabBar(QWidget* parent = nullptr);

    // Tabs added between these two calls stay hidden until the end. Qt lays
    // out every tab on each insert (to find the one under the mouse), and a
    // hidden tab is passed over without being measured. The pass itself still
    // costs n * n over thousands of tabs, which only a tab strip that takes
    // all its tabs at once would avoid.
    void beginBatch();
    void endBatch();

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void changeEvent(QEvent* e) override;

private:
    struct Measure {
        QString text;  // the text the sizes were measured for
        QSize size;
        QSize minimum;
    };
    const Measure& measure(int index) const;

    mutable std::vector<Measure> measures_;
    bool batching_ = false;
    int batchFrom_ = 0;  // the first tab added in the batch
};
