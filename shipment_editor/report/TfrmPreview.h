#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <utility>

#include "core/report/ShipmentReport.h"
#include "desktop/report/ReportImageHolder.h"

class Carregamento;
class Container;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QToolButton;

// The report's preview: the pages laid out as images at the screen's resolution,
// stepped through with Previous and Next; Print runs the layout again on the
// printer (or into a PDF file), once per copy, in one document.
class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreview(QWidget* parent = nullptr);
    ~TfrmPreview() override;

    void retranslate();

    // Lays the report out, shows it on its first page and prints it if the user
    // presses Print. The caller has set drawCustomerImage.
    void ShowReport(Carregamento& shipment, const std::vector<Container*>& tableList,
                    const std::vector<Container*>& sideViewList, int copies,
                    const spoolmar::ShipmentFigures* figures = nullptr);
    // The customer's image for the page header; false when nothing was loaded.
    bool LoadReportImage(const QString& path, const QString& extension);

    // The number of pages of the last report and the page shown (-1 before the first).
    int pageCount() const { return pageCount_; }
    int pageShown() const { return pageShown_; }
    void ShowPage(int i);
    // Page i (from 0) as an image at the screen's resolution times the zoom: drawn when
    // first asked for; the last few are kept, whatever the report's length.
    QImage pageImage(int i);

    // The page shown is drawn at the screen's size times the zoom.
    double zoom() const { return zoom_; }
    void setZoom(double factor);
    void zoomIn();
    void zoomOut();
    // The whole page, or its width, in the view.
    void fitPage();
    void fitWidth();
    static constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;
    // The page typed into the page field ("12" or "12/40"); a number beyond the report
    // goes to its first or last page, anything else shows the page as it was.
    void goToTypedPage();

    // The sheet the report is laid out for (the printer's paper, its printable area).
    QPageLayout pageLayout() const { return layout_; }
    // Where Save as PDF proposes to write: beside the shipment file, named after it.
    QString suggestedPdfPath() const;
    // How many page images are kept now (none once the preview has closed).
    int keptPages() const { return static_cast<int>(kept_.size()); }
    static constexpr int kKeptPages = 3;

    // The printer the report goes to; the print dialog's Setup configures it.
    QPrinter& printer() { return *printer_; }
    bool drawCustomerImage = false;
    // The report begins with the summary of the whole shipment.
    bool summary = false;
    // Who issues the report (the logged-in user's full name), for a PDF's metadata.
    std::string author;
    // The report begins with the shipment's cover page.
    bool cover = false;
    spoolmar::report::ReportImageHolder imgRep;

    // The file a PDF is written to for the name chosen: ".pdf" added when missing.
    static QString pdfFileName(const QString& chosen);
    // Asks for the PDF file to write, empty on Cancel; tests replace it.
    std::function<QString()> choosePdfFile;
    // The files the report is made from (the shipment, the customer's image): its PDF
    // never overwrites one of them.
    std::vector<std::string> sourceFiles;
    // Whether ShowReport waits for the user; tests lay out without the modal loop.
    bool modal = true;

    // Prints the report laid out last: on the printer, or into a PDF file when the
    // printer is a PDF printer. False when nothing was written.
    bool PrintReport();
    // Writes the report laid out last into a PDF file chosen by the user.
    bool SaveAsPdf();

    QScrollArea* scroll = nullptr;
    QLabel* img = nullptr;
    QPushButton* btPrint = nullptr;
    QPushButton* btPdf = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btPrevious = nullptr;
    QPushButton* btNext = nullptr;
    QLabel* lblPage = nullptr;
    QLineEdit* txtPage = nullptr;
    QLabel* lblCopies = nullptr;
    QToolButton* btZoomOut = nullptr;
    QToolButton* btZoomIn = nullptr;
    QToolButton* btFitPage = nullptr;
    QToolButton* btFitWidth = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    spoolmar::report::ReportJob job_;
    spoolmar::report::PrinterCaps caps_;
    int screenPpi_ = 96;
    double zoom_ = 1.0;
    QPageLayout layout_;
    // Handles the keys that step through the pages; false for the others.
    bool pageKey(int key);
    int pageCount_ = 0;
    int pageShown_ = -1;
    struct KeptPage {
        int index;
        int ppi;
        QImage image;
    };
    std::vector<KeptPage> kept_;  // most recently shown last
    std::unique_ptr<QPrinter> printer_;
    bool writePdf(const QString& path);
    // Forgets the report: nothing of it is kept once the preview has closed.
    void release();
};
