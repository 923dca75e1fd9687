/*
 * Runs the report preview dialog. ShowReport resets any earlier report, builds job_ from the
 * public flags, counts the pages for the printer's sheet and shows page 0. pageImage draws each
 * page only when asked, at the screen's ppi times the zoom, and keeps the last few images. The
 * buttons, the page field, the page keys and Ctrl with the wheel all end in ShowPage or setZoom.
 * Printing and saving as PDF reuse the job_, caps_ and layout_ of the last ShowReport, so they do
 * nothing until it has run, and nothing again after release.
 */
#include "shipment_editor/report/TfrmPreview.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/shipment/Carregamento.h"
#include "desktop/SaveFaultReport.h"
#include "core/support/Reporter.h"
#include "desktop/report/ReportRendering.h"
#include "qtadapter/QtTranslation.h"

using namespace spoolmar::report;
using spoolmar::reportSaveFault;
using spoolmar::SaveResult;
using spoolmar::StagedFile;

// The printer is created at high resolution; its resolution later sizes both the page layout and a
// PDF's output.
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
    txtPage->setMaximumWidth(100);
    lblPage->setBuddy(txtPage);
    lblCopies = new QLabel(this);
    lblCopies->setObjectName(QStringLiteral("lblCopies"));
    auto tool = [this](QToolButton*& b, const char* name) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Without focus, clicking a zoom button leaves the keyboard focus where it was, so the
        // page keys keep working.
        b->setFocusPolicy(Qt::NoFocus);
    };
    tool(btZoomOut, "btZoomOut");
    tool(btZoomIn, "btZoomIn");
    tool(btFitPage, "btFitPage");
    tool(btFitWidth, "btFitWidth");

    auto* bar = new QHBoxLayout;
    bar->addWidget(btPrevious);
    bar->addWidget(btNext);
    bar->addWidget(lblPage);
    bar->addWidget(txtPage);
    bar->addWidget(lblCopies);
    bar->addSpacing(12);
    bar->addWidget(btZoomOut);
    bar->addWidget(btZoomIn);
    bar->addWidget(btFitPage);
    bar->addWidget(btFitWidth);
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
    connect(txtPage, &QLineEdit::returnPressed, this, &TfrmPreview::goToTypedPage);
    connect(btZoomIn, &QToolButton::clicked, this, &TfrmPreview::zoomIn);
    connect(btZoomOut, &QToolButton::clicked, this, &TfrmPreview::zoomOut);
    connect(btFitPage, &QToolButton::clicked, this, &TfrmPreview::fitPage);
    connect(btFitWidth, &QToolButton::clicked, this, &TfrmPreview::fitWidth);
    // The page keys and Ctrl with the wheel work wherever the focus is in the window.
    scroll->installEventFilter(this);
    // The viewport needs its own filter: the scroll area's wheel events arrive at its viewport.
    scroll->viewport()->installEventFilter(this);
    // Print only closes the dialog as accepted; ShowReport does the printing once exec returns.
    connect(btPrint, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Once the PDF is written the dialog closes as rejected, so ShowReport does not print as well;
    // on Cancel or failure the preview stays open.
    connect(btPdf, &QPushButton::clicked, this, [this] {
        if (SaveAsPdf())
            reject();  // written; nothing left to print
    });

    choosePdfFile = [this] {
        // The file name gets its ".pdf" before anything is asked, so that the question
        // about replacing a file names the file that will be written.
        QFileDialog dialog(this, qtr("Save the report as PDF"), QString(), qtr("PDF files (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QString suggested = suggestedPdfPath();
        if (!suggested.isEmpty()) {
            dialog.setDirectory(QFileInfo(suggested).absolutePath());
            dialog.selectFile(QFileInfo(suggested).fileName());
        }
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // Asks again until a name is accepted or the dialog is cancelled; after a No the dialog
        // reopens with that path already selected.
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
    // "Report.PDF" and "a.pdf" stay as they are, "a.txt" becomes "a.txt.pdf", and an empty name
    // stays empty so that a Cancel still reads as a Cancel.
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
    txtPage->setToolTip(qtr("Type a page number and press Enter"));
    btZoomOut->setText(QStringLiteral("\u2212"));
    btZoomOut->setToolTip(qtr("Zoom Out") + QStringLiteral(" (Ctrl+-)"));
    btZoomIn->setText(QStringLiteral("+"));
    btZoomIn->setToolTip(qtr("Zoom In") + QStringLiteral(" (Ctrl++)"));
    btFitPage->setText(qtr("Fit Page"));
    btFitWidth->setText(qtr("Fit Width"));
    // The label appears only when more than one copy is laid out.
    lblCopies->setText(job_.copies > 1 ? qtr("Copies: %1").arg(job_.copies) : QString());
}

QString TfrmPreview::suggestedPdfPath() const
{
    // Without a shipment file the save dialog opens with no suggestion.
    if (sourceFiles.empty() || sourceFiles.front().empty())
        return {};
    const QFileInfo shipment(QString::fromStdString(sourceFiles.front()));
    // completeBaseName drops only the last suffix: "/data/a.b.shp" gives "/data/a.b.pdf".
    return shipment.absoluteDir().filePath(shipment.completeBaseName() + QStringLiteral(".pdf"));
}

void TfrmPreview::setZoom(double factor)
{
    // NaN or infinity is ignored; any other value is brought into the 0.25 to 4.0 range.
    if (!std::isfinite(factor))
        return;
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    // An unchanged zoom draws nothing again; before the first page is shown the zoom is only
    // stored.
    if (std::abs(factor - zoom_) < 1e-6)
        return;
    zoom_ = factor;
    if (pageShown_ >= 0)
        ShowPage(pageShown_);
}

// Each step is a factor of 1.25: three steps in from 1.0 give about 1.95, and the clamp stops at
// 4.0.
void TfrmPreview::zoomIn() { setZoom(zoom_ * 1.25); }

void TfrmPreview::zoomOut() { setZoom(zoom_ / 1.25); }

void TfrmPreview::fitPage()
{
    const ReportGeometry g = ReportGeometry::forSheet(caps_);
    if (g.pageWidth <= 0 || g.pageHeight <= 0)
        return;
    // 30 pixels are taken off each way, leaving room for the label's margins.
    const QSize view = scroll->viewport()->size() - QSize(30, 30);
    // The page's size in screen pixels at zoom 1: a page 4960 px wide at 600 ppi on a 96 ppi
    // screen is 793.6 px, so a viewport 800 px wide gives (800 - 30) / 793.6, about 0.97.
    const double w = double(g.pageWidth) * screenPpi_ / g.ppi, h = double(g.pageHeight) * screenPpi_ / g.ppi;
    setZoom(std::min(view.width() / w, view.height() / h));
}

void TfrmPreview::fitWidth()
{
    const ReportGeometry g = ReportGeometry::forSheet(caps_);
    if (g.pageWidth <= 0)
        return;
    // The vertical scroll bar's width is subtracted even when no bar is shown, so the zoomed page
    // still fits once the bar appears.
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    const double w = double(g.pageWidth) * screenPpi_ / g.ppi;
    setZoom((scroll->viewport()->width() - 30 - bar) / w);
}

void TfrmPreview::goToTypedPage()
{
    const QString typed = txtPage->text().trimmed();
    // Only the part before a slash counts: "12/40" gives 12.
    const QString first = typed.section(QLatin1Char('/'), 0, 0).trimmed();
    bool ok = false;
    const long long n = first.toLongLong(&ok);
    if (ok && pageCount_ > 0)
        ShowPage(static_cast<int>(std::clamp<long long>(n, 1, pageCount_) - 1));
    else
        ShowPage(pageShown_);
}

bool TfrmPreview::pageKey(int key)
{
    // With no report laid out, every key goes on to the normal handling.
    if (pageCount_ <= 0)
        return false;
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        if (pageShown_ < pageCount_ - 1)
            ShowPage(pageShown_ + 1);
        // The key counts as handled even on the last page, so the scroll area does not act on it
        // as well.
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        if (pageShown_ > 0)
            ShowPage(pageShown_ - 1);
        return true;
    case Qt::Key_Home:
        ShowPage(0);
        return true;
    case Qt::Key_End:
        ShowPage(pageCount_ - 1);
        return true;
    default:
        return false;
    }
}

void TfrmPreview::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)) {
        zoomIn();
        return;
    }
    if (ctrl && event->key() == Qt::Key_Minus) {
        zoomOut();
        return;
    }
    // In the page field the arrows and Home/End edit the text.
    const bool editing = txtPage->hasFocus() && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                                                  event->key() == Qt::Key_Home || event->key() == Qt::Key_End);
    // Ctrl combinations, and the arrows or Home/End while editing the page field, fall through to
    // QDialog.
    if (!ctrl && !editing && pageKey(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Only the sign matters: each wheel event is one zoom step, whatever its size.
            const int steps = wheel->angleDelta().y();
            if (steps > 0)
                zoomIn();
            else if (steps < 0)
                zoomOut();
            // Ctrl with the wheel is consumed, so the scroll area does not also scroll.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Page keys are consumed before the scroll area can use them to scroll.
        if (!(key->modifiers() & Qt::ControlModifier) && pageKey(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmPreview::LoadReportImage(const QString& path, const QString& extension)
{
    return imgRep.LoadReportImage(path.toStdString(), extension.toStdString());
}

void TfrmPreview::ShowReport(Carregamento& shipment, const std::vector<Container*>& tableList,
                             const std::vector<Container*>& sideViewList, int copies,
                             const spoolmar::ShipmentFigures* figures)
{
    // Images of an earlier report are dropped first. The flags are copied now, so changing
    // summary, cover or author later does not touch this report.
    release();
    job_ = ReportJob{};
    job_.shipment = &shipment;
    job_.tableList = tableList;
    job_.sideViewList = sideViewList;
    job_.copies = std::max(1, copies);
    job_.drawImage = drawCustomerImage;
    job_.summary = summary;
    job_.cover = cover;
    job_.legend = true;
    job_.figures = figures;
    job_.author = author;
    // Run after copies is set, so the copies label shows the new count.
    retranslate();

    QScreen* screen = QGuiApplication::primaryScreen();
    // 96 ppi is used when there is no screen or it reports zero or less.
    screenPpi_ = screen ? static_cast<int>(screen->logicalDotsPerInchX()) : 96;
    if (screenPpi_ <= 0)
        screenPpi_ = 96;
    layout_ = reportLayout(printer_->pageLayout(), printer_->outputFormat() == QPrinter::PdfFormat);
    caps_ = printerCaps(layout_, printer_->resolution());
    // Only counted here; each page is drawn when it is shown.
    pageCount_ = countPages(job_, caps_, imgRep);

    const ReportGeometry g = ReportGeometry::forSheet(caps_);
    // Integer arithmetic: 4960 * 96 / 600 gives 793 px.
    const int pageWidth = g.pageWidth * screenPpi_ / g.ppi;
    const int pageHeight = g.pageHeight * screenPpi_ / g.ppi;
    zoom_ = 1.0;
    img->setFixedSize(pageWidth + 15, pageHeight + 15);
    int width = 15 + img->width() + 25 + 2 * layout()->contentsMargins().left();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1600;
    // A window as wide as the screen or wider is cut to two thirds of the screen's width.
    if (width >= screenWidth)
        width = screenWidth * 2 / 3;
    const int screenHeight = screen ? screen->availableGeometry().height() : 1000;
    // The height is the page plus 120 px, at most nine tenths of the screen's height.
    resize(width, std::min(pageHeight + 120, screenHeight * 9 / 10));
    ShowPage(0);
    // A non-modal caller keeps the report, so it can step through pages or print without the loop.
    if (!modal)
        return;
    if (exec() == QDialog::Accepted)
        PrintReport();
    // Runs whether the report was printed or not, so the page images do not outlive the dialog.
    release();
}

void TfrmPreview::release()
{
    kept_.clear();
    // shrink_to_fit also gives the vector's memory back, not just its elements.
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
    // The cache key is the effective ppi: 96 at zoom 1.25 gives 120. It is at least 1.
    const int ppi = std::max(1, static_cast<int>(std::lround(screenPpi_ * zoom_)));
    for (size_t k = 0; k < kept_.size(); ++k) {
        // A hit is moved to the back, so the front is always the page used longest ago.
        if (kept_[k].index == i && kept_[k].ppi == ppi) {
            auto hit = std::move(kept_[k]);
            kept_.erase(kept_.begin() + static_cast<long>(k));
            kept_.push_back(std::move(hit));
            return kept_.back().image;
        }
    }
    QImage page = renderPage(job_, caps_, ppi, imgRep, i, pageCount_);
    // Once kKeptPages (3) images are kept, the oldest is dropped before the new one is added.
    if (kept_.size() >= static_cast<size_t>(kKeptPages))
        kept_.erase(kept_.begin());
    kept_.push_back({i, ppi, page});
    return page;
}

void TfrmPreview::ShowPage(int i)
{
    const int n = pageCount_;
    // Out of range, for example in an empty report, the view is cleared, both buttons are disabled
    // and the field reads "0/0".
    if (i < 0 || i >= n) {
        img->clear();
        btPrevious->setEnabled(false);
        btNext->setEnabled(false);
        txtPage->setText(QStringLiteral("0/%1").arg(n));
        return;
    }
    pageShown_ = i;
    const QImage page = pageImage(i);
    // The 15 px added match the label's left and top margins set in the constructor.
    img->setFixedSize(page.width() + 15, page.height() + 15);
    img->setPixmap(QPixmap::fromImage(page));
    btPrevious->setEnabled(i > 0);
    btNext->setEnabled(i < n - 1);
    txtPage->setText(QStringLiteral("%1/%2").arg(i + 1).arg(n));
}

bool TfrmPreview::writePdf(const QString& path)
{
    StagedFile out;
    // Each step runs only when the one before it succeeded; the first failing result is the one
    // reported. The source files are passed along so the PDF is never written over one of them.
    SaveResult r = out.open(path.toStdString(), sourceFiles);
    if (r)
        r = writeReportPdf(job_, layout_, printer_->resolution(), imgRep, pageCount_, out);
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
    // A cancelled choice returns false with no message.
    return !path.isEmpty() && writePdf(path);
}

bool TfrmPreview::PrintReport()
{
    if (pageCount_ <= 0 || !job_.shipment)
        return false;
    // No printer set up (or "print to file" chosen): the report goes into a PDF file.
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        // A file name already set on the printer is used; only without one is the user asked.
        const QString path = printer_->outputFileName().isEmpty() ? (choosePdfFile ? choosePdfFile() : QString())
                                                                  : printer_->outputFileName();
        return !path.isEmpty() && writePdf(path);
    }
    // The copies are laid out one after the other, so the printer prints each page
    // once; copies it was asked for are not lost.
    ReportJob job = job_;
    // Preview copies times printer copies: 2 times 3 is 6 laid out, at most 100000. The printer's
    // count is then set to 1 so it does not multiply the copies again.
    job.copies = std::min(100000, job.copies * std::max(1, printer_->copyCount()));
    printer_->setCopyCount(1);
    // Drawn at the printer's own printable area, laid out as the preview was.
    const PrinterCaps device = printerCaps(printer_->pageLayout(), printer_->resolution());
    if (!printReport(job, *printer_, device, caps_, imgRep, pageCount_)) {
        reportMessage("The report could not be printed.", MsgIcon::Error);
        return false;
    }
    return true;
}
