/*
 * Builds an action's tool tip from its caption and shortcut: "&Save..." with Ctrl+S becomes "Save
 * (Ctrl+S)".
 */
#include "desktop/ActionHint.h"

#include <QAction>

namespace spoolmar {

void setHintFromText(QAction* action)
{
    QString hint = action->text();
    hint.remove(QLatin1Char('&'));
    if (hint.endsWith(QStringLiteral("...")))
        hint.chop(3);
    if (!action->shortcut().isEmpty())
        hint += QStringLiteral(" (") + action->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
    action->setToolTip(hint);
}

}  // namespace spoolmar
