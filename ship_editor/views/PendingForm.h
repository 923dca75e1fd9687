#pragma once
#include <QString>

class QListWidget;
class QWidget;

namespace spoolmar::hullform {

// A page's form whose edits wait for Ok: what they are about, and how to confirm or
// drop them. Leaving such a form (another item of its list, another page, a new or
// other file, the end of the program) never drops or applies them unasked.
class PendingForm {
public:
    virtual ~PendingForm() = default;
    virtual bool hasPendingChanges() const = 0;
    // The name of what the form edits (a container, a group, a reel).
    virtual QString pendingSubject() const = 0;
    // Confirms the edits as Ok does; false when they were refused (the form says why
    // and keeps them).
    virtual bool applyPending() = 0;
    virtual void discardPending() = 0;
};

// Asks "Apply the changes to X?" (Apply, Discard, Cancel) when the form has pending
// edits and settles them. True when the user may leave the form.
bool settlePendingForm(QWidget* parent, PendingForm& form);

// The row of list named name (letter case ignored) becomes current without the page
// hearing of it: loading is set meanwhile.
void selectRowQuietly(QListWidget* list, const QString& name, bool& loading);

// Another row of a form's list was chosen while the form's edits wait. True when they
// are settled: the chosen row (target) is made current again, as applying may rebuild
// the list. False when cancelled or refused: the row being edited (editing) is put
// back, now and once more after this turn, as a mouse press selects the row it pressed
// after telling its change.
bool settleBeforeChoosing(QWidget* page, PendingForm& form, QListWidget* list, const QString& editing,
                          const QString& target, bool& loading);

}  // namespace spoolmar::hullform
