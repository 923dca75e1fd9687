#include "shipment_editor/report/TfrmPreview.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/shipment/Carregamento.h"
#include "desktop/SaveFaultReport.h"
#include "core/support/Reporter.h"
#include "desktop/report/ReportRendering.h"
#include "qtadapter/QtTranslation.h"

using namespace spoolmar::report;
using spoolmar::reportSaveFault;
using spoolmar::SaveResult;
using spoolmar::StagedFile;

TfrmPreview::TfrmPreview(QWidget* parent)
    : QDialog(parent), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("frmPreview"));
    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setBackgroundRole(QPalette::Dark);
    img = new QLabel;
    img->setObjectName(QStringLiteral("img"));
    img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img->setContentsMargins(15, 15, 0, 0);
    scroll->setWidget(img);

    auto button = [this](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
    };
    button(btPrevious, "btPrevious");
    button(btNext, "btNext");
    button(btPrint, "btPrint");
    button(btPdf, "btPdf");
    button(btCancel, "btCancel");
    lblPage = new QLabel(this);
    txtPage = new QLineEdit(this);
    txtPage->setObjectName(QStringLiteral("txtPage"));
    txtPage->setReadOnly(true);
    txtPage->setMaximumWidth(80);
    lblPage->setBuddy(txtPage);

    auto* bar = new QHBoxLayout;
    bar->addWidget(btPrevious);
    bar->addWidget(btNext);
    bar->addWidget(lblPage);
    bar->addWidget(txtPage);
    bar->addStretch(1);
    bar->addWidget(btPrint);
    bar->addWidget(btPdf);
    bar->addWidget(btCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addWidget(scroll, 1);

    connect(btPrevious, &QPushButton::clicked, this, [this] {
        if (pageShown_ > 0)
            ShowPage(pageShown_ - 1);
    });
    connect(btNext, &QPushButton::clicked, this, [this] {
        if (pageShown_ < pageCount_ - 1)
            ShowPage(pageShown_ + 1);
    });
    connect(btPrint, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPdf, &QPushButton::clicked, this, [this] {
        if (SaveAsPdf())
            reject();  // written; nothing left to print
    });

    choosePdfFile = [this] {
        // The file name gets its ".pdf" before anything is asked, so that the question
        // about replacing a file names the file that will be written.
        QFileDialog dialog(this, qtr("Save the report as PDF"), QString(), qtr("PDF files (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return QString();
            const QString path = pdfFileName(dialog.selectedFiles().constFirst());
            if (!QFileInfo::exists(path))
                return path;
            QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                            qtr("The file %1 already exists. Do you want to replace it?")
                                .arg(QDir::toNativeSeparators(path)),
                            QMessageBox::Yes | QMessageBox::No, this);
            box.setDefaultButton(QMessageBox::No);
            if (box.exec() == QMessageBox::Yes)
                return path;
            dialog.selectFile(path);
        }
    };
    retranslate();
}

TfrmPreview::~TfrmPreview() = default;

QString TfrmPreview::pdfFileName(const QString& chosen)
{
    if (chosen.isEmpty() || chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".pdf");
}

void TfrmPreview::retranslate()
{
    setWindowTitle(qtr("Print Preview"));
    btPrint->setText(qtr("Print"));
    btPdf->setText(qtr("Save as PDF..."));
    btCancel->setText(qtr("Cancel"));
    btPrevious->setText(qtr("Previous"));
    btNext->setText(qtr("Next"));
    lblPage->setText(qtr("Page:"));
}

bool TfrmPreview::LoadReportImage(const QString& path, const QString& extension)
{
    return imgRep.LoadReportImage(path.toStdString(), extension.toStdString());
}

void TfrmPreview::ShowReport(Carregamento& shipment, const std::vector<Container*>& tableList,
                             const std::vector<Container*>& sideViewList, int copies,
                             const spoolmar::ShipmentFigures* figures)
{
    retranslate();
    release();
    job_ = ReportJob{&shipment, tableList, sideViewList, std::max(1, copies), drawCustomerImage, figures};

    QScreen* screen = QGuiApplication::primaryScreen();
    screenPpi_ = screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
    if (screenPpi_ <= 0)
        screenPpi_ = 96;
    caps_ = printerCaps(printer_->pageLayout(), printer_->resolution());
    // Only counted here; each page is drawn when it is shown.
    pageCount_ = countPages(job_, caps_, imgRep);

    const ReportGeometry g = ReportGeometry::forSheet(caps_);
    const int pageWidth = g.pageWidth * screenPpi_ / g.ppi;
    const int pageHeight = g.pageHeight * screenPpi_ / g.ppi;
    img->setFixedSize(pageWidth + 15, pageHeight + 15);
    int width = 15 + img->width() + 25 + 2 * layout()->contentsMargins().left();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1600;
    if (width >= screenWidth)
        width = screenWidth * 2 / 3;
    const int screenHeight = screen ? screen->availableGeometry().height() : 1000;
    resize(width, std::min(pageHeight + 120, screenHeight * 9 / 10));
    ShowPage(0);
    if (!modal)
        return;
    if (exec() == QDialog::Accepted)
        PrintReport();
    release();
}

void TfrmPreview::release()
{
    kept_.clear();
    kept_.shrink_to_fit();
    img->clear();
    pageShown_ = -1;
    pageCount_ = 0;
    job_ = ReportJob{};
}

QImage TfrmPreview::pageImage(int i)
{
    if (i < 0 || i >= pageCount_)
        return {};
    for (size_t k = 0; k < kept_.size(); ++k) {
        if (kept_[k].first == i) {
            auto hit = std::move(kept_[k]);
            kept_.erase(kept_.begin() + static_cast<long>(k));
            kept_.push_back(std::move(hit));
            return kept_.back().second;
        }
    }
    QImage page = renderPage(job_, caps_, screenPpi_, imgRep, i, pageCount_);
    if (kept_.size() >= static_cast<size_t>(kKeptPages))
        kept_.erase(kept_.begin());
    kept_.emplace_back(i, page);
    return page;
}

void TfrmPreview::ShowPage(int i)
{
    const int n = pageCount_;
    if (i < 0 || i >= n) {
        img->clear();
        btPrevious->setEnabled(false);
        btNext->setEnabled(false);
        txtPage->setText(QStringLiteral("0/%1").arg(n));
        return;
    }
    pageShown_ = i;
    img->setPixmap(QPixmap::fromImage(pageImage(i)));
    btPrevious->setEnabled(i > 0);
    btNext->setEnabled(i < n - 1);
    txtPage->setText(QStringLiteral("%1/%2").arg(i + 1).arg(n));
}

bool TfrmPreview::writePdf(const QString& path)
{
    StagedFile out;
    SaveResult r = out.open(path.toStdString(), sourceFiles);
    if (r)
        r = writeReportPdf(job_, printer_->pageLayout(), printer_->resolution(), imgRep,
                           pageCount_, out);
    if (r)
        r = out.commit();
    if (!r) {
        reportSaveFault(r);
        return false;
    }
    return true;
}

bool TfrmPreview::SaveAsPdf()
{
    if (pageCount_ <= 0 || !job_.shipment)
        return false;
    const QString path = choosePdfFile ? choosePdfFile() : QString();
    return !path.isEmpty() && writePdf(path);
}

bool TfrmPreview::PrintReport()
{
    if (pageCount_ <= 0 || !job_.shipment)
        return false;
    // No printer set up (or "print to file" chosen): the report goes into a PDF file.
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const QString path = printer_->outputFileName().isEmpty() ? (choosePdfFile ? choosePdfFile() : QString())
                                                                  : printer_->outputFileName();
        return !path.isEmpty() && writePdf(path);
    }
    // The copies are laid out one after the other, so the printer prints each page
    // once; copies it was asked for are not lost.
    ReportJob job = job_;
    job.copies = std::min(100000, job.copies * std::max(1, printer_->copyCount()));
    printer_->setCopyCount(1);
    const PrinterCaps caps = printerCaps(printer_->pageLayout(), printer_->resolution());
    if (!printReport(job, *printer_, caps, imgRep, pageCount_)) {
        reportMessage("The report could not be printed.", MsgIcon::Error);
        return false;
    }
    return true;
}
