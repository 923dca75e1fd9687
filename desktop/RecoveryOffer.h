#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace spoolmar {

class RecoverySlot;
class RecoveryStore;

// At the start, the documents whose changes a run that ended unexpectedly left unsaved:
// each named with its folder and when it was last autosaved, to restore, compare with
// its file, or discard. What is neither restored nor discarded is offered again at the
// next start.
class RecoveryOffer : public QDialog {
    Q_OBJECT
public:
    // Restores a copy into a document of the program; true when it was (the document then
    // owns the copy). False when it could not (the user was told, the copy stays).
    using Restore = std::function<bool(std::unique_ptr<RecoverySlot>& slot)>;

    // single: the program edits one document at a time, so one copy at most is restored.
    RecoveryOffer(std::vector<std::unique_ptr<RecoverySlot>> copies, Restore restore, bool single,
                  QWidget* parent = nullptr);
    ~RecoveryOffer() override;

    // Offers the copies abandoned in store, if any; returns once the user is done.
    static void offer(RecoveryStore& store, Restore restore, bool single, QWidget* parent);

    // The actions on the selected row, for the buttons and for tests.
    bool restoreSelected();
    void compareSelected();
    bool discardSelected();
    int remaining() const;
    QTreeWidget* list() const { return list_; }
    // The question before a copy is discarded (tests answer it); true to discard.
    std::function<bool(const QString& name)> confirmDiscard;

private:
    void fill();
    void updateButtons();
    int selectedIndex() const;

    std::vector<std::unique_ptr<RecoverySlot>> copies_;
    Restore restore_;
    bool single_;
    bool restoredOne_ = false;
    QLabel* intro_;
    QTreeWidget* list_;
    QPushButton* restoreButton_;
    QPushButton* compareButton_;
    QPushButton* discardButton_;
    QPushButton* laterButton_;
};

} // namespace spoolmar
