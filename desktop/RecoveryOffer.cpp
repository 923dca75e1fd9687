/*
 * Shows the autosaved copies of documents that a previous run left unsaved, and lets the user
 * restore, compare or discard each one. offer() takes the abandoned copies from the store and runs
 * the dialog only when there are some. The dialog owns the copies in copies_. Each restore or
 * discard removes one copy and refills the list from copies_. Restoring is done by the caller's
 * restore callback, and discarding goes through the slot's remove(). Decide Later closes the
 * dialog without acting on the copies still listed.
 */
#include "desktop/RecoveryOffer.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/support/Reporter.h"
#include "desktop/DiskWatch.h"
#include "desktop/LineDiff.h"
#include "desktop/RecoveryStore.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

namespace {

// A missing or unreadable file gives no lines. CRLF is turned into LF so that a file with Windows
// line ends does not differ on every line.
QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

// Uses the slot's own name first, then the saved file's name, then Untitled for a document never
// saved.
QString shownName(const RecoverySlot& s)
{
    if (!s.info().name.isEmpty())
        return s.info().name;
    return s.info().file.isEmpty() ? qtr("Untitled") : QFileInfo(s.info().file).fileName();
}

} // namespace

RecoveryOffer::RecoveryOffer(std::vector<std::unique_ptr<RecoverySlot>> copies, Restore restore, bool single,
                             QWidget* parent)
    : QDialog(parent), copies_(std::move(copies)), restore_(std::move(restore)), single_(single)
{
    setObjectName(QStringLiteral("recoveryOffer"));
    setWindowTitle(QString::fromStdString(appTitle()));
    intro_ = new QLabel(qtr("The program ended without saving these documents. Their changes were autosaved and can be "
                            "restored. Copies neither restored nor discarded are offered again at the next start."),
                        this);
    intro_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("recoveryList"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({qtr("Document"), qtr("Folder"), qtr("Last autosaved")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    restoreButton_ = new QPushButton(qtr("&Restore"), this);
    compareButton_ = new QPushButton(qtr("&Compare..."), this);
    discardButton_ = new QPushButton(qtr("&Discard"), this);
    laterButton_ = new QPushButton(qtr("Decide &Later"), this);
    restoreButton_->setObjectName(QStringLiteral("restore"));
    compareButton_->setObjectName(QStringLiteral("compare"));
    discardButton_->setObjectName(QStringLiteral("discard"));
    laterButton_->setObjectName(QStringLiteral("later"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restoreButton_);
    buttons->addWidget(compareButton_);
    buttons->addWidget(discardButton_);
    buttons->addStretch();
    buttons->addWidget(laterButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    connect(restoreButton_, &QPushButton::clicked, this, [this] { restoreSelected(); });
    connect(compareButton_, &QPushButton::clicked, this, [this] { compareSelected(); });
    connect(discardButton_, &QPushButton::clicked, this, [this] { discardSelected(); });
    connect(laterButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    restoreButton_->setDefault(true);
    // The default asks the question with No preselected; discardSelected skips the question when
    // this is empty.
    confirmDiscard = [this](const QString& name) {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                        qtr("Discard the autosaved changes to %1?\nThey cannot be recovered afterwards.").arg(name),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    fill();
    resize(720, 320);
}

RecoveryOffer::~RecoveryOffer() = default;

void RecoveryOffer::offer(RecoveryStore& store, Restore restore, bool single, QWidget* parent)
{
    // With no abandoned copies, no dialog appears.
    auto copies = store.takeAbandoned();
    if (copies.empty())
        return;
    RecoveryOffer dialog(std::move(copies), std::move(restore), single, parent);
    dialog.exec();
}

void RecoveryOffer::fill()
{
    // Rebuilt from copies_ each time, so row n is always copies_[n]; selectedIndex relies on this
    // to index copies_.
    list_->clear();
    const QLocale locale;
    for (const auto& c : copies_) {
        const RecoveryInfo& i = c->info();
        const QString folder = i.file.isEmpty() ? qtr("(never saved)")
                                                : QDir::toNativeSeparators(QFileInfo(i.file).absolutePath());
        auto* item = new QTreeWidgetItem(
            list_, {shownName(*c), folder, locale.toString(i.saved.toLocalTime(), QLocale::ShortFormat)});
        item->setToolTip(0, QDir::toNativeSeparators(i.file));
    }
    // The first row is selected so the buttons work without a click.
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    updateButtons();
}

int RecoveryOffer::selectedIndex() const
{
    QTreeWidgetItem* item = list_->currentItem();
    return item ? list_->indexOfTopLevelItem(item) : -1;
}

// Counts the copies not yet restored or discarded.
int RecoveryOffer::remaining() const { return static_cast<int>(copies_.size()); }

void RecoveryOffer::updateButtons()
{
    const int i = selectedIndex();
    // With single_ set, one restore disables Restore for the rest of the dialog.
    restoreButton_->setEnabled(i >= 0 && !(single_ && restoredOne_));
    // Compare needs a saved file to compare against. copies_[i] is read only after i >= 0 holds.
    compareButton_->setEnabled(i >= 0 && !copies_[static_cast<size_t>(i)]->info().file.isEmpty());
    discardButton_->setEnabled(i >= 0);
    // Once no copy remains, the last button only closes the dialog.
    laterButton_->setText(copies_.empty() ? qtr("Close") : qtr("Decide &Later"));
}

bool RecoveryOffer::restoreSelected()
{
    const int i = selectedIndex();
    if (i < 0 || (single_ && restoredOne_))
        return false;
    auto& slot = copies_[static_cast<size_t>(i)];
    // When the callback is missing or refuses, the copy stays in the list and nothing changes.
    if (!restore_ || !restore_(slot))
        return false;
    restoredOne_ = true;
    copies_.erase(copies_.begin() + i);
    fill();
    // Restoring the last copy closes the dialog as accepted.
    if (copies_.empty())
        accept();
    return true;
}

void RecoveryOffer::compareSelected()
{
    const int i = selectedIndex();
    if (i < 0)
        return;
    const RecoverySlot& s = *copies_[static_cast<size_t>(i)];
    const QString file = s.info().file;
    QString note;
    // A missing saved file is reported instead of running the hash check, and an empty baseHash
    // skips the check.
    if (!QFileInfo::exists(file))
        note = qtr("%1 is no longer on disk.").arg(QDir::toNativeSeparators(file));
    else if (!s.info().baseHash.isEmpty() && DiskWatch::hashOf(file) != s.info().baseHash)
        note = qtr("%1 was changed on disk after these edits began: restoring and saving them would overwrite that "
                   "change.")
                   .arg(QDir::toNativeSeparators(file));
    // The saved file is the before side and the autosave the after side, matching the legend's -
    // and +. A missing saved file makes every autosaved line a +.
    const QStringList diff = lineDiff(linesOf(file), linesOf(s.contentPath()));

    QDialog view(this);
    view.setWindowTitle(qtr("Compare %1").arg(shownName(s)));
    auto* legend = new QLabel(qtr("Lines marked - are in the saved file only, lines marked + in the autosaved copy only.")
                                  + (note.isEmpty() ? QString() : QStringLiteral("\n") + note),
                              &view);
    legend->setWordWrap(true);
    auto* text = new QPlainTextEdit(&view);
    text->setObjectName(QStringLiteral("differences"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // An empty diff means the two texts are equal.
    text->setPlainText(diff.isEmpty() ? qtr("The autosaved copy is the same as the saved file.")
                                      : diff.join(QLatin1Char('\n')));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &view);
    close->button(QDialogButtonBox::Close)->setText(qtr("Close"));
    connect(close, &QDialogButtonBox::rejected, &view, &QDialog::reject);
    auto* layout = new QVBoxLayout(&view);
    layout->addWidget(legend);
    layout->addWidget(text, 1);
    layout->addWidget(close);
    view.resize(820, 560);
    view.exec();
}

bool RecoveryOffer::discardSelected()
{
    const int i = selectedIndex();
    if (i < 0)
        return false;
    auto& slot = copies_[static_cast<size_t>(i)];
    // A refusal keeps the copy. With confirmDiscard empty, the copy goes without asking.
    if (confirmDiscard && !confirmDiscard(shownName(*slot)))
        return false;
    // The autosaved copy is removed before its row. Unlike restoring, discarding the last copy
    // leaves the dialog open, with its last button now reading Close.
    slot->remove();
    copies_.erase(copies_.begin() + i);
    fill();
    return true;
}

} // namespace spoolmar
