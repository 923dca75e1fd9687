// The windows read typed numbers through QLocale: every text of the library's table
// gives the same value or the same refusal, in both languages.
#include <QLineEdit>
#include <QtTest>

#include <cmath>

#include "../core/TypedNumberCases.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ModalAnswerer.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"

using namespace spoolmar;

class TestNumberFields : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { GuiTestSupport::initGuiTests(); }

    void qlocaleReadsAsTheLibraryJudges()
    {
        for (const typed_cases::Case& c : typed_cases::kCases) {
            const TypedReading r = readTypedText(QString::fromUtf8(c.text), c.kind, NumberStyle::of(c.language));
            const QByteArray what = QByteArray(c.language) + " \"" + c.text + "\"";
            QVERIFY2(r.fault == c.fault, what.constData());
            QVERIFY2(r.value == c.value, what.constData());
            if (r.value && *r.value == 0)
                QVERIFY2(!std::signbit(*r.value), what.constData());
        }
    }

    // A refused field says why with its caption under the message, and is selected
    // for correction; a field that reads gives its value without a word.
    void refusedFieldIsReportedAndSelected()
    {
        applyLanguage("pt_BR");
        QLineEdit edit;
        edit.setText(QStringLiteral("1.500"));
        ModalAnswerer answerer;
        QCOMPARE(readNumberField(&edit, NumberKind::Length, QStringLiteral("Comprimento (m)")), std::nullopt);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, QStringLiteral("\"1.500\" pode ser lido como 1,5 ou como 1500: escreva 1,5 "
                                                        "ou 1500, sem separador de milhar."));
        QCOMPARE(answerer.boxes[0].detail, QStringLiteral("Campo: Comprimento (m)"));
        QCOMPARE(edit.selectedText(), QStringLiteral("1.500"));
        edit.setText(QStringLiteral("1.500,25"));
        QCOMPARE(readNumberField(&edit, NumberKind::Length, QString()), std::optional<double>(1500.25));
        QCOMPARE(answerer.boxes.size(), 1);
        // Shown in the same language, and written again when the language changes.
        QCOMPARE(shownFixed(74.55, 1), QStringLiteral("74,6"));
        edit.setText(QStringLiteral("12,50"));
        applyLanguage("en");
        restyleNumberField(&edit, NumberStyle::of("pt_BR"));
        QCOMPARE(edit.text(), QStringLiteral("12.50"));
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
    }
};

QTEST_MAIN(TestNumberFields)
#include "tst_number_fields.moc"
