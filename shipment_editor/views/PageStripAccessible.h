#pragma once
#include <unordered_map>

#include <QAccessibleWidget>

namespace spoolmar {

class PageStrip;

// A PageStrip as assistive tools see it: a list of page tabs, then its two
// scroll buttons. A tab's interface is made when first asked for and kept.
class PageStripAccessible : public QAccessibleWidget {
public:
    explicit PageStripAccessible(PageStrip* strip);
    ~PageStripAccessible() override;

    // Lets Qt make one for every PageStrip; called once for the whole program.
    static void installFactory();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    PageStrip* strip() const;

    mutable std::unordered_map<int, QAccessible::Id> tabs_;
};

}  // namespace spoolmar
