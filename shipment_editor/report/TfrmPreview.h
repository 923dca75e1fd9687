#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <QImage>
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
    // Page i (from 0) as an image at the screen's resolution: drawn when first asked
    // for; the last few are kept, whatever the report's length.
    QImage pageImage(int i);
    // How many page images are kept now (none once the preview has closed).
    int keptPages() const { return static_cast<int>(kept_.size()); }
    static constexpr int kKeptPages = 3;

    // The printer the report goes to; the print dialog's Setup configures it.
    QPrinter& printer() { return *printer_; }
    bool drawCustomerImage = false;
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

private:
    spoolmar::report::ReportJob job_;
    spoolmar::report::PrinterCaps caps_;
    int screenPpi_ = 96;
    int pageCount_ = 0;
    int pageShown_ = -1;
    std::vector<std::pair<int, QImage>> kept_;  // most recently shown last
    std::unique_ptr<QPrinter> printer_;
    bool writePdf(const QString& path);
    // Forgets the report: nothing of it is kept once the preview has closed.
    void release();
};
