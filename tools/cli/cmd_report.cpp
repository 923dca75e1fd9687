#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/calc/ShipmentFigures.h"
#include "core/files/NumberFormat.h"
#include "core/files/SaveFaultText.h"
#include "core/files/SaveTarget.h"
#include "core/files/StagedFile.h"
#include "core/report/ReportSelection.h"
#include "core/report/ShipmentReport.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"
#include "tools/cli/ShipmentInput.h"

#ifdef SPOOLMAR_HAVE_QT
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>

#include "desktop/report/ReportImageHolder.h"
#include "desktop/report/ReportRendering.h"
#include "tools/cli/OffscreenQt.h"
#endif

namespace {

namespace fs = std::filesystem;
using spoolmar::report::ReportJob;

constexpr int kMaxCopies = 100000;
// The resolution of the PDF pages: the printer the report stands in for.
constexpr int kPdfResolution = 600;
// Preview pages are laid out at the screen's resolution.
constexpr int kScreenPpi = 96;

[[maybe_unused]] int fail(const std::string& text) { return ::fail(kExitRefused, text); }

struct Options {
    std::string file, output, table = "all", sideView = "all", image, paper = "A4", lang = "en", pngDir;
    int copies = 1;
};

#ifdef SPOOLMAR_HAVE_QT

// The image's extension from its last dot, as the print dialog takes it.
std::string extensionOf(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string imageProblem(spoolmar::report::ReportImageHolder& holder, const std::string& path)
{
    const std::string ext = extensionOf(path);
    if (ext != ".bmp" && ext != ".jpg" && ext != ".png")
        return "the image '" + path + "' must be a .bmp, .jpg or .png file";
    if (!holder.LoadReportImage(path, ext))
        return "cannot read the image '" + path + "'";
    const QImage& img = holder.logoPrev.image;
    const double ratio = double(img.width()) / img.height();
    if (ratio > 1.1 || ratio < 0.9)
        return "the image '" + path + "' is out of the recommended proportion (width / height from 0.9 to 1.1)";
    return {};
}

// Writes the page images as page-001.png ... into dir as they are drawn: each staged
// beside its name and put in place only once everything else has been written. A
// folder made for them is removed again when they are not written.
class PngPages {
public:
    ~PngPages() { discard(); }

    spoolmar::SaveResult open(const std::string& dir, const std::vector<std::string>& inputs)
    {
        dir_ = dir;
        inputs_ = inputs;
        // The folders this run makes, outermost first.
        for (fs::path p = fs::absolute(dir); !p.empty() && !fs::exists(fs::symlink_status(p)); p = p.parent_path()) {
            made_.insert(made_.begin(), p);
            if (p == p.parent_path())
                break;
        }
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec))
            return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, dir, std::strerror(ENOTDIR));
        return {};
    }

    spoolmar::SaveResult write(int index, const QImage& page)
    {
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.png", index + 1);
        const std::string file = (fs::path(dir_) / name).string();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!page.save(&buffer, "PNG"))
            return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, file);
        staged_.push_back(std::make_unique<spoolmar::StagedFile>());
        spoolmar::SaveResult r = staged_.back()->open(file, inputs_);
        if (r)
            r = staged_.back()->write(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
        return r;
    }

    spoolmar::SaveResult commit()
    {
        const size_t count = staged_.size();
        for (auto& page : staged_)
            if (spoolmar::SaveResult r = page->commit(); !r)
                return r;
        staged_.clear();
        made_.clear();
        removeStalePages(count);
        return {};
    }

    void discard()
    {
        staged_.clear();
        std::error_code ec;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            fs::remove(*it, ec);  // only while empty
        made_.clear();
    }

private:
    // Pages of an earlier, longer report in the same folder would read as part of this one.
    // Only plain files are taken away: a link or pipe named so is not this program's.
    void removeStalePages(size_t count)
    {
        for (size_t n = count + 1;; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "page-%03zu.png", n);
            std::error_code ec;
            const fs::path page = fs::path(dir_) / name;
            if (!fs::is_regular_file(fs::symlink_status(page, ec)) || !fs::remove(page, ec))
                break;
        }
    }

    std::vector<std::unique_ptr<spoolmar::StagedFile>> staged_;
    std::vector<fs::path> made_;
    std::vector<std::string> inputs_;
    std::string dir_;
};

#endif

}  // namespace

// The shipment report as a PDF (and its preview pages as PNG files), as the
// shipment editor prints it.
int cmdReport(const Options& o)
{
    // The report never replaces a file it is made from, nor a pipe, device or folder.
    const std::vector<std::string> inputs = {o.file, o.image};
    spoolmar::SaveTarget target;
    if (const spoolmar::SaveResult r = spoolmar::SaveTarget::resolve(o.output, inputs, target); !r)
        return fail(spoolmar::saveFaultText(r));
#ifndef SPOOLMAR_HAVE_QT
    (void)o;
    return ::fail(kExitUsage, "this build has no drawing support");
#else
    setLanguage(o.lang);
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    const spoolmar::ShipmentFigures figures = spoolmar::shipmentFigures(shipment);

    ReportJob job;
    job.shipment = &shipment;
    job.figures = &figures;
    job.copies = o.copies;
    std::string unknown;
    if (!spoolmar::report::selectContainers(shipment.navio, o.table, job.tableList, unknown) ||
        !spoolmar::report::selectContainers(shipment.navio, o.sideView, job.sideViewList, unknown))
        return fail("the ship '" + shipment.navio.nome + "' has no container named '" + unknown + "'");
    if (job.tableList.empty() && job.sideViewList.empty())
        return fail("no container chosen: --table and --side-view are both empty");

    const auto app = startOffscreenQt();

    spoolmar::report::ReportImageHolder images;
    if (!o.image.empty()) {
        const std::string problem = imageProblem(images, o.image);
        if (!problem.empty())
            return fail(problem);
        job.drawImage = true;
    }

    // A PDF page has no unprintable border: the whole sheet is the printable area.
    const QPageLayout layout(QPageSize(o.paper == "A4" ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    const auto caps = spoolmar::report::printerCaps(layout, kPdfResolution);
    // The pages are counted first, for the footers; then drawn and written one at a
    // time, so that a report of any length holds one page in memory.
    const int pageCount = spoolmar::report::countPages(job, caps, images);
    PngPages png;
    if (!o.pngDir.empty()) {
        spoolmar::SaveResult r = png.open(o.pngDir, inputs);
        if (r && !spoolmar::report::renderPages(job, caps, kScreenPpi, images, pageCount,
                                                [&](int index, const QImage& page) {
                                                    r = png.write(index, page);
                                                    return bool(r);
                                                }) &&
            r)
            r = spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, o.pngDir);
        if (!r)
            return fail(spoolmar::saveFaultText(r));
    }
    // Written as the pages are made (a report of many copies never sits in memory whole),
    // into a staged file that takes the output's place only when complete.
    spoolmar::StagedFile pdf;
    spoolmar::SaveResult r = pdf.open(o.output, inputs);
    if (r)
        r = spoolmar::report::writeReportPdf(job, layout, kPdfResolution, images, pageCount, pdf);
    if (r)
        r = pdf.commit();
    if (r)
        r = png.commit();
    if (!r)
        return fail(spoolmar::saveFaultText(r));
    std::printf("%s: %d page(s), %d cop%s\n", o.output.c_str(), pageCount, o.copies, o.copies == 1 ? "y" : "ies");
    return 0;
#endif
}

Command addReport(CLI::App& cli)
{
    auto o = std::make_shared<Options>();
    CLI::App* c = cli.add_subcommand("report", "the shipment report as PDF (and PNG pages), as printed");
    setUsage(c, "FILE.vdf -o OUT.pdf [--table all|none|NAME,...]\n"
                "         [--side-view all|none|NAME,...] [--copies N] [--image FILE]\n"
                "         [--paper A4|Letter] [--lang en|pt_BR] [--png DIR]");
    c->add_option("FILE.vdf", o->file, "the shipment file")->required();
    c->add_option("-o,--output", o->output, "the PDF file to write (replaced only once complete)")
        ->type_name("OUT.pdf")->required();
    c->add_option("--table", o->table, "containers whose table is printed: all (default), none, or names separated by commas")
        ->type_name("LIST");
    c->add_option("--side-view", o->sideView, "containers drawn in side view: all (default), none, or names separated by commas")
        ->type_name("LIST");
    c->add_option("--copies", o->copies, "number of copies (default 1)")
        ->type_name("N")->check(wholeNumber(1, kMaxCopies));
    c->add_option("--image", o->image, "a header picture (.bmp, .jpg or .png, about square)")->type_name("FILE");
    c->add_option("--paper", o->paper, "paper size (default A4)")->type_name("A4|Letter")->check(oneOf({"A4", "Letter"}));
    c->add_option("--lang", o->lang, "language of the report (default en)")->type_name("en|pt_BR")->check(oneOf({"en", "pt_BR"}));
    c->add_option("--png", o->pngDir, "also write the preview pages as page-001.png ... into this folder")
        ->type_name("DIR");
    return {c, [o] { return cmdReport(*o); }};
}
