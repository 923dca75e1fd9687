// Every dialog gives its labelled fields, choices and buttons a key (Alt + a letter) when
// shown, none twice, in either language; a refusal names its field without the key's mark.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

#include "core/shipment/BDEstruturas.h"
#include "desktop/DialogMnemonics.h"
#include "desktop/TfrmLogin.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "helpers/ShipmentFixture.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/dialogs/TfrmContainer.h"
#include "shipment_editor/dialogs/TfrmTramo.h"

using namespace GuiTestSupport;
using spoolmar::DialogMnemonics;
using spoolmar::dialogs::TfrmContainer;

namespace {

QChar keyOf(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// What is wrong with a shown dialog's keys: a labelled field without one, a key given twice.
QStringList keyProblems(QWidget* dialog)
{
    QStringList problems;
    QHash<QChar, QString> owner;
    auto note = [&](const QString& text) {
        const QChar k = keyOf(text);
        if (k.isNull())
            return;
        if (owner.contains(k))
            problems << QStringLiteral("'%1' in \"%2\" and \"%3\"").arg(k).arg(owner[k], text);
        owner.insert(k, text);
    };
    QList<QLabel*> fields;
    for (QLabel* l : dialog->findChildren<QLabel*>()) {
        if (!l->buddy() || l->isHidden() || l->text().trimmed().isEmpty())
            continue;
        fields << l;
        note(l->text());
    }
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (!b->isHidden())
            note(b->text());
    // A field goes without a key only when every letter of its caption is another's key
    // (the second of two "Lost Laps").
    for (QLabel* l : fields) {
        if (!keyOf(l->text()).isNull())
            continue;
        for (QChar c : l->text().toLower())
            if (((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) && !owner.contains(c)) {
                problems << QStringLiteral("no key: \"%1\"").arg(l->text());
                break;
            }
    }
    return problems;
}

}  // namespace

class TestDialogMnemonics : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initGuiTests();
        qApp->installEventFilter(new DialogMnemonics(qApp));
    }
    void cleanup() { applyLanguage("en"); }

    // Words' first letters first, then any free letter; a letter of a text's own key is
    // never given again; "&" in a text stays a plain "&".
    void lettersAreGivenInOrder()
    {
        QDialog d;
        auto* form = new QFormLayout(&d);
        const struct {
            const char* text;
            const char* expected;
        } cases[] = {
            {"Length (m)", "&Length (m)"},  {"Laying order", "Laying &order"}, {"Lost laps", "Lo&st laps"},
            {"&Well", "&Well"},             {"Weight", "W&eight"},             {"Salt & pepper", "Salt && &pepper"},
            {"Ll", "Ll"},                   {"Áreas", "Á&reas"},
        };
        QList<QLabel*> labels;
        for (const auto& c : cases) {
            auto* edit = new QLineEdit(&d);
            form->addRow(QString::fromUtf8(c.text), edit);
            labels << qobject_cast<QLabel*>(form->labelForField(edit));
        }
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(labels[i]->text(), QString::fromUtf8(cases[i].expected));
        // Shown again, nothing changes.
        d.hide();
        d.show();
        QCOMPARE(labels[1]->text(), QString("Laying &order"));
    }

    void realDialogsInBothLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pt_BR") << "pt_BR";
    }
    void realDialogsInBothLanguages()
    {
        QFETCH(QString, language);
        applyLanguage(language.toStdString());
        auto shipment = ShipmentFixture::shipment();
        BDEstruturas db;
        {
            spoolmar::dialogs::TfrmTramo d;
            d.prepareNew(*shipment, db, 0);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY2(keyProblems(&d).isEmpty(), qPrintable(keyProblems(&d).join('\n')));
        }
        {
            auto reel = ShipmentFixture::reel("R1");
            TfrmContainer d;
            d.prepare(*reel);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY2(keyProblems(&d).isEmpty(), qPrintable(keyProblems(&d).join('\n')));
        }
        {
            TfrmLogin d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QVERIFY2(keyProblems(&d).isEmpty(), qPrintable(keyProblems(&d).join('\n')));
        }
    }

    // The key's mark never reaches a message that names the field.
    void refusalsNameTheFieldPlainly()
    {
        auto shipment = ShipmentFixture::shipment();
        BDEstruturas db;
        spoolmar::dialogs::TfrmTramo d;
        d.prepareEdit(*shipment->navio.containerAt(0)->tramoAt(0), *shipment, db);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.txtSequence->setText(QStringLiteral("abc"));
        ModalAnswerer answerer;
        d.btOk->click();
        QCOMPARE(answerer.boxes.size(), 1);
        const QString said = answerer.boxes.front().text + answerer.boxes.front().detail;
        QVERIFY2(said.contains("Laying order") && !said.contains('&'), qPrintable(said));
    }
};

QTEST_MAIN(TestDialogMnemonics)
#include "tst_dialog_mnemonics.moc"
