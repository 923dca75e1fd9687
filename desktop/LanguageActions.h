#pragma once
#include <string>

#include <QObject>

class QAction;
class QActionGroup;
class QMenu;

namespace spoolmar {

// The Settings › Language pair that every program offers: "Portuguese" and "English",
// exactly one of them checked. Choosing one asks the program to switch; the program
// applies the language, retranslates its windows and calls setChecked.
class LanguageActions : public QObject {
    Q_OBJECT
public:
    explicit LanguageActions(QObject* parent);

    QAction* ActLangPT = nullptr;
    QAction* ActLangEN = nullptr;

    // Adds the pair to the menu, Portuguese first.
    void addTo(QMenu* menu) const;
    void retranslate();
    // Checks the action of the code ("en" gives English, anything else Portuguese).
    void setChecked(const std::string& code);
    // "en" or "pt_BR": the language that a user's stored value stands for.
    static std::string normalized(const std::string& code) { return code == "en" ? "en" : "pt_BR"; }

signals:
    // The user chose a language: "en" or "pt_BR".
    void languageChosen(const std::string& code);

private:
    QActionGroup* group_ = nullptr;
};

}  // namespace spoolmar
