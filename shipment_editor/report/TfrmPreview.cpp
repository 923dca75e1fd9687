#include "shipment_editor/report/TfrmPreview.h"

#include <QFileDialog>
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
#include "core/files/SaveFaultText.h"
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
        if (pageShown_ < static_cast<int>(pages_.size()) - 1)
            ShowPage(pageShown_ + 1);
    });
    connect(btPrint, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPdf, &QPushButton::clicked, this, [this] {
        if (SaveAsPdf())
            reject();  // written; nothing left to print
    });

    choosePdfFile = [this] {
        QString path = QFileDialog::getSaveFileName(this, qtr("Save the report as PDF"), QString(),
                                                    qtr("PDF files (*.pdf)"));
        if (!path.isEmpty() && !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        return path;
    };
    retranslate();
}

TfrmPreview::~TfrmPreview() = default;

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
                             const std::vector<Container*>& sideViewList, int copies)
{
    retranslate();
    job_ = ReportJob{&shipment, tableList, sideViewList, std::max(1, copies), drawCustomerImage};
    pages_.clear();
    pageShown_ = -1;

    QScreen* screen = QGuiApplication::primaryScreen();
    const int screenPpi = screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
    const PrinterCaps caps = printerCaps(printer_->pageLayout(), printer_->resolution());
    pages_ = renderPreview(job_, caps, screenPpi, imgRep);

    const ReportGeometry g = ReportGeometry::forPreview(caps, screenPpi);
    img->setFixedSize(g.pageWidth + 15, g.pageHeight + 15);
    int width = 15 + img->width() + 25 + 2 * layout()->contentsMargins().left();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1600;
    if (width >= screenWidth)
        width = screenWidth * 2 / 3;
    const int screenHeight = screen ? screen->availableGeometry().height() : 1000;
    resize(width, std::min(g.pageHeight + 120, screenHeight * 9 / 10));
    ShowPage(0);
    if (!modal)
        return;
    if (exec() == QDialog::Accepted)
        PrintReport();
    job_.tableList.clear();
    job_.sideViewList.clear();
}

void TfrmPreview::ShowPage(int i)
{
    const int n = static_cast<int>(pages_.size());
    if (i < 0 || i >= n) {
        img->clear();
        btPrevious->setEnabled(false);
        btNext->setEnabled(false);
        txtPage->setText(QStringLiteral("0/%1").arg(n));
        return;
    }
    pageShown_ = i;
    img->setPixmap(QPixmap::fromImage(pages_[static_cast<size_t>(i)]));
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
                           static_cast<int>(pages_.size()), out);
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
    if (pages_.empty())
        return false;
    const QString path = choosePdfFile ? choosePdfFile() : QString();
    return !path.isEmpty() && writePdf(path);
}

bool TfrmPreview::PrintReport()
{
    if (pages_.empty())
        return false;
    // No printer set up (or "print to file" chosen): the report goes into a PDF file.
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const QString path = printer_->outputFileName().isEmpty() ? (choosePdfFile ? choosePdfFile() : QString())
                                                                  : printer_->outputFileName();
        return !path.isEmpty() && writePdf(path);
    }
    printer_->setCopyCount(1);  // the copies are laid out one after the other
    const PrinterCaps caps = printerCaps(printer_->pageLayout(), printer_->resolution());
    if (!printReport(job_, *printer_, caps, imgRep, static_cast<int>(pages_.size()))) {
        reportMessage("The report could not be printed.", MsgIcon::Error);
        return false;
    }
    return true;
}
