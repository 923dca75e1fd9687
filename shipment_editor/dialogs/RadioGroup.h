#pragma once
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace spoolmar::dialogs {

// A titled group of radio buttons chosen by index, like the forms' radio groups.
// Titles and items are message ids, translated by retranslate().
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const char* title, QStringList itemIds, QWidget* parent);

    int itemIndex() const;
    // Checks item i (out of range: none checked). Emits nothing.
    void setItemIndex(int i);
    QRadioButton* button(int i) const { return buttons_.value(i); }
    int count() const { return static_cast<int>(buttons_.size()); }
    void retranslate();

signals:
    // The user clicked an item.
    void clicked(int index);

private:
    const char* title_;
    QStringList itemIds_;
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

}  // namespace spoolmar::dialogs
