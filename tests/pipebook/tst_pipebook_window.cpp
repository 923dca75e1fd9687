// The structure editor's window: the form's checks (the value refused, the user's input
// kept), adding, duplicating and a cancelled edit, the question before unsaved changes
// go, two windows on one database, both languages, and the start by the shipment editor.
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "../core/HostileFiles.h"
#include "../core/UserTestSupport.h"
#include "core/settings/UserMessage.h"
#include "desktop/DialogMnemonics.h"
#include "desktop/RecentFiles.h"
#include "helpers/MenuKeys.h"
#include "helpers/ModalAnswerer.h"
#include "helpers/PipebookTestSupport.h"
#include "pipebook/app/StartUp.h"
#include "pipebook/document/StructureDocument.h"
#include "pipebook/forms/TfrmEstrutura.h"
#include "pipebook/mainwindow/DatabaseFiles.h"
#include "pipebook/mainwindow/ReadOnlyBanner.h"
#include "pipebook/mainwindow/TfrmEstruturas.h"
#include "pipebook/views/StructureTableModel.h"
#include "pipebook/views/StructureTableView.h"

using namespace PipebookTestSupport;
using spoolmar::pipebook::StartOptions;
using spoolmar::pipebook::StartUp;
using spoolmar::pipebook::StructureDocument;
using spoolmar::pipebook::TfrmEstrutura;
using spoolmar::pipebook::TfrmEstruturas;
using Fields = QList<QPair<QString, QString>>;

namespace {

// Types the texts into the form's fields, named by their object names.
void fill(QWidget* form, const Fields& fields)
{
    // Line edits are looked up first, then plain-text edits. A name that matches neither stops the
    // test through qFatal, so a renamed field cannot silently go unfilled.
    for (const auto& [name, text] : fields) {
        if (auto* edit = form->findChild<QLineEdit*>(name))
            edit->setText(text);
        else if (auto* memo = form->findChild<QPlainTextEdit*>(name))
            memo->setPlainText(text);
        else
            qFatal("no field %s", qPrintable(name));
    }
}

// Reads only QLineEdit fields; the remarks memo is read through QPlainTextEdit where the test
// needs it.
QString fieldText(QWidget* form, const QString& name) { return form->findChild<QLineEdit*>(name)->text(); }

// Clicks the form's button found by object name. The form's buttons are btnOK and btnCancelar.
void press(QWidget* form, const char* button) { form->findChild<QPushButton*>(QLatin1String(button))->click(); }

// A set of inputs the form accepts: inner 152.4 is below outer 250.5, empty 70 does not exceed
// full 90.25, and empty in water 20.5 does not exceed full in water 40. Each data row below breaks
// exactly one rule by replacing one field.
const Fields kNewStructure = {{"txtCod", "FL-6-NEW"},   {"txtFab", "OceanLink Pipe"},
                              {"txtDescr", "6\" flowline"}, {"txtTipo", "2"},
                              {"txtDiamExt", "250.5"},  {"txtDiamInt", "152.4"},
                              {"txtMbr", "1800"},       {"txtPCheia", "90.25"},
                              {"txtPVazia", "70"},      {"txtPCheiaAg", "40"},
                              {"txtPVaziaAg", "20.5"},  {"memObs", "qualified\nJune"}};

}  // namespace

class TestPipebookWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    // Raised by each database() call and each hostile case, so every test gets a file name no
    // other test has used.
    int counter = 0;

    // A database of three structures in a fresh file.
    QString database()
    {
        const QString path = dir.filePath(QStringLiteral("db%1.xml").arg(++counter));
        // These codes are relied on later. RS-8-PRD is the code the "code taken" row collides
        // with, FL-4-PRD is the one duplicated, and UMB-12 is what the filter "umb" finds.
        writeDatabase(path, {structure("FL-4-PRD", 1), structure("RS-8-PRD", 2), structure("UMB-12", 3)});
        return path;
    }

    void openIn(TfrmEstruturas& w, const QString& path)
    {
        // The local user "tester" has the editing right. FileEditLock reports that name as holder
        // after a takeover.
        w.setLocalUser(QStringLiteral("tester"), true);
        w.openAtStart(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        initTests();
    }

    void formRefusesAndKeepsTheInput_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty code") << "txtCod" << "" << "Enter a code for the structure.";
        QTest::newRow("blank code") << "txtCod" << "   " << "Enter a code for the structure.";
        // "rs-8-prd" differs from the stored RS-8-PRD only in letter case, and the form treats
        // that as the same code.
        QTest::newRow("code taken, other case")
            << "txtCod" << "rs-8-prd" << "The code rs-8-prd is already used by another structure (letter case is ignored).";
        QTest::newRow("outer not a number") << "txtDiamExt" << "25O" << "Outer diameter: \"25O\" is not a number.";
        QTest::newRow("outer empty") << "txtDiamExt" << "" << "Outer diameter: enter a number.";
        QTest::newRow("two commas") << "txtPCheia" << "1,234,5" << "Weight full: \"1,234,5\" is not a number.";
        QTest::newRow("type not whole") << "txtTipo" << "2.5" << "Type: \"2.5\" is not a whole number.";
        // tipo must fit a 32-bit signed int; 99999999999 is beyond 2147483647.
        QTest::newRow("type too large") << "txtTipo" << "99999999999"
                                        << "Type: 99999999999 is out of range (-2147483648 to 2147483647).";
        QTest::newRow("inner equal to outer")
            << "txtDiamInt" << "250.5" << "The inner diameter must be smaller than the outer diameter.";
        QTest::newRow("inner above outer")
            << "txtDiamInt" << "300.1" << "The inner diameter must be smaller than the outer diameter.";
        // A decimal comma in English is another language's number, refused rather than misread.
        QTest::newRow("inner with a comma")
            << "txtDiamInt" << "300,1"
            << "Inner diameter: \"300,1\" is written with the separators of another language and reads as 300.1: "
               "write 300.1.";
        QTest::newRow("weight grouped or a decimal")
            << "txtPCheia" << "1,250" << "Weight full: \"1,250\" can be read as 1.25 or as 1250: write 1.25 or 1250, "
                                         "without a thousands separator.";
        QTest::newRow("outer zero") << "txtDiamExt" << "0" << "The outer diameter must be greater than zero.";
        QTest::newRow("negative MBR") << "txtMbr" << "-1800"
                                      << "Minimum bend radius (MBR): negative values are not allowed.";
        QTest::newRow("negative weight in water")
            << "txtPVaziaAg" << "-0.5" << "Weight empty in water: negative values are not allowed.";
        // A bound that is another field names that field, with its value.
        QTest::newRow("empty heavier than full")
            << "txtPVazia" << "95" << "Weight empty must not exceed Weight full (90.25).";
        QTest::newRow("empty in water heavier than full in water")
            << "txtPVaziaAg" << "40.01" << "Weight empty in water must not exceed Weight full in water (40).";
    }

    void formRefusesAndKeepsTheInput()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // expected is the full input set with the one field of this row replaced. The form is
        // filled from it, and after the refusal its fields must still read exactly the same.
        Fields expected = kNewStructure;
        for (auto& f : expected)
            if (f.first == field)
                f.second = typed;
        TfrmEstruturas w;
        openIn(w, database());
        ModalAnswerer answerer;
        bool stayed = false;
        Fields kept;
        // ModalAnswerer calls the lambda when the next modal form opens. Warning boxes raised
        // while it runs are answered and recorded in answerer.boxes.
        answerer.handleNext([&](QWidget* form) {
            fill(form, expected);
            press(form, "btnOK");
            // A refused OK leaves the form open, so it is still visible right after the click.
            stayed = form->isVisible();
            for (const auto& f : expected)
                kept << qMakePair(f.first, f.first == QLatin1String("memObs")
                                               ? form->findChild<QPlainTextEdit*>(f.first)->toPlainText()
                                               : fieldText(form, f.first));
            // Cancel closes the form, so incluir returns without adding anything.
            press(form, "btnCancelar");
        });
        w.incluir();
        QVERIFY(stayed);
        QCOMPARE(answerer.texts(), QStringList{message});
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
        // Everything typed is still there, the refused value too.
        QCOMPARE(kept, expected);
        // The refused form added nothing and did not mark the document modified.
        QCOMPARE(w.document().count(), 3);
        QVERIFY(!w.document().isModified());
    }

    // The structure form, as the program shows it: every field is named by a label (its
    // buddy), and the label has a mnemonic.
    void structureFormLabelsHaveMnemonics()
    {
        spoolmar::DialogMnemonics mnemonics;
        // The filter is installed on the whole application before the form opens, so the form is
        // checked as the program shows it. It is removed before it goes out of scope.
        qApp->installEventFilter(&mnemonics);
        TfrmEstruturas w;
        openIn(w, database());
        ModalAnswerer answerer;
        QStringList missing;
        answerer.handleNext([&](QWidget* form) {
            // Each field, by the label that names it.
            for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
                QString caption;
                for (QLabel* l : form->findChildren<QLabel*>())
                    if (l->buddy() == e)
                        caption = l->text();
                if (spoolmar::DialogMnemonics::mnemonicOf(caption).isNull())
                    missing << e->objectName() + QStringLiteral(": ") + caption;
            }
            press(form, "btnCancelar");
        });
        w.incluir();
        qApp->removeEventFilter(&mnemonics);
        // An empty list means every line edit had a labelled mnemonic.
        QCOMPARE(missing, QStringList());
    }

    void addDuplicateAndUndo()
    {
        TfrmEstruturas w;
        openIn(w, database());
        ModalAnswerer answerer;
        answerer.handleNext([](QWidget* form) {
            fill(form, kNewStructure);
            press(form, "btnOK");
        });
        w.incluir();
        // No box appeared, so the form accepted every value.
        QVERIFY(answerer.boxes.isEmpty());
        StructureDocument& doc = w.document();
        QCOMPARE(doc.count(), 4);
        const Estrutura& added = doc.at(3);
        QCOMPARE(added.cod, std::string("FL-6-NEW"));
        QCOMPARE(added.diamExt, 250.5);
        QCOMPARE(added.pCheia, 90.25);
        QCOMPARE(added.pVaziaAg, 20.5);
        QCOMPARE(added.tipo, 2);
        QCOMPARE(added.obs, std::string("qualified\nJune"));
        // selectedRows reports document rows. The new structure is row 3, after the three in the
        // file, and it is selected.
        QCOMPARE(w.grdEstruturas->selectedRows(), QList<int>{3});
        QVERIFY(w.isWindowModified());
        // The undo action's text names the last step, from its undo command.
        QCOMPARE(w.ActDesfazer->text(), QStringLiteral("&Undo: Add FL-6-NEW"));

        // Duplicate offers a free code and puts the copy after its original.
        w.grdEstruturas->selectRow(0);
        QString offered;
        answerer.handleNext([&](QWidget* form) {
            offered = fieldText(form, QStringLiteral("txtCod"));
            press(form, "btnOK");
        });
        w.duplicar();
        // Duplicating FL-4-PRD offers "-2" appended to the code, since that code is free. The copy
        // goes right after its original, at row 1.
        QCOMPARE(offered, QStringLiteral("FL-4-PRD-2"));
        QCOMPARE(doc.count(), 5);
        Estrutura copy = doc.at(0);
        copy.cod = "FL-4-PRD-2";
        // The copy equals the original in every field but the code.
        QCOMPARE(doc.at(1), copy);

        // Two undos reverse the duplicate and then the add, returning to the state as opened.
        w.ActDesfazer->trigger();
        w.ActDesfazer->trigger();
        QCOMPARE(doc.count(), 3);
        QVERIFY(!w.isWindowModified());
        QVERIFY(!w.ActDesfazer->isEnabled());
        // The redo action now names the next step to redo: the add.
        QCOMPARE(w.ActRefazer->text(), QStringLiteral("&Redo: Add FL-6-NEW"));
        w.ActRefazer->trigger();
        QCOMPARE(doc.count(), 4);
    }

    void cancelledOrUnchangedEditChangesNothing()
    {
        // A file by another writer: figures with more digits than the form shows, texts
        // with blanks at their ends.
        const QString path = dir.filePath(QStringLiteral("other-writer.xml"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file sets figures with more digits than the form shows, and texts with blanks at
        // their ends. This lets the test see whether OK on unchanged fields rewrites them.
        f.write("<Haulmark_Structures><Estruturas>"
                "<Estrutura cod=\"FL-4-PRD\" fab=\"X\" diamExt=\"200\" diamInt=\"100\" pCheia=\"1\" pVazia=\"1\" "
                "pCheiaAg=\"1\" pVaziaAg=\"1\" mbr=\"1\" tipo=\"0\"><descr/><obs/></Estrutura>"
                "<Estrutura cod=\"RS-8-PRD\" fab=\" Nortek \" diamExt=\"300.00000000000006\" diamInt=\"0,1\" "
                "pCheia=\"61.123456789012345678\" pVazia=\"50\" pCheiaAg=\"30\" pVaziaAg=\"20\" mbr=\"1500\" "
                "tipo=\"-2\"><descr> riser </descr><obs>two\nlines</obs></Estrutura>"
                "</Estruturas></Haulmark_Structures>");
        f.close();
        TfrmEstruturas w;
        openIn(w, path);
        QCOMPARE(w.document().count(), 2);
        // A copy of the second structure as read from the file, to compare with after each edit.
        const Estrutura before = w.document().at(1);
        ModalAnswerer answerer;
        w.grdEstruturas->selectRow(1);
        answerer.handleNext([](QWidget* form) {
            fill(form, {{"txtCod", "CHANGED"}, {"txtDiamExt", "999"}, {"memObs", "other"}});
            press(form, "btnCancelar");
        });
        // Typed changes followed by Cancel leave the structure as it was.
        w.editar();
        QCOMPARE(w.document().at(1), before);
        // OK on what was shown changes nothing either: figures keep their exact values.
        answerer.handleNext([](QWidget* form) { press(form, "btnOK"); });
        // OK with the fields as shown must keep the stored values. The document sees no change, so
        // no undo step is pushed and the modified flag stays off.
        w.editar();
        QCOMPARE(w.document().at(1), before);
        QVERIFY(!w.document().isModified());
        QCOMPARE(w.document().undoStack()->count(), 0);
        QVERIFY(answerer.boxes.isEmpty());

        // An edit that keeps its own code in another letter case is fine.
        answerer.handleNext([](QWidget* form) {
            // The code differs from the structure's own only in letter case. The duplicate check
            // does not count the edited structure against itself, so no warning appears.
            fill(form, {{"txtCod", "rs-8-prd"}, {"txtMbr", "2900.5"}});
            press(form, "btnOK");
        });
        w.editar();
        QCOMPARE(w.document().at(1).cod, std::string("rs-8-prd"));
        QCOMPARE(w.document().at(1).mbr, 2900.5);
        // The outer diameter was not typed, so it keeps its value from the file, including the
        // digits the form did not show.
        QCOMPARE(w.document().at(1).diamExt, 300.00000000000006);  // untouched, every digit
        QVERIFY(answerer.boxes.isEmpty());
    }

    void removeSelectionAndSaveFromTheMenu()
    {
        const QString path = database();
        TfrmEstruturas w;
        openIn(w, path);
        QVERIFY(w.ActExcluir->isEnabled() == false);  // nothing selected yet
        // Selects proxy rows 0 and 1 as whole rows. With no filter or sort yet, these are the
        // first two document rows.
        w.grdEstruturas->selectionModel()->select(
            QItemSelection(w.grdEstruturas->filterModel()->index(0, 0), w.grdEstruturas->filterModel()->index(1, 0)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(w.ActExcluir->isEnabled());
        // Duplicate needs exactly one selected row, so it is disabled for two.
        QVERIFY(!w.ActDuplicar->isEnabled());  // duplicates one at a time
        ModalAnswerer answerer;
        answerer.answerNext(QMessageBox::No);
        w.ActExcluir->trigger();
        // The question counts the selected structures.
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Remove 2 structures?")});
        QCOMPARE(w.document().count(), 3);  // asked, and declined
        answerer.clear();
        answerer.answerNext(QMessageBox::Yes);
        w.ActExcluir->trigger();
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Remove 2 structures?")});
        // Removing rows 0 and 1 leaves UMB-12 alone, which is what the file holds after Save.
        QCOMPARE(w.document().count(), 1);
        QCOMPARE(w.ActDesfazer->text(), QStringLiteral("&Undo: Remove 2 structures"));
        // "[*]" is Qt's placeholder for the modified mark in a window title.
        QVERIFY(w.windowTitle().startsWith(QFileInfo(path).fileName() + QStringLiteral("[*] - Pipebook")));
        w.ActSalvar->trigger();
        QVERIFY(!w.isWindowModified());
        std::vector<Estrutura> back;
        QVERIFY(readDatabase(path, back));
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(back[0].cod, std::string("UMB-12"));
    }

    void filterAndSort()
    {
        const QString path = dir.filePath(QStringLiteral("sorting.xml"));
        // The codes are chosen so that sorting by code and sorting by outer diameter give
        // different orders.
        Estrutura a = structure("B-100", 1), b = structure("A-95", 2), c = structure("C-1000", 3);
        a.diamExt = 100;
        b.diamExt = 95;
        a.diamInt = b.diamInt = 50;  // the bore inside the pipe
        c.diamExt = 1000;
        c.fab = "OceanLink Pipe";
        writeDatabase(path, {a, b, c});
        TfrmEstruturas w;
        openIn(w, path);
        auto* proxy = w.grdEstruturas->filterModel();
        auto codeAt = [&](int row) { return proxy->index(row, spoolmar::pipebook::StructureTableModel::Cod).data().toString(); };
        // File order until a column is chosen.
        QCOMPARE(codeAt(0), QStringLiteral("B-100"));
        w.grdEstruturas->sortByColumn(spoolmar::pipebook::StructureTableModel::DiamExt, Qt::AscendingOrder);
        // The outer diameters are 95, 100 and 1000. As texts, "100" < "1000" < "95" would put
        // B-100 first; compared as numbers, A-95 comes first.
        QCOMPARE(QStringList({codeAt(0), codeAt(1), codeAt(2)}),
                 QStringList({"A-95", "B-100", "C-1000"}));  // as numbers, not as texts
        w.grdEstruturas->sortByColumn(spoolmar::pipebook::StructureTableModel::Cod, Qt::DescendingOrder);
        QCOMPARE(codeAt(0), QStringLiteral("C-1000"));

        // The filter matches the maker without regard to letter case; only C-1000 has this maker.
        w.txtFiltro->setText(QStringLiteral("oceanlink"));  // maker, letter case ignored
        QCOMPARE(proxy->rowCount(), 1);
        w.txtFiltro->setText(QStringLiteral("a-9"));  // code
        QCOMPARE(proxy->rowCount(), 1);
        QCOMPARE(codeAt(0), QStringLiteral("A-95"));
        // The description is not searched, so a word that appears only in descriptions matches no
        // row.
        w.txtFiltro->setText(QStringLiteral("flowline"));  // the description is not searched
        QCOMPARE(proxy->rowCount(), 0);

        // A structure added while the filter hides it is shown rather than lost from sight.
        ModalAnswerer answerer;
        answerer.handleNext([](QWidget* form) {
            fill(form, kNewStructure);
            press(form, "btnOK");
        });
        // Adding while the filter hides the new row clears the filter, so the new row shows and is
        // selected as document row 3.
        w.incluir();
        QVERIFY(w.txtFiltro->text().isEmpty());
        QCOMPARE(w.grdEstruturas->selectedRows(), QList<int>{3});
    }

    // Codes sort as people read them (FL-4 before FL-10, Ç beside C), in both
    // directions, whatever their letter case.
    void codesSortNaturally()
    {
        const QString path = dir.filePath(QStringLiteral("natural.xml"));
        // Two codes differ from others only in case and digit count, and one starts with a letter
        // outside ASCII. These test case-blind, number-aware and locale-aware comparison.
        writeDatabase(path, {structure("FL-10", 1), structure("UA-1", 2), structure("fl-4", 3),
                             structure("\xC3\x87" "A-1", 4), structure("FL-100", 5)});
        TfrmEstruturas w;
        openIn(w, path);
        auto* proxy = w.grdEstruturas->filterModel();
        auto codes = [&] {
            QStringList out;
            for (int row = 0; row < proxy->rowCount(); ++row)
                out << proxy->index(row, spoolmar::pipebook::StructureTableModel::Cod).data().toString();
            return out;
        };
        w.grdEstruturas->sortByColumn(spoolmar::pipebook::StructureTableModel::Cod, Qt::AscendingOrder);
        // Ascending: Ç sorts beside C, before F. fl-4 comes before FL-10 because 4 < 10 as
        // numbers. FL-10 comes before FL-100, and UA-1 comes last.
        QCOMPARE(codes(), QStringList({QStringLiteral("\u00C7A-1"), "fl-4", "FL-10", "FL-100", "UA-1"}));
        w.grdEstruturas->sortByColumn(spoolmar::pipebook::StructureTableModel::Cod, Qt::DescendingOrder);
        QCOMPARE(codes().first(), QStringLiteral("UA-1"));
    }

    // One very long code, maker or description does not push the figures off the
    // screen: the column is cut, the whole text is in the cell's tip.
    void longTextsLeaveTheFiguresInSight()
    {
        const QString path = dir.filePath(QStringLiteral("long.xml"));
        Estrutura e = structure("FL-6", 1);
        // Codes, makers and descriptions of hundreds of characters could widen their columns past
        // the window if sized to content.
        e.cod = std::string(200, 'C');
        e.fab = std::string(200, 'M');
        e.descr = std::string(400, 'D');
        writeDatabase(path, {e, structure("FL-8", 2)});
        TfrmEstruturas w;
        w.resize(1200, 700);
        openIn(w, path);
        // Shown at 1200×700 so the header has laid out real column widths to measure.
        w.show();
        auto* grid = w.grdEstruturas;
        using M = spoolmar::pipebook::StructureTableModel;
        // The outer-diameter column begins inside the viewport, so the figures are not pushed off
        // the screen.
        const int figures = grid->columnViewportPosition(M::DiamExt);
        QVERIFY2(figures < grid->viewport()->width(), qPrintable(QString::number(figures)));
        // Each text column is narrower than 200 'M's in the table's font, so none was sized to its
        // full content.
        for (int column : {M::Cod, M::Fab, M::Descr})
            QVERIFY(grid->columnWidth(column) < grid->fontMetrics().horizontalAdvance(QString(200, QLatin1Char('M'))));
        const QModelIndex code = grid->filterModel()->index(0, M::Cod);
        // The cut cell carries the full code in its tooltip.
        QCOMPARE(code.data(Qt::ToolTipRole).toString(), QString(200, QLatin1Char('C')));
    }

    // Removing while the list is filtered keeps the filter, asks first, and selects the
    // neighbour among the rows shown.
    void removeWhileFiltered()
    {
        const QString path = dir.filePath(QStringLiteral("filtered.xml"));
        writeDatabase(path, {structure("FL-1", 1), structure("RS-1", 2), structure("FL-2", 3), structure("RS-2", 4),
                             structure("FL-3", 5)});
        TfrmEstruturas w;
        openIn(w, path);
        // "fl-" shows FL-1, FL-2 and FL-3 and hides both RS rows.
        w.txtFiltro->setText(QStringLiteral("fl-"));
        QCOMPARE(w.grdEstruturas->shownCount(), 3);
        // selectRow takes a document row: row 2 is FL-2, which is second among the rows shown.
        w.grdEstruturas->selectRow(2);  // FL-2
        ModalAnswerer answerer;
        answerer.answerNext(QMessageBox::Yes);
        w.ActExcluir->trigger();
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Remove the structure FL-2?")});
        QCOMPARE(w.txtFiltro->text(), QStringLiteral("fl-"));
        QCOMPARE(w.grdEstruturas->shownCount(), 2);
        // FL-3 took FL-2's place among the rows shown (document row 3 now).
        QTRY_COMPARE(w.grdEstruturas->selectedRows(), QList<int>{3});
        QCOMPARE(w.document().at(3).cod, std::string("FL-3"));
    }

    void closingAsksAboutUnsavedChanges()
    {
        const QString path = database();
        const QByteArray before = fileBytes(path);
        TfrmEstruturas w;
        openIn(w, path);
        w.show();
        // The change is made on the document directly, so the window is modified without going
        // through a form.
        w.document().removeStructures({0});
        ModalAnswerer answerer;
        answerer.answerNext(QMessageBox::Cancel);
        // Cancel on the question refuses the close. The window stays open and keeps its lock.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Do you want to save the changes to \u201C%1\u201D?")
                                                   .arg(QFileInfo(path).fileName())});
        QVERIFY(QFile::exists(path + QStringLiteral(".lock")));

        answerer.answerNext(QMessageBox::Discard);
        // Discard closes without writing, so the file keeps its bytes, and the lock is released.
        QVERIFY(w.close());
        QCOMPARE(fileBytes(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));  // released on close

        TfrmEstruturas again;
        openIn(again, path);
        again.show();
        again.document().removeStructures({0});
        // Save writes the file before closing. One of the three structures was removed, so two
        // remain.
        answerer.answerNext(QMessageBox::Save);
        QVERIFY(again.close());
        std::vector<Estrutura> back;
        QVERIFY(readDatabase(path, back));
        QCOMPARE(back.size(), size_t(2));

        // Opening another file asks the same question first.
        TfrmEstruturas third;
        openIn(third, path);
        third.document().removeStructures({0});
        answerer.clear();
        answerer.answerNext(QMessageBox::Cancel);
        // Opening another file asks the same question. Cancel keeps the current file open and
        // opens nothing, with only that one box shown.
        QVERIFY(!third.openFile(database()));
        QCOMPARE(third.document().fileName(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(answerer.boxes.size(), 1);
    }

    void secondWindowIsReadOnly()
    {
        const QString path = database();
        TfrmEstruturas first;
        first.setLocalUser(QStringLiteral("Ada Admin (admin)"), true);
        first.openAtStart(path);

        TfrmEstruturas second;
        second.setLocalUser(QStringLiteral("Paula Planner (planner)"), true);
        // The answerer must exist before openAtStart, because the read-only box appears during the
        // open.
        ModalAnswerer answerer;
        second.openAtStart(path);
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(answerer.boxes[0].text.startsWith(
            QStringLiteral("This structures database is being edited by Ada Admin (admin) on the computer ")));
        QVERIFY(answerer.boxes[0].text.endsWith(QStringLiteral("It is opened read-only.")));
        QVERIFY(second.windowTitle().contains(QStringLiteral("(read-only)")));
        QVERIFY(!second.pnlSomenteLeitura->isHidden());
        QVERIFY(second.pnlSomenteLeitura->lblMotivo->text().contains(QStringLiteral("Ada Admin (admin)")));
        QVERIFY(!second.pnlSomenteLeitura->btnTentar->isHidden());
        // The holder is on this computer and can be checked, so Take Over stays hidden and Try
        // Again is offered.
        QVERIFY(second.pnlSomenteLeitura->btnAssumir->isHidden());  // a holder on this machine is checked
        second.grdEstruturas->selectRow(0);
        // Even with a row selected, every action that would change or write the database is
        // disabled.
        for (QAction* a : {second.ActSalvar, second.ActIncluir, second.ActDuplicar, second.ActExcluir})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(second.ActEditar->isEnabled());  // to look at a structure

        // Looking at a structure shows it read-only; nothing can be changed through it.
        bool readOnly = false, okShown = true;
        answerer.handleNext([&](QWidget* form) {
            // In a read-only window the form opens read-only, with no OK button; it can only be
            // closed.
            readOnly = form->findChild<QLineEdit*>(QStringLiteral("txtCod"))->isReadOnly();
            okShown = !form->findChild<QPushButton*>(QStringLiteral("btnOK"))->isHidden();
            press(form, "btnCancelar");
        });
        second.editar();
        QVERIFY(readOnly);
        QVERIFY(!okShown);

        // Once the first window closes, Try Again makes the second one the editor.
        QVERIFY(first.close());
        // Try Again opens the lock afresh and finds it free. The window becomes the editor without
        // another box, and the banner hides.
        second.pnlSomenteLeitura->btnTentar->click();
        QVERIFY(!second.document().isReadOnly());
        QVERIFY(second.pnlSomenteLeitura->isHidden());
        QVERIFY(second.ActIncluir->isEnabled());
        QCOMPARE(answerer.boxes.size(), 1);
    }

    void lockLeftOnAnotherComputer()
    {
        // A lock written by an editor on another machine, which may have stopped with it:
        // nothing here can tell, so the user may take the database over after a question.
        const QString path = database();
        QFile lock(path + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // The lock file is written by hand in the form FileEditLock reads, naming a holder on
        // another computer. Nothing here can check whether that holder still runs.
        lock.write("4242\nPipebook\nship-office-7\n\n\nholder=Sergio Lima (shipeditor)\n");
        lock.close();

        TfrmEstruturas w;
        ModalAnswerer answerer;
        openIn(w, path);
        QCOMPARE(answerer.texts(), QStringList{"This structures database is being edited by Sergio Lima (shipeditor) on "
                                               "the computer ship-office-7.\nIt is opened read-only."});
        // A holder on another computer cannot be checked, so Take Over is offered.
        QVERIFY(!w.pnlSomenteLeitura->btnAssumir->isHidden());
        // In a read-only window the edit action is named for showing, since it can only show a
        // structure.
        QCOMPARE(w.ActEditar->text(), QStringLiteral("&Show Structure..."));

        // Answering No to the takeover question leaves the database read-only.
        answerer.answerNext(QMessageBox::No);
        w.pnlSomenteLeitura->btnAssumir->click();
        QVERIFY(w.document().isReadOnly());
        answerer.answerNext(QMessageBox::Yes);
        w.pnlSomenteLeitura->btnAssumir->click();
        // Three boxes: the warning on opening, then one question per Take Over click. The second
        // box is the first question.
        QCOMPARE(answerer.boxes.size(), 3);
        QVERIFY(answerer.boxes[1].text.startsWith(QStringLiteral("The database is held by Sergio Lima (shipeditor) on "
                                                                 "the computer ship-office-7, which this computer")));
        QVERIFY(!w.document().isReadOnly());
        QVERIFY(w.pnlSomenteLeitura->isHidden());
        QCOMPARE(w.ActEditar->text(), QStringLiteral("&Edit Structure..."));
        FileEditLock probe(path);
        // After the takeover, the lock names the window's own local user.
        QCOMPARE(probe.holder()->name, QStringLiteral("tester"));
    }

    void startsInEitherLanguage()
    {
        TfrmEstruturas w;
        openIn(w, database());
        auto* header = w.grdEstruturas->model();
        QCOMPARE(header->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
        QVERIFY(w.ActLangEN->isChecked());
        // Switching to Portuguese changes headers, menus, the window title and action texts at
        // once, and forms opened afterwards too.
        w.ActLangPT->trigger();
        QVERIFY(w.ActLangPT->isChecked());
        QCOMPARE(header->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(header->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Diâm. externo\n(mm)"));
        QCOMPARE(w.mnuArquivo->title(), QStringLiteral("&Arquivo"));
        QVERIFY(w.windowTitle().endsWith(QStringLiteral("Pipebook - Editor de Estruturas v 1.2.2")));
        QCOMPARE(w.ActIncluir->text(), QStringLiteral("&Incluir estrutura..."));
        QString title;
        ModalAnswerer answerer;
        answerer.handleNext([&](QWidget* form) {
            title = form->windowTitle();
            press(form, "btnCancelar");
        });
        w.incluir();
        QCOMPARE(title, QStringLiteral("Incluir Estrutura"));
        // Switching back leaves English for the tests that follow.
        w.ActLangEN->trigger();
        QCOMPARE(header->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
    }

    void startedByTheShipmentEditor_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<int>("mayEdit");
        QTest::newRow("Portuguese, may not edit") << QByteArray("pt_BR") << 0;
        QTest::newRow("English, may edit") << QByteArray("en") << 1;
    }

    void startedByTheShipmentEditor()
    {
        QFETCH(QByteArray, lang);
        QFETCH(int, mayEdit);
        const QString path = database();
        // The user is built with the row's language and with mayEdit as a byte. The editor must
        // follow both once the message arrives.
        const Usuario user =
            makeUser("ana", "pw", "Ana Maria", lang.toStdString(), "/data/", uint8_t(mayEdit), 1, 0);
        // The shipment editor's side: a message to every client that connects.
        QTcpServer server;
        // Port 0 lets the system choose a free port, which the client is then pointed at.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // Each connecting client gets the serialised user at once, as the shipment editor would
        // send it.
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* s = server.nextPendingConnection())
                s->write(QByteArray::fromStdString(buildUserMessage(user)));
        });

        TfrmEstruturas w;
        StartOptions options;
        options.fromShipmentEditor = true;
        StartUp start(w, options, path);
        start.client().setPort(server.serverPort());
        QSignalSpy finished(&start, &StartUp::finished);
        ModalAnswerer answerer;
        start.run();
        // run finishes through the event loop after the socket answers, so the test waits for the
        // finished signal.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(w.document().fileName(), QFileInfo(path).absoluteFilePath());
        QCOMPARE(w.document().count(), 3);
        QCOMPARE(w.ActLangPT->isChecked(), lang == "pt_BR");
        if (mayEdit) {
            QVERIFY(answerer.boxes.isEmpty());
            QVERIFY(!w.document().isReadOnly());
            FileEditLock probe(path);
            // The lock's holder name is the user's name followed by the login in parentheses.
            QCOMPARE(probe.holder()->name, QStringLiteral("Ana Maria (ana)"));
        } else {
            // Said once, on the banner over the table; no box to click away.
            QCOMPARE(w.document().readOnly(), StructureDocument::ReadOnly::NoRights);
            // A short wait lets any queued box appear before the test checks that none did.
            QTest::qWait(50);
            QVERIFY(answerer.boxes.isEmpty());
            QVERIFY(w.pnlSomenteLeitura->isVisibleTo(&w));
            QCOMPARE(w.pnlSomenteLeitura->lblMotivo->text(),
                     QStringLiteral("Somente leitura: seu usuário não pode alterar o banco de estruturas."));
            QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
            QVERIFY(!w.ActNovo->isEnabled());
            QVERIFY(!w.ActSalvarComo->isEnabled());
        }
        // Puts the window back in English, since the Portuguese row changed the language.
        w.setLanguage("en");
    }

    void startsWithoutTheShipmentEditor()
    {
        // Nobody listens on the port: the editor says so and asks for a login; cancelled,
        // the database opens read-only.
        QTcpServer probe;
        // Listening on port 0 and then closing yields a port that, in all likelihood, nobody
        // listens on when the client connects.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();

        const QString path = database();
        TfrmEstruturas w;
        StartOptions options;
        options.fromShipmentEditor = true;
        StartUp start(w, options, path);
        start.client().setPort(port);
        int asked = 0;
        // The stub counts the calls and returns no user, as a cancelled login would.
        start.askLogin = [&] {
            ++asked;
            return std::optional<Usuario>();
        };
        QSignalSpy finished(&start, &StartUp::finished);
        ModalAnswerer answerer;
        start.run();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(answerer.boxes[0].text.startsWith(QStringLiteral("The user could not be taken from the shipment editor: ")));
        QCOMPARE(asked, 1);
        // With no user, the database opens read-only and no lock is taken. The language stays
        // English because no user chose another.
        QVERIFY(w.document().isReadOnly());
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        QVERIFY(w.ActLangEN->isChecked());
    }

    // Started on its own: the login decides, and never more than the user holds.
    void startedAloneAsksForALogin_data()
    {
        // -1 stands for a cancelled login; 0 and 1 are the editing right of the user who logs in.
        QTest::addColumn<int>("rights");  // -1: login cancelled
        QTest::newRow("cancelled") << -1;
        QTest::newRow("without the right") << 0;
        QTest::newRow("with the right") << 1;
    }

    void startedAloneAsksForALogin()
    {
        QFETCH(int, rights);
        const QString path = database();
        TfrmEstruturas w;
        // Not started by the shipment editor: the file comes through StartOptions, and the third
        // argument is empty.
        StartUp start(w, StartOptions{false, path}, QString());
        start.askLogin = [&]() -> std::optional<Usuario> {
            if (rights < 0)
                return std::nullopt;
            return makeUser("paula", "pw", "Paula", "en", "/p/", uint8_t(rights), 1, 1);
        };
        QSignalSpy finished(&start, &StartUp::finished);
        ModalAnswerer answerer;
        start.run();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(w.document().count(), 3);
        // Only a user with the right gets an editable database. A cancelled login or a user
        // without the right gets it read-only.
        QCOMPARE(w.document().isReadOnly(), rights != 1);
        if (rights == 0) {
            // The banner over the table says why, and no box asks to be clicked away.
            QTest::qWait(50);
            QVERIFY(answerer.boxes.isEmpty());
            QVERIFY(w.pnlSomenteLeitura->isVisibleTo(&w));
            QCOMPARE(w.pnlSomenteLeitura->lblMotivo->text(),
                     QStringLiteral("Read-only: your user may not change the structures database."));
        }
        // A lock exists only when the user may edit, and it names that user.
        if (rights == 1) {
            FileEditLock probe(path);
            QCOMPARE(probe.holder()->name, QStringLiteral("Paula (paula)"));
        } else {
            QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        }
    }

    // Databases holding values that cannot be true: each opens with one warning that
    // names the structure and the attribute, shows every row of the file (two codes
    // that differ only in letter case included) and leaves the file as it was; a value
    // that is no number is refused with a message that names the attribute.
    void hostileDatabasesOpenWithAWarningOrAreRefused()
    {
        const std::string demo = hostile::readText(SPOOLMAR_EXAMPLES "/structures.xml");
        size_t rows = 0;
        // Counts "<Estrutura " with its trailing space, so the "<Estruturas" container is not
        // counted. The result is the number of structures in the demo file.
        for (size_t at = demo.find("<Estrutura "); at != std::string::npos; at = demo.find("<Estrutura ", at + 1))
            ++rows;
        for (const hostile::EditorCase& c : hostile::structureCases()) {
            const QByteArray bytes = QByteArray::fromStdString(hostile::editedText(demo, c.edits));
            const QString path = dir.filePath(QStringLiteral("hostile%1.xml").arg(++counter));
            {
                QFile out(path);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(bytes);
            }
            {
                TfrmEstruturas w;
                ModalAnswerer answers;
                openIn(w, path);
                QVERIFY2(answers.boxes.size() == 1, c.what);
                const QString said = answers.boxes[0].text;
                // An empty c.line marks a case that must be refused. The document then stays empty
                // and untitled, and the one box must contain the refusal text.
                if (c.line.empty()) {
                    QVERIFY2(w.document().structures().empty() && w.document().fileName().isEmpty(), c.what);
                    QVERIFY2(said.contains(QString::fromStdString(c.refusal)), qPrintable(c.what + (": " + said)));
                } else {
                    QCOMPARE(answers.boxes[0].icon, QMessageBox::Warning);
                    // A warned case must name the line followed by a space, so that one line's
                    // number is not found inside a longer one. Every row from the file must show,
                    // in the document and in the table.
                    QVERIFY2(said.contains(QString::fromStdString(c.line) + " "), qPrintable(c.what + ("\n" + said)));
                    QCOMPARE(w.document().structures().size(), rows);
                    QCOMPARE(static_cast<size_t>(w.findChild<QTableView*>()->model()->rowCount()), rows);
                }
            }
            // Whether warned or refused, the editor left the file's bytes as they were.
            QVERIFY2(fileBytes(path) == bytes, c.what);
        }
    }

    // A database that does not read: one box that names the file and the cause, and the
    // editor starts untitled without touching the file.
    void unreadableDatabaseAtStart()
    {
        const QString path = dir.filePath(QStringLiteral("broken.xml"));
        // The root element has another name, so the reader refuses the file and names both
        // elements.
        const QByteArray bytes("<Structures><Estruturas/></Structures>");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        TfrmEstruturas w;
        ModalAnswerer answerer;
        openIn(w, path);
        QCOMPARE(answerer.texts(),
                 QStringList{"Corrupted or invalid structures file!\n" + QDir::toNativeSeparators(path) +
                             "\nThe file holds another kind of document: root element <Structures>, not "
                             "<Haulmark_Structures>."});
        // After the refusal the editor starts untitled, and the file is untouched.
        QVERIFY(w.document().fileName().isEmpty());
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), bytes);
    }

    void databaseStillToBeMade()
    {
        // The settings name a file that does not exist yet: Save creates it there.
        const QString path = dir.filePath(QStringLiteral("first/structures.xml"));
        // The folder exists but the file does not. open warns, yet keeps the path as the
        // document's file name so Save can create it.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        TfrmEstruturas w;
        ModalAnswerer answerer;
        openIn(w, path);
        QCOMPARE(answerer.texts(), QStringList{"Structures file not found!\n" + QDir::toNativeSeparators(path)});
        QCOMPARE(w.document().fileName(), QFileInfo(path).absoluteFilePath());
        w.document().addStructure(structure("FIRST", 1));
        w.ActSalvar->trigger();
        std::vector<Estrutura> back;
        QVERIFY(readDatabase(path, back));
        QCOMPARE(back.size(), size_t(1));

        // Command-line arguments: the start argument and the file, in either order.
        StartOptions o = spoolmar::pipebook::parseArguments({"1"});
        QVERIFY(o.fromShipmentEditor);
        QVERIFY(o.file.isEmpty());
        // The first argument other than "1" is taken as the file, and the later "other.xml" is
        // ignored. The "1" is recognised in any position.
        o = spoolmar::pipebook::parseArguments({"db.xml", "1", "other.xml"});
        QVERIFY(o.fromShipmentEditor);
        QCOMPARE(o.file, QStringLiteral("db.xml"));
        // "-style" does not mark a start by the shipment editor.
        o = spoolmar::pipebook::parseArguments({"-style", "db.xml"});
        QVERIFY(!o.fromShipmentEditor);
    }

    // The menus a keyboard user walks, in both languages, as in the other two programs:
    // File, Edit, Settings, Help; a mnemonic on every item, none twice in one menu; the
    // standard commands with the platform's keys.
    void menusAndStandardKeys()
    {
        TfrmEstruturas w;
        openIn(w, database());
        // Mnemonics are checked in both languages, since each translation sets its own ampersands.
        for (const char* lang : {"en", "pt_BR"}) {
            w.setLanguage(lang);
            QCOMPARE(MenuKeys::mnemonicProblems(w), QStringList());
        }
        w.setLanguage("en");
        QCOMPARE(MenuKeys::menuTitles(w), QStringList({"&File", "&Edit", "&Settings", "&Help"}));
        const QList<QAction*> file = w.mnuArquivo->actions();
        // The first five File items, in this order, include the recent-files submenu.
        QCOMPARE(file.mid(0, 5), QList<QAction*>({w.ActNovo, w.ActAbrir, w.recentFiles->menu()->menuAction(),
                                                  w.ActSalvar, w.ActSalvarComo}));
        QCOMPARE(file.last(), w.ActSair);
        QCOMPARE(MenuKeys::keyProblems({{w.ActNovo, QKeySequence::New},
                                        {w.ActAbrir, QKeySequence::Open},
                                        {w.ActSalvar, QKeySequence::Save},
                                        {w.ActSalvarComo, QKeySequence::SaveAs},
                                        {w.ActSair, QKeySequence::Quit},
                                        {w.ActDesfazer, QKeySequence::Undo},
                                        {w.ActRefazer, QKeySequence::Redo},
                                        {w.ActExcluir, QKeySequence::Delete},
                                        {w.ActFiltrar, QKeySequence::Find},
                                        {w.ActManual, QKeySequence::HelpContents}}),
                 QStringList());
        // Help › Manual comes first in Help, as in the other two programs.
        QCOMPARE(w.mnuAjuda->actions().first(), w.ActManual);
        QVERIFY(w.ActSair->shortcuts().contains(QKeySequence("Ctrl+Q")));
        // The shortcuts dialog lists the filter's Ctrl+F. It is closed afterwards so it does not
        // stay open once the test ends.
        w.ActAtalhos->trigger();
        QVERIFY(MenuKeys::keysListed(w, "ActFiltrar").contains("Ctrl+F"));
        w.findChild<spoolmar::ShortcutsDialog*>()->close();

        // Escape in the filter shows every structure again, then goes back to the table.
        w.show();
        w.activateWindow();
        // Key clicks must reach a window that has focus, so the test waits until the window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txtFiltro->setFocus();
        QTest::keyClicks(w.txtFiltro, QStringLiteral("umb"));
        QCOMPARE(w.grdEstruturas->shownCount(), 1);
        // The first Escape clears the filter and shows every row.
        QTest::keyClick(w.txtFiltro, Qt::Key_Escape);
        QCOMPARE(w.txtFiltro->text(), QString());
        QCOMPARE(w.grdEstruturas->shownCount(), 3);
        // With the filter already empty, Escape moves the focus to the table. QTRY waits because
        // focus may change through the event loop.
        QTest::keyClick(w.txtFiltro, Qt::Key_Escape);
        QTRY_VERIFY(w.grdEstruturas->hasFocus());
    }
};

// QTEST_MAIN makes the QApplication these window tests need and runs every slot.
QTEST_MAIN(TestPipebookWindow)
#include "tst_pipebook_window.moc"
