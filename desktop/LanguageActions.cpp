/*
 * Builds the two checkable language actions in an exclusive group. Each one emits its code when
 * triggered, and English starts out checked; setChecked maps any stored code through normalized.
 */
#include "desktop/LanguageActions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "qtadapter/QtTranslation.h"

namespace spoolmar {

LanguageActions::LanguageActions(QObject* parent) : QObject(parent)
{
    ActLangPT = new QAction(this);
    ActLangPT->setObjectName(QStringLiteral("ActLangPT"));
    ActLangEN = new QAction(this);
    ActLangEN->setObjectName(QStringLiteral("ActLangEN"));
    // A QActionGroup is exclusive by default, so checking one action unchecks the other.
    group_ = new QActionGroup(this);
    for (QAction* a : {ActLangPT, ActLangEN}) {
        a->setCheckable(true);
        group_->addAction(a);
    }
    ActLangEN->setChecked(true);
    connect(ActLangPT, &QAction::triggered, this, [this] { emit languageChosen("pt_BR"); });
    connect(ActLangEN, &QAction::triggered, this, [this] { emit languageChosen("en"); });
    // Texts are set here and again whenever the program switches language.
    retranslate();
}

void LanguageActions::addTo(QMenu* menu) const
{
    menu->addAction(ActLangPT);
    menu->addAction(ActLangEN);
}

void LanguageActions::retranslate()
{
    ActLangPT->setText(qtr("&Portuguese"));
    ActLangEN->setText(qtr("&English"));
}

// Any code other than "en", even an empty one, checks Portuguese.
void LanguageActions::setChecked(const std::string& code)
{
    (normalized(code) == "en" ? ActLangEN : ActLangPT)->setChecked(true);
}

}  // namespace spoolmar
