#pragma once
#include <QObject>
#include <QSet>

class QWidget;

namespace spoolmar {

// Gives every labelled field, check box, radio button, group and button of a dialog a
// mnemonic (Alt + a letter) when it has none, as the dialog is shown: first the labels of
// fields, then the choices, then the buttons, each taking the first free letter that
// starts one of its words, else any free letter. Texts that carry their own mnemonic keep
// it, and no letter is given twice. Done at each showing, in the language of the moment,
// so that the catalogues need not spell a mnemonic into every caption. Installed on the
// application once.
class DialogMnemonics : public QObject {
public:
    using QObject::QObject;

    // The mnemonics of one window's widgets, given now.
    static void assign(QWidget* window);
    // The same for a page of a main window, which no Show of a dialog reaches: its shown
    // labelled fields, the groups that alone caption a list, and its buttons, leaving the
    // letters in `taken` (the menu bar's, the window's own fields') alone. Called again
    // after a change of language or of the rows shown; the letters it gave before are
    // taken back first.
    static void assignPage(QWidget* page, QSet<QChar> taken);
    // The mnemonic a caption carries ("Save &As..." gives 'a'); a null character if none.
    static QChar mnemonicOf(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace spoolmar
