#include "shipment_editor/shipment/UnstowedList.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/report/FigureText.h"
#include "desktop/BreachText.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionEditing.h"

namespace spoolmar {
namespace {

// The rows carry their index in the document's list; a drag hands that over and
// a section of this window dropped here is taken off its container.
class Rows : public QTreeWidget {
public:
    Rows(ShipmentDocument& doc, SectionEditing& editing, QWidget* parent)
        : QTreeWidget(parent), doc_(doc), editing_(editing)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(false);
        setDragDropMode(QAbstractItemView::DragDrop);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setAlternatingRowColors(true);
    }

protected:
    // Only what a plan is asked is typed in (laying order, container, preference);
    // the rest is the section's and its dialog's.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        const int c = index.column();
        return (c == 4 || c == 6 || c == 7) && QTreeWidget::edit(index, trigger, event);
    }
    void startDrag(Qt::DropActions) override
    {
        const QTreeWidgetItem* item = currentItem();
        if (!item)
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(editing_.unstowedDragData(indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item))));
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { judge(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { judge(event); }
    void dropEvent(QDropEvent* event) override
    {
        const SectionId id = editing_.draggedSection(event->mimeData());
        if (id == 0) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        doc_.unstowSection(id);
    }

private:
    void judge(QDragMoveEvent* event)
    {
        if (editing_.draggedSection(event->mimeData()) != 0)
            event->acceptProposedAction();
        else
            event->ignore();
    }

    ShipmentDocument& doc_;
    SectionEditing& editing_;
};

} // namespace

UnstowedList::UnstowedList(ShipmentDocument& doc, SectionEditing& editing, QWidget* parent)
    : QWidget(parent), doc_(doc), title_(new QLabel(this)), list_(new Rows(doc, editing, this))
{
    setObjectName(QStringLiteral("UnstowedList"));
    list_->setObjectName(QStringLiteral("lstNaoEstivados"));
    list_->setColumnCount(8);
    list_->header()->setStretchLastSection(true);
    // The reason stays the last column shown, the one that takes the room left.
    list_->header()->moveSection(5, 7);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    layout->addWidget(title_);
    layout->addWidget(list_, 1);
    setMinimumWidth(300);
    setMaximumWidth(560);

    // The laying order is typed in its column (a whole number, empty for none),
    // and the container a plan puts it on, or the container or group it prefers
    // (a name of the vessel's, empty for none): one undoable step each.
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column != 4 && column != 6 && column != 7)
            return;
        const int index = list_->indexOfTopLevelItem(item);
        const QString text = item->text(column).trimmed();
        // After the edit has ended: the list is filled again, its items replaced.
        QMetaObject::invokeMethod(
            this,
            [this, index, text, column] {
                bool ok = true;
                if (column == 4) {
                    ok = text.isEmpty();
                    const int sequence = ok ? 0 : text.toInt(&ok);
                    ok = ok && doc_.setUnstowedOrder(index, sequence);
                } else {
                    ok = doc_.setUnstowedWish(index,
                                              column == 6 ? ShipmentDocument::PlanWish::container
                                                          : ShipmentDocument::PlanWish::prefer,
                                              text.toStdString());
                }
                if (!ok)
                    refresh();  // what the list keeps, shown again
            },
            Qt::QueuedConnection);
    });
    connect(&doc_, &ShipmentDocument::unstowedChanged, this, &UnstowedList::refresh);
    connect(&doc_, &ShipmentDocument::wellsChanged, this, &UnstowedList::refresh);
    connect(&doc_, &ShipmentDocument::structuresChanged, this, &UnstowedList::refresh);
    retranslate();
}

void UnstowedList::refresh()
{
    const auto& sections = doc_.shipment().naoEstivados;
    const QSignalBlocker quiet(list_);
    list_->clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(sections.size()));
    for (size_t i = 0; i < sections.size(); ++i) {
        const Tramo& t = *sections[i];
        auto* item = new QTreeWidgetItem;
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setText(0, QString::fromStdString(t.num));
        item->setText(1, t.est ? QString::fromStdString(t.est->cod) : QString());
        // A length that breaks a rule reads "invalid", as on a page.
        item->setText(2, QString::fromStdString(figures::sectionLength(t)));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(3, t.poco ? QString::fromStdString(t.poco->nome) : QString());
        if (t.sequence > 0)
            item->setText(4, QString::number(t.sequence));
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(6, QString::fromStdString(t.askedContainer));
        item->setText(7, QString::fromStdString(t.preferred));
        QString note = QString::fromStdString(t.planNote);
        const std::vector<RuleBreach> breaches = doc_.unstowedBreaches(static_cast<int>(i));
        if (!breaches.empty()) {
            // Neither a drop nor a plan stows it: the row says so, and why, until it is corrected.
            const QString why = qtr("The section breaks a rule and cannot be stowed:") + QLatin1Char('\n') +
                                breachList(breaches);
            note = note.isEmpty() ? why : why + QStringLiteral("\n\n") + note;
            item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setData(0, kInvalidRole, true);
            for (int c = 0; c < 8; ++c)
                item->setForeground(c, QColor(0xB1, 0, 0));
        }
        if (!note.isEmpty()) {
            // The reason on the row, the whole of it in its tip.
            item->setText(5, breaches.empty() ? note.section(QLatin1Char('\n'), 0, 0) : breachLine(breaches.front()));
            // On the whole row: the panel is narrow and the column may lie out of sight.
            for (int c = 0; c < 8; ++c)
                item->setToolTip(c, note);
        }
        rows.push_back(item);
    }
    list_->addTopLevelItems(rows);
    for (int c = 0; c < 8; ++c)
        if (c != 5)
            list_->resizeColumnToContents(c);
    title_->setText(qtr("Not yet stowed (%1)").arg(sections.size()));
    setVisible(!sections.empty());
}

void UnstowedList::retranslate()
{
    list_->setHeaderLabels(
        {qtr("Section"), qtr("Structure"), qtr("Length"), qtr("Well"), qtr("Laying order"), qtr("Why not stowed"),
         qtr("Container"), qtr("Preferred")});
    title_->setText(qtr("Not yet stowed (%1)").arg(doc_.shipment().naoEstivados.size()));
}

} // namespace spoolmar
