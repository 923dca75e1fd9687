#include "shipment_editor/dialogs/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qtadapter/QtTranslation.h"

namespace spoolmar::dialogs {

RadioGroup::RadioGroup(const char* title, QStringList itemIds, QWidget* parent)
    : QGroupBox(parent), title_(title), itemIds_(std::move(itemIds)), group_(new QButtonGroup(this))
{
    auto* box = new QVBoxLayout(this);
    box->setSpacing(2);
    box->setContentsMargins(6, 4, 6, 4);
    for (int i = 0; i < itemIds_.size(); ++i) {
        auto* b = new QRadioButton(this);
        group_->addButton(b, i);
        box->addWidget(b);
        buttons_.append(b);
    }
    box->addStretch(1);
    connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
    retranslate();
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int i)
{
    if (QAbstractButton* b = group_->button(i)) {
        b->setChecked(true);
        return;
    }
    // No item: an exclusive group keeps one checked unless told otherwise for a moment.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
}

void RadioGroup::retranslate()
{
    // Group titles carry blanks around them in the catalogue; a frame title needs none.
    setTitle(qtr(title_).trimmed());
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setText(qtr(itemIds_[i].toStdString()));
}

}  // namespace spoolmar::dialogs
