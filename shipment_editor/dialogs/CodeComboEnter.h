#pragma once
#include <QObject>

class QComboBox;

namespace spoolmar::dialogs {

// Enter in an editable combo box of codes picks the code and moves to the next
// field instead of reaching the dialog's default button: a half-typed code is
// completed to the first listed code it begins (letter case aside), an exact one
// takes the listed spelling, anything else stays as typed for Ok to judge.
// Enter with the list open is left to the list.
class CodeComboEnter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the combo box, which owns it.
    static CodeComboEnter* install(QComboBox* combo);

    // The index of the listed code that `text` completes to; -1 when none.
    static int completionIndex(const QComboBox* combo, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CodeComboEnter(QComboBox* combo);
    QComboBox* combo_;
};

}  // namespace spoolmar::dialogs
