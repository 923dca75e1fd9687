#include "desktop/DialogMnemonics.h"

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTabWidget>

namespace spoolmar {

namespace {

// The mnemonic a text carries: the character after a single '&'; none when it has none.
QChar mnemonicOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // "& " in "Salt & pepper" is no key: a key is a letter or a digit.
        if (text[i + 1].isLetterOrNumber())
            return text[i + 1].toLower();
    }
    return {};
}

// Only plain letters and digits: a key every keyboard of the users' languages types alone.
bool usable(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }

// The text with a mnemonic at the first free letter that starts a word, else at any free
// letter; the text as it is when every letter is taken.
QString withMnemonic(const QString& text, QSet<QChar>& taken)
{
    auto pick = [&](bool wordStartsOnly) -> qsizetype {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i].toLower();
            if (!usable(c) || taken.contains(c))
                continue;
            if (wordStartsOnly && i > 0 && text[i - 1].isLetterOrNumber())
                continue;
            return i;
        }
        return -1;
    };
    qsizetype at = pick(true);
    if (at < 0)
        at = pick(false);
    if (at < 0)
        return text;
    taken.insert(text[at].toLower());
    QString out = text;
    out.replace(QStringLiteral("&"), QStringLiteral("&&"));
    // Each '&' before the chosen letter is now two characters.
    const qsizetype shift = text.left(at).count(u'&');
    out.insert(at + shift, u'&');
    return out;
}

struct Target {
    QString text;
    std::function<void(const QString&)> set;
};

}  // namespace

void DialogMnemonics::assign(QWidget* window)
{
    if (!window)
        return;
    QSet<QChar> taken;
    std::vector<Target> labels, choices, buttons;
    auto consider = [&taken](std::vector<Target>& list, const QString& text, std::function<void(const QString&)> set) {
        if (text.trimmed().isEmpty())
            return;
        if (const QChar m = mnemonicOf(text); !m.isNull()) {
            taken.insert(m);
            return;
        }
        list.push_back({text, std::move(set)});
    };
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && !l->isHidden() && l->textFormat() != Qt::RichText)
            consider(labels, l->text(), [l](const QString& t) { l->setText(t); });
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            consider(choices, tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (g->isCheckable())
            consider(choices, g->title(), [g](const QString& t) { g->setTitle(t); });
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->isHidden() || b->inherits("QToolButton"))
            continue;
        const bool isChoice = b->isCheckable();
        consider(isChoice ? choices : buttons, b->text(), [b](const QString& t) { b->setText(t); });
    }
    // Fields first: they are what a keyboard user reaches for most.
    for (auto* list : {&labels, &choices, &buttons})
        for (const Target& t : *list)
            if (const QString marked = withMnemonic(t.text, taken); marked != t.text)
                t.set(marked);
}

bool DialogMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QDialog*>(watched))
            assign(dialog);
    return QObject::eventFilter(watched, event);
}

}  // namespace spoolmar
