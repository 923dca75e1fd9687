#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/validity/Validity.h"
#include "tools/cli/InvalidFigures.h"
#include "core/calc/ShipmentFigures.h"
#include "core/support/NumberFormat.h"
#include "core/io/RegularFile.h"
#include "core/io/SaveFaultText.h"
#include "core/io/SaveTarget.h"
#include "core/io/StagedFile.h"
#include "core/report/ReportSelection.h"
#include "core/report/ShipmentReport.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"
#include "tools/cli/ShipmentInput.h"
#include "tools/cli/StandardStreams.h"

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

// The report is written in the language --lang asks for; what the command says to the
// user, before, between and after, stays in the user's own.
class ReportLanguage {
public:
    explicit ReportLanguage(const std::string& language) : before_(currentLanguage()) { setLanguage(language); }
    ~ReportLanguage() { setLanguage(before_); }
    ReportLanguage(const ReportLanguage&) = delete;
    ReportLanguage& operator=(const ReportLanguage&) = delete;

private:
    std::string before_;
};

// The name of the operating-system user running this, as the account gives it (the first
// part of its comment field), else the login; empty when neither is known.
[[maybe_unused]] std::string userFullName()
{
    const passwd* pw = ::getpwuid(::geteuid());
    if (!pw)
        return {};
    std::string name = pw->pw_gecos ? pw->pw_gecos : "";
    name = name.substr(0, name.find(','));
    return name.empty() && pw->pw_name ? pw->pw_name : name;
}

struct Options {
    std::string file, output, table = "all", sideView = "all", image, paper = "A4", lang = "en", pngDir, orientation = "portrait";
    std::optional<std::string> author;
    int copies = 1;
    bool summary = false;
    int cover = -1;  // -1: a cover when the shipment has cover data; 0 none; 1 always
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
        return say(N_("the image '%1' must be a .bmp, .jpg or .png file"), {path});
    std::string bytes;
    if (!readRegularFile(path, bytes, size_t(256) << 20))
        return say(N_("cannot read the image '%1'"), {path});
    const auto picture = spoolmar::report::ReportImageHolder::decodePicture(QByteArray::fromStdString(bytes));
    if (picture.fault == spoolmar::report::PictureFault::notAPicture)
        return say(N_("the image '%1' is not a BMP, JPEG or PNG picture"), {path});
    if (picture.fault == spoolmar::report::PictureFault::tooLarge)
        return say(N_("the image '%1' is too large (%2 x %3 pixels; at most %4 on a side)"),
                   {path, std::to_string(picture.size.width()), std::to_string(picture.size.height()),
                    std::to_string(spoolmar::report::ReportImageHolder::kMaxPictureSide)});
    if (!holder.LoadReportImage(path, ext))
        return say(N_("cannot read the image '%1'"), {path});
    const QImage& img = holder.logoPrev.image;
    const double ratio = double(img.width()) / img.height();
    if (ratio > 1.1 || ratio < 0.9)
        return say(N_("the image '%1' is out of the recommended proportion (width / height from 0.9 to 1.1)"), {path});
    return {};
}

std::string pageName(const std::string& dir, int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "page-%03d.png", index + 1);
    return (fs::path(dir) / name).string();
}

// The page of this run that would land on the report itself, if one does.
std::string pageOnReport(const std::string& dir, int pageCount, const std::string& output)
{
    spoolmar::SaveTarget report;
    if (!spoolmar::SaveTarget::resolve(output, {}, report))
        return {};
    std::error_code ec;
    const fs::path reportName = fs::weakly_canonical(report.file(), ec);
    for (int index = 0; index < pageCount; ++index) {
        const std::string page = pageName(dir, index);
        spoolmar::SaveTarget target;
        if (!spoolmar::SaveTarget::resolve(page, {}, target))
            continue;
        const bool same = report.exists() && target.exists()
                              ? report.status().st_dev == target.status().st_dev &&
                                    report.status().st_ino == target.status().st_ino
                              : fs::weakly_canonical(target.file(), ec) == reportName;
        if (same)
            return page;
    }
    return {};
}

// Writes the page images as page-001.png ... into dir as they are drawn: each staged
// beside its name and put in place only once everything else has been written. A
// folder made for them is removed again when they are not written.
class PngPages {
public:
    ~PngPages() { discard(); }

    // Checks every page name before anything is written: a page never replaces one of
    // the files the report is made from.
    spoolmar::SaveResult open(const std::string& dir, int pageCount, const std::vector<std::string>& inputs)
    {
        dir_ = dir;
        inputs_ = inputs;
        for (int index = 0; index < pageCount; ++index) {
            spoolmar::SaveTarget page;
            if (spoolmar::SaveResult r = spoolmar::SaveTarget::resolve(pageName(dir_, index), inputs, page); !r)
                return r;
        }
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
        const std::string file = pageName(dir_, index);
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
        // Pages of an earlier, longer report are not this run's to remove: they are
        // named, so that nobody takes them for part of this one.
        const std::string stale = pageName(dir_, static_cast<int>(count));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(stale, ec)))
            std::fprintf(stderr, "%s\n",
                         say(N_("spoolmar-cli report: %1 and the pages after it are not of this report; left as they "
                                "were"),
                             {stale})
                             .c_str());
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
    OutputTarget output(o.output);
    spoolmar::SaveTarget target;
    if (const spoolmar::SaveResult r = spoolmar::SaveTarget::resolve(output.path(), inputs, target); !r)
        return fail(spoolmar::saveFaultText(r));
#ifndef SPOOLMAR_HAVE_QT
    (void)o;
    return ::fail(kExitUsage, say(N_("this build has no drawing support")));
#else
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    // No page is printed from values calc refuses: a report is read as figures.
    if (refuseInvalid("report", o.file, spoolmar::validate(shipment)))
        return kExitRefused;
    const spoolmar::ShipmentFigures figures = spoolmar::shipmentFigures(shipment);

    // A program run away from its catalogues would write English without a word.
    if (!hasCatalogue(o.lang))
        warn(say(N_("the Portuguese messages are not installed beside this program: the report is written in English")));

    ReportJob job;
    job.shipment = &shipment;
    job.figures = &figures;
    job.copies = o.copies;
    job.summary = o.summary;
    job.author = o.author ? *o.author : userFullName();
    job.cover = o.cover < 0 ? !shipment.capa.empty() : o.cover == 1;
    job.legend = true;
    std::string unknown;
    if (!spoolmar::report::selectContainers(shipment.navio, o.table, job.tableList, unknown) ||
        !spoolmar::report::selectContainers(shipment.navio, o.sideView, job.sideViewList, unknown))
        return fail(say(N_("the ship '%1' has no container named '%2'"), {shipment.navio.nome, unknown}));
    if (job.tableList.empty() && job.sideViewList.empty() && !job.summary && !job.cover)
        return fail(say(N_("no container chosen: --table and --side-view are both empty")));

    const auto app = startOffscreenQt();

    spoolmar::report::ReportImageHolder images;
    if (!o.image.empty()) {
        const std::string problem = imageProblem(images, o.image);
        if (!problem.empty())
            return fail(problem);
        job.drawImage = true;
    }

    // The paper's printable area, as the shipment editor lays out a report it writes to
    // PDF: the same pages, and nothing where a printer cannot reach.
    const QPageLayout layout = spoolmar::report::paperLayout(
        QPageSize(o.paper == "A4" ? QPageSize::A4 : QPageSize::Letter),
        o.orientation == "landscape" ? QPageLayout::Landscape : QPageLayout::Portrait);
    const auto caps = spoolmar::report::printerCaps(layout, kPdfResolution);
    // The pages are counted first, for the footers; then drawn and written one at a
    // time, so that a report of any length holds one page in memory.
    const int pageCount = [&] {
        const ReportLanguage language(o.lang);
        return spoolmar::report::countPages(job, caps, images);
    }();
    PngPages png;
    if (!o.pngDir.empty()) {
        if (const std::string page = pageOnReport(o.pngDir, pageCount, o.output); !page.empty())
            return fail(say(N_("the page '%1' would replace the report '%2' of the same run"), {page, o.output}));
        std::vector<std::string> pageInputs = inputs;
        pageInputs.push_back(o.output);
        spoolmar::SaveResult r = png.open(o.pngDir, pageCount, pageInputs);
        if (r) {
            const ReportLanguage language(o.lang);
            if (!spoolmar::report::renderPages(job, caps, kScreenPpi, images, pageCount,
                                               [&](int index, const QImage& page) {
                                                   r = png.write(index, page);
                                                   return bool(r);
                                               }) &&
                r)
                r = spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, o.pngDir);
        }
        if (!r)
            return fail(spoolmar::saveFaultText(r));
    }
    // Written as the pages are made (a report of many copies never sits in memory whole),
    // into a staged file that takes the output's place only when complete.
    spoolmar::StagedFile pdf;
    spoolmar::SaveResult r = pdf.open(output.path(), inputs);
    if (r) {
        const ReportLanguage language(o.lang);
        r = spoolmar::report::writeReportPdf(job, layout, kPdfResolution, images, pageCount, pdf);
    }
    if (r)
        r = pdf.commit();
    if (r)
        r = png.commit();
    if (!r)
        return fail(spoolmar::saveFaultText(r));
    if (!output.deliver())
        return kExitRefused;
    if (!quiet())
        std::fprintf(noteStream(), "%s: %d page(s), %d cop%s\n", output.shown().c_str(), pageCount, o.copies,
                     o.copies == 1 ? "y" : "ies");
    return kExitOk;
#endif
}

Command addReport(CLI::App& cli)
{
    auto o = std::make_shared<Options>();
    CLI::App* c = cli.add_subcommand("report", "the shipment report as PDF (and PNG pages), as printed");
    setUsage(c, "FILE.vdf -o OUT.pdf [--table all|none|NAME,...]\n"
                "         [--side-view all|none|NAME,...] [--copies N] [--image FILE]\n"
                "         [--paper A4|Letter] [--orientation portrait|landscape]\n"
                "         [--summary] [--cover|--no-cover] [--lang en|pt_BR] [--png DIR]");
    c->add_option("FILE.vdf", o->file, "the shipment file")->required();
    c->add_option("-o,--output", o->output, "the PDF file to write (replaced only once complete; - for standard output)")
        ->type_name("OUT.pdf")->required();
    c->add_option("--table", o->table, "containers whose table is printed: all (default), none, or names separated by commas")
        ->type_name("LIST");
    c->add_option("--side-view", o->sideView, "containers drawn in side view: all (default), none, or names separated by commas")
        ->type_name("LIST");
    c->add_option("--copies", o->copies, "number of copies (default 1)")
        ->type_name("N")->check(wholeNumber(1, kMaxCopies));
    c->add_option("--author", o->author, "who issues the report, named in the PDF's metadata (default: the full name of the user running this)")
        ->type_name("NAME");
    c->add_option("--image", o->image, "a header picture (.bmp, .jpg or .png, about square)")->type_name("FILE");
    c->add_option("--paper", o->paper, "paper size (default A4)")->type_name("A4|Letter")->check(oneOf({"A4", "Letter"}));
    c->add_option("--orientation", o->orientation, "page orientation (default portrait)")
        ->type_name("portrait|landscape")->check(oneOf({"portrait", "landscape"}));
    c->add_option("--lang", o->lang, "language of the report (default en)")->type_name("en|pt_BR")->check(oneOf({"en", "pt_BR"}));
    c->add_flag("--summary", o->summary,
                "begin with a summary of every container of the ship, its totals and the sections not yet stowed");
    CLI::Option* cover = c->add_flag_callback("--cover", [o] { o->cover = 1; },
                                              "begin with the cover page: the client's references, signatures and "
                                              "revision history (the default when the shipment has cover data)");
    c->add_flag_callback("--no-cover", [o] { o->cover = 0; }, "no cover page, even when the shipment has cover data")
        ->excludes(cover);
    c->add_option("--png", o->pngDir, "also write the preview pages as page-001.png ... into this folder")
        ->type_name("DIR");
    return {c, [o] { return cmdReport(*o); }};
}
