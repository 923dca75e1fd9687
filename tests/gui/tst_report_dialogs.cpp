// The print dialog and the preview: the image checks and copies into the image
// folder, the "All" boxes, the empty choice, the folder settings written back,
// stepping through the pages and the PDF written from the preview.
#include <sys/stat.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "../core/CaptureReporter.h"
#include "core/calc/ShipmentFigures.h"
#include "core/settings/ConfigPaths.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/report/TfrmImprimir.h"
#include "shipment_editor/report/TfrmPreview.h"

namespace {

// Writes a solid picture of w by h pixels in the named Qt format and returns QImage::save's
// result, so a false return means no file was written and the caller's QVERIFY stops the test
// before the dialog runs.
bool writeImage(const QString& path, int w, int h, const char* format)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    return img.save(path, format);
}

// Keeps every captured message id in the order reported, so one QCOMPARE fails on an extra, a
// missing or a reordered message alike.
std::vector<std::string> ids(const CaptureReporter& r)
{
    std::vector<std::string> out;
    for (const Message& m : r.messages)
        out.push_back(m.id);
    return out;
}

}  // namespace

// Each test function, and each data row of imageChecks, gets fresh state from init(): a temporary
// folder with an image folder and a pictures folder inside, settings pointing into it, the fixture
// shipment, a preview and a print dialog built on that preview.
class TestReportDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<Carregamento> shipment_;
    // The dialog is built on a reference to this preview, so cleanup() resets dialog_ before
    // preview_; declared after preview_, it is also destroyed first when the object goes.
    std::unique_ptr<TfrmPreview> preview_;
    std::unique_ptr<TfrmImprimir> dialog_;
    // The dialog reads the image path from here and writes settings back through it; arqIni points
    // into the temporary folder so a test can check whether Paths.ini was written at all.
    ConfigPaths settings_;
    // Test pictures are written to pictures_, apart from imageFolder_, so a copy into the image
    // folder never lands on its source unless a test chooses the stored file itself.
    QString imageFolder_, pictures_;

    // Runs the dialog with `steps` done inside its modal loop; returns Execute's result.
    bool execute(const std::function<void()>& steps, int result = QDialog::Accepted)
    {
        // The dialog calls runModal where it would run its modal loop. The test's steps run first;
        // an accepting run then presses Ok and returns whatever result Ok left, so a refused Ok
        // comes back as not accepted. steps is captured by reference, which holds because Execute
        // returns before execute() does.
        dialog_->runModal = [&steps, result, this] {
            steps();
            // A non-accepting result skips Ok entirely: the steps' choices are made inside the
            // dialog but nothing Ok would write or build happens, as with Cancel.
            if (result != QDialog::Accepted)
                return result;
            dialog_->btOkClick();  // may refuse and keep the dialog open
            return dialog_->result();
        };
        // The image path comes from the settings, so whatever an earlier run stored in
        // settings_.imagem is what the next opening reads.
        return dialog_->Execute(*shipment_, settings_.imagem, settings_);
    }

private slots:
    void initTestCase() { GuiTestSupport::initGuiTests(); }

    void init()
    {
        // A new folder for each test, so no image, Paths.ini or PDF written by one test is seen by
        // the next.
        tmp_ = std::make_unique<QTemporaryDir>();
        // Tests compare imagePath() against this exact string and append file names to it, so the
        // trailing slash has to stay.
        imageFolder_ = tmp_->path() + QStringLiteral("/images.d/");  // a dot in a folder name is no extension
        pictures_ = tmp_->path() + QStringLiteral("/pictures");
        QDir().mkpath(imageFolder_);
        QDir().mkpath(pictures_);
        // Reset to defaults, then only the ini path and the image folder are set; pastaDados and
        // imageActive keep ConfigPaths' defaults unless a test sets them.
        settings_ = ConfigPaths();
        settings_.arqIni = (tmp_->path() + QStringLiteral("/Paths.ini")).toStdString();
        settings_.imagem = imageFolder_.toStdString();
        shipment_ = ShipmentFixture::shipment();
        preview_ = std::make_unique<TfrmPreview>();
        preview_->modal = false;
        // Everything Ok produces (pages, the customer image, the draw flag) is read back from
        // preview_, since the dialog works through it.
        dialog_ = std::make_unique<TfrmImprimir>(*preview_);
    }

    void cleanup()
    {
        // Reset in reverse of construction, since the dialog refers to the preview and the preview
        // to nothing the dialog owns; the temporary folder goes last.
        dialog_.reset();
        preview_.reset();
        shipment_.reset();
        tmp_.reset();
    }

    // Each row gives a picture's file name and pixel size, the name it should get in the image
    // folder (empty when refused), the refusal message id, and the thumbnail size. By the rows'
    // numbers a 100 x 95 picture shows as 73 x 70: the height is brought to 70 and the width
    // scaled with it, 100 × 70 / 95 ≈ 73.7, kept as 73.
    void imageChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("kept");     // the name in the image folder; empty when refused
        QTest::addColumn<QString>("refusal");  // the message of a refused picture
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("120 x 100 png refused") << "wide.png" << 120 << 100 << "" << "Image out of recommended proportion."
                                               << QSize(70, 70);
        QTest::newRow("100 x 95 bmp") << "square.bmp" << 100 << 95 << "imagem.bmp" << "" << QSize(73, 70);
        QTest::newRow("100 x 95 jpg") << "square.jpg" << 100 << 95 << "imagem.jpg" << "" << QSize(73, 70);
        QTest::newRow("png keeps 90 x 90") << "square.png" << 95 << 100 << "imagem.png" << "" << QSize(90, 90);
        QTest::newRow("jpeg kept as jpg") << "photo.jpeg" << 100 << 100 << "imagem.jpg" << "" << QSize(70, 70);
        QTest::newRow("upper-case extension printed") << "LOGO.PNG" << 100 << 100 << "imagem.png" << ""
                                                      << QSize(90, 90);
        QTest::newRow("gif refused, never printed") << "logo.gif" << 100 << 100 << ""
                                                    << "Only BMP, JPEG and PNG pictures can be printed."
                                                    << QSize(90, 90);
    }

    // A picture is checked when chosen and written into the image folder (as imagem and
    // its extension) only on Ok; Cancel writes nothing. What the report cannot print is
    // refused before anything changes.
    void imageChecks()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        QFETCH(QSize, thumbnail);
        const QString source = pictures_ + QLatin1Char('/') + name;
        // The extension from the last dot, upper-cased: "photo.jpeg" gives ".JPEG", "LOGO.PNG"
        // gives ".PNG".
        const QString ext = name.mid(name.lastIndexOf(QLatin1Char('.'))).toUpper();
        // Both JPEG spellings map to Qt's "JPEG" writer; any other extension is the format name
        // without its dot, so ".BMP" gives "BMP".
        const QByteArray format = ext == ".JPG" || ext == ".JPEG" ? "JPEG" : ext.mid(1).toLatin1();
        // No image is encoded for the GIF row: it is expected to be refused for its kind, so a
        // header line is enough as content.
        if (ext == QLatin1String(".GIF"))
            GuiTestSupport::writeText(source, "GIF89a");  // never decoded
        else
            QVERIFY(writeImage(source, width, height, format.constData()));

        // Collects what both runs report; it is cleared between them so the later checks see only
        // what the accepting run said.
        CaptureReporter reporter;
        // btSelecionarClick takes the picture path from choosePicture, so each run here picks the
        // source written above without a file dialog.
        dialog_->choosePicture = [&] { return source; };
        // Choose, then Cancel. The checks below show choosing alone copies nothing, leaves
        // imagePath() on the folder, gives the preview no customer image and writes no Paths.ini.
        execute([this] { dialog_->btSelecionarClick(); }, QDialog::Rejected);
        QCOMPARE(QDir(imageFolder_).entryList(QDir::Files), QStringList());  // Cancel: nothing written
        QCOMPARE(dialog_->imagePath(), imageFolder_);
        QVERIFY(!preview_->imgRep.hasCustomerImage());
        QVERIFY(!QFile::exists(QString::fromStdString(settings_.arqIni)));

        reporter.messages.clear();
        // The same choice, now with a container ticked in clbCorte so Ok has something to print
        // and closes; without a tick Ok refuses with the empty-choice warning instead.
        execute([this] {
            dialog_->btSelecionarClick();
            dialog_->clbCorte->item(0)->setCheckState(Qt::Checked);
        });
        QCOMPARE(dialog_->imgLogo->size(), thumbnail);
        QVERIFY2(QFile::exists(source), "the chosen file stays where it was");
        // A kept row leaves exactly the renamed copy in the image folder, with imagePath() and the
        // setting pointing at it and no message; a refused row reports exactly its refusal id and
        // leaves the folder empty.
        if (!kept.isEmpty()) {
            QCOMPARE(QDir(imageFolder_).entryList(QDir::Files), QStringList(kept));
            QCOMPARE(dialog_->imagePath(), imageFolder_ + kept);
            QCOMPARE(QString::fromStdString(settings_.imagem), imageFolder_ + kept);
            QVERIFY(preview_->imgRep.hasCustomerImage());
            QVERIFY(reporter.messages.empty());
        } else {
            QCOMPARE(ids(reporter), std::vector<std::string>{refusal.toStdString()});
            QCOMPARE(QDir(imageFolder_).entryList(QDir::Files), QStringList());
            QVERIFY(!preview_->imgRep.hasCustomerImage());
            // Back to where it was (the folder), the settings untouched.
            QCOMPARE(dialog_->imagePath(), imageFolder_);
            QCOMPARE(QString::fromStdString(settings_.imagem), imageFolder_);
        }
    }

    // An image accepted earlier stays, byte for byte, when another one is chosen and the
    // dialog is cancelled; Ok then puts the new one in its place.
    void cancelKeepsTheAcceptedImage()
    {
        const QString first = pictures_ + QStringLiteral("/first.png");
        const QString second = pictures_ + QStringLiteral("/second.png");
        // The two pictures differ in colour, so their bytes differ and a byte comparison tells
        // which one is stored.
        QVERIFY(writeImage(first, 100, 100, "PNG"));
        QImage other(100, 100, QImage::Format_RGB32);
        other.fill(Qt::red);
        QVERIFY(other.save(second, "PNG"));
        const QString stored = imageFolder_ + QStringLiteral("imagem.png");
        // A file that cannot be opened reads as an empty array, so a missing stored image fails
        // the comparison against the non-empty source rather than matching it.
        auto bytesOf = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        dialog_->choosePicture = [&] { return first; };
        execute([this] {
            dialog_->btSelecionarClick();
            dialog_->clbCorte->item(0)->setCheckState(Qt::Checked);
        });
        QCOMPARE(bytesOf(stored), bytesOf(first));

        dialog_->choosePicture = [&] { return second; };
        // The second picture chosen, then Cancel: the stored bytes and the setting must still be
        // the first picture's.
        execute([this] { dialog_->btSelecionarClick(); }, QDialog::Rejected);
        QCOMPARE(bytesOf(stored), bytesOf(first));
        QCOMPARE(QString::fromStdString(settings_.imagem), stored);

        // choosePicture still returns the second picture, so this Ok replaces the stored bytes
        // with it.
        execute([this] {
            dialog_->btSelecionarClick();
            dialog_->clbCorte->item(0)->setCheckState(Qt::Checked);
        });
        QCOMPARE(bytesOf(stored), bytesOf(second));
    }

    // A picture refused after an accepted one: the accepted image stays, byte for byte, and
    // the next print dialog shows it without an error. A target that cannot take the copy
    // (a pipe named imagem.png) is reported and left as it is.
    void refusedImageKeepsTheAcceptedOne()
    {
        CaptureReporter reporter;
        const QString accepted = pictures_ + QStringLiteral("/logo.png");
        QVERIFY(writeImage(accepted, 100, 100, "PNG"));
        dialog_->choosePicture = [&] { return accepted; };
        execute([this] {
            dialog_->btSelecionarClick();
            // Any ticked container lets Ok go through; item 1 serves as well as item 0 in the
            // other tests.
            dialog_->clbCorte->item(1)->setCheckState(Qt::Checked);
        });
        QVERIFY(reporter.messages.empty());
        const QString stored = imageFolder_ + QStringLiteral("imagem.png");
        QCOMPARE(QString::fromStdString(settings_.imagem), stored);
        QFile f(stored);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        // Two refusals for different reasons: a 300 x 100 picture out of proportion and a file
        // that does not decode. Each gives one message and leaves the stored bytes and the setting
        // alone.
        const QString wide = pictures_ + QStringLiteral("/wide.png");
        QVERIFY(writeImage(wide, 300, 100, "PNG"));
        const QString broken = pictures_ + QStringLiteral("/broken.png");
        GuiTestSupport::writeText(broken, "not a picture");
        for (const QString& refused : {wide, broken}) {
            reporter.messages.clear();
            dialog_->choosePicture = [&] { return refused; };
            execute([this] { dialog_->btSelecionarClick(); }, QDialog::Rejected);
            QCOMPARE(reporter.messages.size(), size_t(1));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            f.close();
            QCOMPARE(QString::fromStdString(settings_.imagem), stored);
        }
        reporter.messages.clear();
        // An opening with no steps, cancelled: the stored image is read again on opening, and no
        // message means it still opens cleanly.
        execute([] {}, QDialog::Rejected);
        QVERIFY(reporter.messages.empty());
        QVERIFY(preview_->imgRep.hasCustomerImage());

        QVERIFY(QFile::remove(stored));
        // A named pipe at the stored image's path, mode 0600; mkfifo returns 0 on success. The
        // path now exists but is no regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(stored).constData(), 0600), 0);
        reporter.messages.clear();
        dialog_->choosePicture = [&] { return accepted; };
        // Ok refuses here, so runModal returns the result Ok left, not Accepted, and execute gives
        // false.
        QVERIFY(!execute([this] {
            dialog_->btSelecionarClick();
            dialog_->clbCorte->item(1)->setCheckState(Qt::Checked);
        }));
        // The pipe is refused as the stored image on opening, then as the copy's target on
        // Ok, which keeps the dialog open and prints nothing.
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
        QCOMPARE(QString::fromStdString(settings_.imagem), stored);
        // The order is checked too: the opening message comes first, Ok's refusal of the copy
        // target second.
        QCOMPARE(ids(reporter), (std::vector<std::string>{
                                    "The image file couldn't be opened.",
                                    "%1 is not a regular file (it is a folder, pipe, socket or device) and cannot be "
                                    "replaced.\nNothing was saved."}));
        // The pipe is still there and still no regular file: the refusal replaced nothing.
        QVERIFY(QFileInfo(stored).exists() && !QFileInfo(stored).isFile());
    }

    void undecodableImageIsRefused()
    {
        const QString source = pictures_ + QStringLiteral("/broken.jpg");
        // Text under a .jpg name fails decoding; the dialog's path then falls back to the image
        // folder.
        GuiTestSupport::writeText(source, "not a jpeg");
        CaptureReporter reporter;
        dialog_->choosePicture = [&] { return source; };
        execute([this] { dialog_->btSelecionarClick(); }, QDialog::Rejected);
        QCOMPARE(ids(reporter), std::vector<std::string>{"The image file couldn't be opened."});
        QCOMPARE(dialog_->imagePath(), imageFolder_);
        QVERIFY(!preview_->imgRep.hasCustomerImage());
    }

    void storedImageGoneThenANewOneGoesToTheDataFolder()
    {
        // The stored picture was deleted: refused on opening, the path and setting become empty,
        // and the next picture lands in the data folder (not wherever the program runs).
        settings_.imagem = (imageFolder_ + QStringLiteral("imagem.png")).toStdString();
        // The data folder path ends in "/" because the expected image path is built by appending
        // "imagem.png" to it.
        settings_.pastaDados = (tmp_->path() + QStringLiteral("/data/")).toStdString();
        QDir().mkpath(QString::fromStdString(settings_.pastaDados));
        const QString picture = pictures_ + QStringLiteral("/next.png");
        QVERIFY(writeImage(picture, 100, 100, "PNG"));
        CaptureReporter reporter;
        dialog_->choosePicture = [&] { return picture; };
        execute([this] {
            dialog_->btSelecionarClick();
            dialog_->clbCorte->item(1)->setCheckState(Qt::Checked);
        });
        // Only the opening message: the stored image is gone, but the copy of the new picture on
        // Ok succeeds in the data folder.
        QCOMPARE(ids(reporter), std::vector<std::string>{"The image file couldn't be opened."});
        QCOMPARE(dialog_->imagePath(), QString::fromStdString(settings_.pastaDados) + QStringLiteral("imagem.png"));
        QVERIFY(QFile::exists(dialog_->imagePath()));
        QCOMPARE(QString::fromStdString(settings_.imagem), dialog_->imagePath());
    }

    void choosingTheStoredImageAgainKeepsIt()
    {
        // The picture already in the image folder is chosen again: it must not be deleted before copying.
        const QString stored = imageFolder_ + QStringLiteral("imagem.png");
        // The stored file exists and the setting points at it, so choosing that same path makes
        // source and copy target one file.
        QVERIFY(writeImage(stored, 100, 100, "PNG"));
        settings_.imagem = stored.toStdString();
        dialog_->choosePicture = [&] { return stored; };
        execute([this] { dialog_->btSelecionarClick(); }, QDialog::Rejected);
        // The file still exists after Cancel and the preview still has its image, so choosing it
        // did not remove it.
        QVERIFY(QFile::exists(stored));
        QVERIFY(preview_->imgRep.hasCustomerImage());
    }

    void allBoxesCheckTheirOwnListOnly()
    {
        execute(
            [this] {
                // The fixture shipment has three containers; the loops below rely on that count.
                QCOMPARE(dialog_->clbTabular->count(), 3);
                // CheckBox1 ticks every table entry and leaves the side views alone; clicking it
                // again clears the table list, and CheckBox2 then ticks every side view.
                dialog_->CheckBox1->click();
                for (int i = 0; i < 3; ++i) {
                    QCOMPARE(dialog_->clbTabular->item(i)->checkState(), Qt::Checked);
                    QCOMPARE(dialog_->clbCorte->item(i)->checkState(), Qt::Unchecked);
                }
                dialog_->CheckBox1->click();
                QCOMPARE(dialog_->clbTabular->item(1)->checkState(), Qt::Unchecked);
                dialog_->CheckBox2->click();
                dialog_->clbTabular->item(2)->setCheckState(Qt::Checked);
            },
            QDialog::Accepted);
        // Only item 2 stays checked in the table list after the clear, while every side view was
        // ticked by CheckBox2.
        QCOMPARE(dialog_->tableList.size(), size_t(1));
        QCOMPARE(dialog_->tableList[0]->nome, std::string("C1"));
        QCOMPARE(dialog_->sideViewList.size(), size_t(3));
        // Table page for C1 and a side view per container.
        QCOMPARE(preview_->pageCount(), 4);
    }

    void nothingChosenPrintsNothing()
    {
        CaptureReporter reporter;
        // No box ticked: Ok warns and the result stays not accepted, so execute returns false and
        // the preview gets no page.
        QVERIFY(!execute([] {}));
        QCOMPARE(ids(reporter), std::vector<std::string>{"Select one or more containers!"});
        QVERIFY(reporter.messages[0].icon == MsgIcon::Warning);
        QCOMPARE(preview_->pageCount(), 0);
    }

    void okWritesTheImageSettingsOnlyForAFile()
    {
        // Image path a folder: flag and settings stay as they were.
        settings_.imageActive = false;
        // No picture chosen, so the image path is the folder; chkActive checked on Ok changes
        // neither the flag, the preview nor Paths.ini.
        execute([this] {
            dialog_->clbCorte->item(1)->setCheckState(Qt::Checked);
            dialog_->chkActive->setChecked(true);
        });
        QVERIFY(!settings_.imageActive);
        QVERIFY(!preview_->drawCustomerImage);
        QVERIFY(!QFile::exists(QString::fromStdString(settings_.arqIni)));

        const QString picture = pictures_ + QStringLiteral("/ok.bmp");
        // A 100 x 95 BMP, the proportion accepted in imageChecks, so this Ok copies it and writes
        // the flag and Paths.ini.
        QVERIFY(writeImage(picture, 100, 95, "BMP"));
        dialog_->choosePicture = [&] { return picture; };
        execute([this] {
            dialog_->btSelecionarClick();
            dialog_->clbCorte->item(1)->setCheckState(Qt::Checked);
            dialog_->chkActive->setChecked(true);
        });
        QVERIFY(settings_.imageActive);
        QVERIFY(preview_->drawCustomerImage);
        QCOMPARE(QString::fromStdString(settings_.imagem), imageFolder_ + QStringLiteral("imagem.bmp"));
        QVERIFY(QFile::exists(QString::fromStdString(settings_.arqIni)));
    }

    void unwritableSettingsAreToldAndTheChoiceStands()
    {
        // The settings' folder is a plain file: Paths.ini cannot be written there, whoever runs.
        const QString blocker = tmp_->path() + QStringLiteral("/not-a-folder");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The ini path lies under a plain file, so its folder can neither be opened nor made.
        settings_.arqIni = (blocker + QStringLiteral("/Paths.ini")).toStdString();
        const QString picture = pictures_ + QStringLiteral("/ok.bmp");
        QVERIFY(writeImage(picture, 100, 95, "BMP"));
        dialog_->choosePicture = [&] { return picture; };
        CaptureReporter reporter;
        // Ok still succeeds: the failed write is one Error message naming Paths.ini, and the
        // choice reaches the preview regardless.
        QVERIFY(execute([this] {
            dialog_->btSelecionarClick();
            dialog_->clbCorte->item(1)->setCheckState(Qt::Checked);
            dialog_->chkActive->setChecked(true);
        }));
        QCOMPARE(reporter.messages.size(), size_t(1));
        QVERIFY(reporter.messages[0].icon == MsgIcon::Error);
        QVERIFY(QString::fromStdString(reporter.messages[0].text).contains(QStringLiteral("Paths.ini")));
        QVERIFY(preview_->drawCustomerImage);
    }

    void previewStepsThroughPagesAndWritesPdf()
    {
        std::vector<Container*> all;
        for (int i = 0; i < shipment_->navio.numContainers(); ++i)
            all.push_back(shipment_->navio.containerAt(i));
        // Every container both as a table and as a side view, two copies; the page count stays
        // that of one copy.
        preview_->ShowReport(*shipment_, all, all, 2);
        const int n = preview_->pageCount();
        QCOMPARE(n, 4);  // one table page, three side views
        QCOMPARE(preview_->txtPage->text(), QStringLiteral("1/4"));
        QVERIFY(!preview_->btPrevious->isEnabled());
        QVERIFY(preview_->btNext->isEnabled());
        // n - 1 clicks from the first page reach the last.
        for (int i = 1; i < n; ++i)
            preview_->btNext->click();
        QCOMPARE(preview_->txtPage->text(), QStringLiteral("4/4"));
        QVERIFY(!preview_->btNext->isEnabled());
        preview_->btNext->click();  // nothing beyond the last page
        // pageShown() counts from 0, so 3 is the fourth page, shown as "4/4".
        QCOMPARE(preview_->pageShown(), 3);
        preview_->btPrevious->click();
        QCOMPARE(preview_->txtPage->text(), QStringLiteral("3/4"));

        // Pages cover the sheet at the screen's resolution.
        const QImage page = preview_->pageImage(0);
        QVERIFY(page.width() > 700 && page.height() > 1000);
        // Pages are drawn as they are shown, and only a few are kept.
        QVERIFY(preview_->keptPages() <= TfrmPreview::kKeptPages);

        const QString pdf = tmp_->path() + QStringLiteral("/report.pdf");
        preview_->choosePdfFile = [&] { return pdf; };
        QVERIFY(preview_->SaveAsPdf());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Every PDF file starts with "%PDF".
        QVERIFY(bytes.startsWith("%PDF"));
        // Two copies of four pages in one document.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 8);

        // Cancelled file choice: nothing written, no message.
        CaptureReporter reporter;
        // An empty name from the file choice means it was cancelled.
        preview_->choosePdfFile = [] { return QString(); };
        QVERIFY(!preview_->SaveAsPdf());
        QVERIFY(reporter.messages.empty());

        // A file that cannot be written: the message, and nothing left behind.
        const QString nowhere = tmp_->path() + QStringLiteral("/missing/report.pdf");
        // The "missing" folder does not exist and is not made, so the write fails.
        preview_->choosePdfFile = [&] { return nowhere; };
        QVERIFY(!preview_->SaveAsPdf());
        QCOMPARE(ids(reporter), std::vector<std::string>{"Could not write %1 (%2).\nThe file on disk is as it was."});
        QVERIFY(!QFile::exists(nowhere));

        // The shipment the report is made from, or a link to it: refused, the shipment whole.
        const QString shipmentFile = tmp_->path() + QStringLiteral("/t.vdf");
        const QString link = tmp_->path() + QStringLiteral("/link.pdf");
        GuiTestSupport::writeText(shipmentFile, "<Carregamento/>");
        QVERIFY(QFile::link(shipmentFile, link));
        // sourceFiles names the files the report is made from; a target equal to one of them, or a
        // symbolic link to it, is refused.
        preview_->sourceFiles = {shipmentFile.toStdString()};
        for (const QString& target : {shipmentFile, link}) {
            reporter.messages.clear();
            preview_->choosePdfFile = [&] { return target; };
            QVERIFY(!preview_->SaveAsPdf());
            QCOMPARE(ids(reporter), std::vector<std::string>{"%1 is also a file being read for this; it cannot be "
                                                             "overwritten with the result.\nNothing was saved."});
            QFile kept(shipmentFile);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("<Carregamento/>"));
        }
        // Cleared so later saves are not checked against the shipment file.
        preview_->sourceFiles.clear();

        // With the printer set to a PDF file, Print writes the report there.
        const QString printed = tmp_->path() + QStringLiteral("/printed.pdf");
        // Printing to a PDF file needs no physical printer, and the result can be checked on disk.
        preview_->printer().setOutputFormat(QPrinter::PdfFormat);
        preview_->printer().setOutputFileName(printed);
        QVERIFY(preview_->PrintReport());
        QVERIFY(QFile::exists(printed));
    }

    void everyResolutionWritesTheSamePages()
    {
        // The preview's count is the count of every PDF, whatever its resolution: one
        // copy of a report whose long table breaks over pages.
        const Estrutura fl = ShipmentFixture::structure("6in-FL", 250, 1800, 120, 80);
        // 150 short sections on the first container make its table run over several pages, so n is
        // more than the four pages of the fixture alone.
        for (int i = 0; i < 150; ++i)
            ShipmentFixture::addSection(*shipment_, 0, fl, 10, 0, 0, "X" + std::to_string(i));
        std::vector<Container*> all;
        for (int i = 0; i < shipment_->navio.numContainers(); ++i)
            all.push_back(shipment_->navio.containerAt(i));
        preview_->modal = false;
        preview_->ShowReport(*shipment_, all, all, 1);
        const int n = preview_->pageCount();
        QVERIFY(n > 4);
        for (int resolution : {96, 300, 1200}) {
            const QString pdf = tmp_->path() + QStringLiteral("/r%1.pdf").arg(resolution);
            // The resolution changes the printer's device pixels per inch; the page count written
            // must stay n for each.
            preview_->printer().setResolution(resolution);
            preview_->choosePdfFile = [&] { return pdf; };
            QVERIFY(preview_->SaveAsPdf());
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), n);
        }
        // The page images drawn on demand: never more than a few kept.
        for (int i = 0; i < n; ++i)
            preview_->ShowPage(i);
        QVERIFY(preview_->keptPages() <= TfrmPreview::kKeptPages);
    }

    void transparentImagePrintsOnWhite()
    {
        // A fully transparent picture: its centre pixel read back as white shows it is put on
        // white when loaded.
        QImage clear(100, 100, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const QString path = tmp_->path() + QStringLiteral("/clear.png");
        QVERIFY(clear.save(path, "PNG"));
        // The extension is passed with its dot.
        QVERIFY(preview_->LoadReportImage(path, QStringLiteral(".png")));
        QCOMPARE(preview_->imgRep.logoPrev.image.pixelColor(50, 50), QColor(Qt::white));
    }

    void pdfNameGetsItsExtensionBeforeAnyQuestion()
    {
        // The name asked about is the name written.
        const QString cases[][2] = {
            {"s100.vdf", "s100.vdf.pdf"}, {"report", "report.pdf"}, {"report.pdf", "report.pdf"},
            {"REPORT.PDF", "REPORT.PDF"}, {"", ""},
        };
        // ".pdf" is added unless the name already ends in it in either case; another extension
        // such as ".vdf" stays and gets ".pdf" after it; an empty name stays empty.
        for (const auto& c : cases)
            QCOMPARE(TfrmPreview::pdfFileName(c[0]), c[1]);
    }

    void copiesFromThePrinterDialogAreKept()
    {
        preview_->printer().setCopyCount(3);
        // Some printers keep their own copy count; the test is skipped where the value does not
        // stick.
        if (preview_->printer().copyCount() != 3)
            QSKIP("this printer does not take a copy count");
        // The printer's copy count moves into udCopias and the printer goes back to one copy.
        dialog_->takePrinterCopies();
        QCOMPARE(dialog_->udCopias->value(), 3);
        QCOMPARE(preview_->printer().copyCount(), 1);
    }

    void previewZoomsAndGoesToPages()
    {
        const Estrutura fl = ShipmentFixture::structure("6in-FL", 250, 1800, 120, 80);
        for (int i = 0; i < 150; ++i)
            ShipmentFixture::addSection(*shipment_, 0, fl, 10, 0, 0, "X" + std::to_string(i));
        std::vector<Container*> all;
        for (int i = 0; i < shipment_->navio.numContainers(); ++i)
            all.push_back(shipment_->navio.containerAt(i));
        preview_->modal = false;
        // Three copies asked for; lblCopies says so while the page counter counts one copy's
        // pages.
        preview_->ShowReport(*shipment_, all, all, 3);
        const int n = preview_->pageCount();
        QVERIFY(n > 4);
        // The copies asked for are shown; the pages are those of one copy.
        QVERIFY(preview_->lblCopies->text().contains(QLatin1String("3")));
        QCOMPARE(preview_->txtPage->text(), QStringLiteral("1/%1").arg(n));

        // Keys step, jump to the ends; a typed number goes to its page.
        struct Step {
            int key;
            int shown;
        };
        // From the first page: PageDown to 1, Right to 2, PageUp to 1, End to the last, PageDown
        // there stays, Home to 0, Left there stays at 0.
        const Step steps[] = {{Qt::Key_PageDown, 1}, {Qt::Key_Right, 2}, {Qt::Key_PageUp, 1},
                              {Qt::Key_End, n - 1},   {Qt::Key_PageDown, n - 1}, {Qt::Key_Home, 0},
                              {Qt::Key_Left, 0}};
        for (const Step& st : steps) {
            QTest::keyClick(preview_.get(), Qt::Key(st.key));
            QCOMPARE(preview_->pageShown(), st.shown);
        }
        const struct {
            const char* typed;
            int shown;
        } typed[] = {{"4", 3}, {" 2/99 ", 1}, {"0", 0}, {"100000", n - 1}, {"abc", n - 1}, {"", n - 1}};
        for (const auto& t : typed) {
            preview_->txtPage->setText(QString::fromLatin1(t.typed));
            preview_->goToTypedPage();
            QCOMPARE(preview_->pageShown(), t.shown);
            QCOMPARE(preview_->txtPage->text(), QStringLiteral("%1/%2").arg(t.shown + 1).arg(n));
        }

        // Zoom draws the page larger or smaller, within bounds.
        const QSize before = preview_->pageImage(preview_->pageShown()).size();
        preview_->zoomIn();
        QVERIFY(preview_->zoom() > 1.0);
        QVERIFY(preview_->pageImage(preview_->pageShown()).width() > before.width());
        // Thirty steps each way pass both bounds, so the zoom must stop exactly at kMaxZoom and at
        // kMinZoom.
        for (int i = 0; i < 30; ++i)
            preview_->zoomIn();
        QCOMPARE(preview_->zoom(), TfrmPreview::kMaxZoom);
        for (int i = 0; i < 30; ++i)
            preview_->zoomOut();
        QCOMPARE(preview_->zoom(), TfrmPreview::kMinZoom);
        // Fitting needs a real viewport size, so the preview is shown at 900 x 700 and the test
        // waits until the window is exposed.
        preview_->resize(900, 700);
        preview_->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview_.get()));
        preview_->fitWidth();
        QVERIFY(preview_->pageImage(preview_->pageShown()).width() <= preview_->scroll->viewport()->width());
        preview_->fitPage();
        QVERIFY(preview_->pageImage(preview_->pageShown()).height() <= preview_->scroll->viewport()->height());
        QVERIFY(preview_->keptPages() <= TfrmPreview::kKeptPages);
    }

    void pdfIsProposedBesideTheShipment()
    {
        preview_->sourceFiles = {(tmp_->path() + QStringLiteral("/fleet/North Field.vdf")).toStdString()};
        // The first source file's folder and base name with ".pdf"; spaces in the name are kept.
        QCOMPARE(preview_->suggestedPdfPath(), tmp_->path() + QStringLiteral("/fleet/North Field.pdf"));
        preview_->sourceFiles.clear();
        // No source file, no proposal.
        QCOMPARE(preview_->suggestedPdfPath(), QString());
    }

    void emptyChoiceLeavesTheDialogOpen()
    {
        // Ok with nothing chosen says so and does not close; the choice completed, it does.
        CaptureReporter reporter;
        bool openAfterEmptyOk = false;
        // Ok pressed with nothing ticked inside the loop: it warns and stays open; then a table
        // entry is ticked and execute's own Ok closes it. One message shows the second Ok passed.
        execute([&, this] {
            dialog_->show();
            dialog_->btOkClick();
            openAfterEmptyOk = dialog_->isVisible() && dialog_->result() != QDialog::Accepted;
            dialog_->clbTabular->item(0)->setCheckState(Qt::Checked);
        });
        QVERIFY(openAfterEmptyOk);
        QCOMPARE(ids(reporter), std::vector<std::string>{"Select one or more containers!"});
        QCOMPARE(dialog_->tableList.size(), size_t(1));
        QVERIFY(preview_->pageCount() > 0);
    }

    void picturesAreReadByContent()
    {
        // What the file holds decides, not its name; a picture too large or not a
        // picture at all is refused, saying why.
        struct Case {
            const char* name;
            const char* format;  // nullptr: not a picture
            int side;
            bool accepted;
            const char* why;
        };
        // The first two cases hold other formats than their names say and are still accepted; the
        // large and the non-picture cases share one message id, the reason leading its detail.
        const Case cases[] = {
            {"named-jpg.jpg", "PNG", 100, true, ""},
            {"named-png.png", "BMP", 100, true, ""},
            {"huge.png", "PNG", 4200, false, "The image is too large"},
            {"text.png", nullptr, 0, false, "The file is not a BMP, JPEG or PNG picture."},
        };
        for (const Case& c : cases) {
            const QString source = pictures_ + QLatin1Char('/') + QLatin1String(c.name);
            if (c.format) {
                QImage img(c.side, c.side, QImage::Format_RGB32);
                img.fill(Qt::darkCyan);
                QVERIFY(img.save(source, c.format));
            } else {
                GuiTestSupport::writeText(source, "just some words");
            }
            CaptureReporter reporter;
            dialog_->choosePicture = [&] { return source; };
            execute([this] { dialog_->btSelecionarClick(); }, QDialog::Rejected);
            if (c.accepted) {
                // Shown in the dialog; the report takes it on Ok only.
                QVERIFY2(reporter.messages.empty(), c.name);
                QVERIFY2(!dialog_->imgLogo->pixmap().isNull(), c.name);
            } else {
                QCOMPARE(ids(reporter), std::vector<std::string>{"The image file couldn't be opened."});
                // rfind with position 0 checks that the detail starts with the reason.
                QVERIFY2(reporter.messages[0].detail.rfind(c.why, 0) == 0, reporter.messages[0].detail.c_str());
            }
        }
    }

    // The cover page edited in the dialog goes into the shipment as one step of its
    // history; a value that breaks a rule keeps the dialog open on the cover's tab.
    void coverPageIsOneUndoableStep()
    {
        // The dialog is given this document below, so the cover's edit goes on its undo stack.
        spoolmar::ShipmentDocument doc(ShipmentFixture::shipment(), true);
        CaptureReporter reporter;
        bool checkedAtFirst = true, openOnBadDate = false;
        int tabOnBadDate = -1;
        dialog_->runModal = [&, this] {
            // Read before any change: with no cover data the box starts unchecked.
            checkedAtFirst = dialog_->chkCover->isChecked();  // no cover data yet
            dialog_->show();
            dialog_->chkCover->setChecked(true);
            dialog_->edCustomer->setText(QStringLiteral("Petro Offshore"));
            dialog_->edPreparedBy->setText(QStringLiteral("A. Souza"));
            // This first issue date is refused by Ok with the YYYY-MM-DD message; the later one is
            // accepted.
            dialog_->edIssueDate->setText(QStringLiteral("2026-02-30"));
            dialog_->btAddRevision->click();
            dialog_->tbRevisions->item(0, 0)->setText(QStringLiteral("A"));
            dialog_->tbRevisions->item(0, 3)->setText(QStringLiteral("First issue"));
            dialog_->btAddRevision->click();  // left empty: dropped
            // Tab 0 is shown before Ok, so finding tab 1 afterwards shows the refusal moved to the
            // cover's tab.
            dialog_->tabs->setCurrentIndex(0);
            dialog_->btOkClick();
            openOnBadDate = dialog_->isVisible() && dialog_->result() != QDialog::Accepted;
            tabOnBadDate = dialog_->tabs->currentIndex();
            dialog_->edIssueDate->setText(QStringLiteral("2026-12-14"));
            dialog_->btOkClick();
            return dialog_->result();
        };
        QVERIFY(dialog_->Execute(doc.shipment(), settings_.imagem, settings_, nullptr, &doc));
        QVERIFY(!checkedAtFirst);
        QVERIFY(openOnBadDate);
        QCOMPARE(tabOnBadDate, 1);
        QCOMPARE(ids(reporter), std::vector<std::string>{"%1 is not a date of the form YYYY-MM-DD."});
        QVERIFY(preview_->cover);
        QVERIFY(preview_->pageCount() > 0);

        // Only the customer, the issue date, the preparer's name and one revision are set; the two
        // middle revision columns stay empty, and the empty second row is not kept.
        spoolmar::CoverPage expected;
        expected.customer = "Petro Offshore";
        expected.issueDate = "2026-12-14";
        expected.prepared.name = "A. Souza";
        expected.history = {{"A", "", "", "First issue"}};
        QCOMPARE(doc.shipment().capa, expected);
        QCOMPARE(doc.undoStack()->count(), 1);
        QCOMPARE(doc.undoStack()->undoText(), QStringLiteral("Edit Cover Page"));
        QVERIFY(doc.isModified());
        doc.undoStack()->undo();
        // Undo takes the whole cover back to empty in one step.
        QVERIFY(doc.shipment().capa.empty());
        doc.undoStack()->redo();
        QCOMPARE(doc.shipment().capa, expected);

        // Opened again the tab shows the cover, the box is checked; Ok changing nothing
        // adds no step, and a row removed is one.
        bool shown = false, checked = false;
        // Opened again, the fields are filled from the shipment's cover and the box is checked; Ok
        // with nothing changed leaves the count at 1.
        dialog_->runModal = [&, this] {
            shown = dialog_->edCustomer->text() == QStringLiteral("Petro Offshore") &&
                    dialog_->tbRevisions->rowCount() == 1;
            checked = dialog_->chkCover->isChecked();
            dialog_->btOkClick();
            return dialog_->result();
        };
        QVERIFY(dialog_->Execute(doc.shipment(), settings_.imagem, settings_, nullptr, &doc));
        QVERIFY(shown);
        QVERIFY(checked);
        QCOMPARE(doc.undoStack()->count(), 1);
        // Removing the only revision row and pressing Ok is the second step, leaving the history
        // empty.
        dialog_->runModal = [this] {
            dialog_->tbRevisions->setCurrentCell(0, 0);
            dialog_->btRemoveRevision->click();
            dialog_->btOkClick();
            return dialog_->result();
        };
        QVERIFY(dialog_->Execute(doc.shipment(), settings_.imagem, settings_, nullptr, &doc));
        QCOMPARE(doc.undoStack()->count(), 2);
        QVERIFY(doc.shipment().capa.history.empty());
    }
};

// Runs every private slot, calling init() before and cleanup() after each test function and each
// data row.
QTEST_MAIN(TestReportDialogs)
#include "tst_report_dialogs.moc"
