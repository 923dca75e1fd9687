#pragma once
// Walks a window's menus the way a keyboard user meets them: every menu and item has
// a mnemonic, no two items of one menu share one, and the standard commands carry the
// standard keys. Shared by the tests of the three programs.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include <QTreeWidget>

#include "desktop/ShortcutsDialog.h"
#include "desktop/StandardKeys.h"

namespace MenuKeys {

// The mnemonic letter of a caption ("Save &As..." gives 'a'), or a null character.
inline QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The items (menus and their commands) that a keyboard user cannot reach by mnemonic,
// or that share one with another item of the same menu.
inline QStringList mnemonicProblems(const QList<QAction*>& items, const QString& where)
{
    QStringList problems;
    QList<QChar> seen;
    for (QAction* a : items) {
        if (a->isSeparator() || !a->isVisible() || a->text().isEmpty())
            continue;
        const QChar m = mnemonicOf(a->text());
        if (m.isNull())
            problems << where + QStringLiteral(": no mnemonic in \"%1\"").arg(a->text());
        else if (seen.contains(m))
            problems << where + QStringLiteral(": \"%1\" repeats the mnemonic %2").arg(a->text(), m);
        seen << m;
        if (QMenu* sub = a->menu())
            problems << mnemonicProblems(sub->actions(), where + QStringLiteral(" > ") + a->text());
    }
    return problems;
}

inline QStringList mnemonicProblems(QMainWindow& w)
{
    return mnemonicProblems(w.menuBar()->actions(), QStringLiteral("menu bar"));
}

// The actions that lack the keys of their standard command.
inline QStringList keyProblems(const QList<QPair<QAction*, QKeySequence::StandardKey>>& commands)
{
    QStringList problems;
    for (const auto& [a, key] : commands)
        if (a->shortcuts() != spoolmar::standardKeys(key) || a->shortcuts().isEmpty())
            problems << QStringLiteral("%1 has the keys \"%2\"")
                            .arg(a->objectName(), QKeySequence::listToString(a->shortcuts()));
    return problems;
}

// The titles of the menu bar, in order.
inline QStringList menuTitles(QMainWindow& w)
{
    QStringList titles;
    for (QAction* a : w.menuBar()->actions())
        titles << a->text();
    return titles;
}

// The keys that Help › Keyboard Shortcuts of the window lists for the named action
// (empty when it lists none); the dialog must have been opened.
inline QString keysListed(QWidget& window, const QString& actionName)
{
    auto* dialog = window.findChild<spoolmar::ShortcutsDialog*>();
    if (!dialog)
        return {};
    for (QTreeWidgetItemIterator it(dialog->list()); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == actionName)
            return (*it)->text(1);
    return {};
}

}  // namespace MenuKeys
