#pragma once
#include <QString>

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

}  // namespace spoolmar::hullform
