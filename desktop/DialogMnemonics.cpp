#include "desktop/DialogMnemonics.h"

#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QVariant>
#include <QTabWidget>

namespace spoolmar {

namespace {

// The mnemonic a text carries: the character after a single '&'; none when it has none.
QChar markOf(const QString& text)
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

// The places in a text a mnemonic may go, best first: the starts of its words, then its
// other letters; one place per letter.
std::vector<qsizetype> placesOf(const QString& text)
{
    std::vector<qsizetype> places;
    QSet<QChar> seen;
    for (bool wordStarts : {true, false})
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i].toLower();
            if (!usable(c) || seen.contains(c) || (wordStarts && i > 0 && text[i - 1].isLetterOrNumber()))
                continue;
            seen.insert(c);
            places.push_back(i);
        }
    return places;
}

// Finds a letter for target i, moving others to another of their letters where that
// frees one (so that a late field is not left without a key that an earlier one
// could do without).
bool placeTarget(int i, const std::vector<QString>& texts, std::vector<qsizetype>& at, QHash<QChar, int>& owner,
                 QSet<QChar>& visited)
{
    for (qsizetype p : placesOf(texts[i])) {
        const QChar c = texts[i][p].toLower();
        if (visited.contains(c))
            continue;
        visited.insert(c);
        const auto it = owner.constFind(c);
        if (it == owner.constEnd() || placeTarget(*it, texts, at, owner, visited)) {
            owner[c] = i;
            at[i] = p;
            return true;
        }
    }
    return false;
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
        if (const QChar m = markOf(text); !m.isNull()) {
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

QChar DialogMnemonics::mnemonicOf(const QString& text) { return markOf(text); }

void DialogMnemonics::assignPage(QWidget* page, QSet<QChar> taken)
{
    if (!page)
        return;
    auto captionOf = [](QWidget* w) -> QString {
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->title();
        return static_cast<QAbstractButton*>(w)->text();
    };
    auto setCaption = [](QWidget* w, const QString& t) {
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(t);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(t);
        else
            static_cast<QAbstractButton*>(w)->setText(t);
    };
    std::vector<QWidget*> labels, choices, buttons;
    for (QLabel* l : page->findChildren<QLabel*>())
        if (l->buddy() && l->textFormat() != Qt::RichText)
            labels.push_back(l);
    for (QGroupBox* g : page->findChildren<QGroupBox*>()) {
        // A group whose list no label captions is that list's caption: its key focuses it.
        bool labelled = false, field = false;
        for (const QLabel* l : g->findChildren<QLabel*>())
            labelled = labelled || l->buddy();
        for (const QWidget* w : g->findChildren<QWidget*>())
            field = field || ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QAbstractButton*>(w));
        if (g->isCheckable() || (!labelled && field))
            choices.push_back(g);
    }
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
        if (!b->inherits("QToolButton"))
            (b->isCheckable() ? choices : buttons).push_back(b);

    // What the page shows changes (rows for one kind of item, not another): the letters
    // given before are taken back, and the controls shown now get them again, in the same
    // order, so that a control always shown keeps its letter.
    const char* given = "spoolmarMnemonicGiven";
    const char* plain = "spoolmarMnemonicPlain";
    std::vector<Target> targets[3];
    int kind = 0;
    for (auto* list : {&labels, &choices, &buttons}) {
        for (QWidget* w : *list) {
            QString text = captionOf(w);
            if (w->property(given).toString() == text && !text.isEmpty()) {
                text = w->property(plain).toString();
                setCaption(w, text);
            }
            w->setProperty(given, QVariant());
            if (!w->isVisibleTo(page) || text.trimmed().isEmpty())
                continue;
            if (const QChar m = markOf(text); !m.isNull()) {
                taken.insert(m);
                continue;
            }
            targets[kind].push_back({text, [w, setCaption, given, plain, text](const QString& marked) {
                                         setCaption(w, marked);
                                         w->setProperty(plain, text);
                                         w->setProperty(given, marked);
                                     }});
        }
        ++kind;
    }
    // Each in turn takes its best free letter; one that finds none free takes one from a
    // control before it that can do with another.
    std::vector<QString> texts;
    std::vector<const Target*> order;
    for (const auto& list : targets)
        for (const Target& t : list) {
            texts.push_back(t.text);
            order.push_back(&t);
        }
    std::vector<qsizetype> at(texts.size(), -1);
    QHash<QChar, int> owner;
    for (int i = 0; i < int(texts.size()); ++i) {
        for (qsizetype p : placesOf(texts[i]))
            if (const QChar c = texts[i][p].toLower(); !taken.contains(c) && !owner.contains(c)) {
                owner[c] = i;
                at[i] = p;
                break;
            }
        if (at[i] < 0) {
            QSet<QChar> visited = taken;
            placeTarget(i, texts, at, owner, visited);
        }
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        if (at[i] < 0)
            continue;
        QString out = texts[i];
        out.replace(QStringLiteral("&"), QStringLiteral("&&"));
        out.insert(at[i] + texts[i].left(at[i]).count(u'&'), u'&');
        order[i]->set(out);
    }
}

bool DialogMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QDialog*>(watched))
            assign(dialog);
    return QObject::eventFilter(watched, event);
}

}  // namespace spoolmar
