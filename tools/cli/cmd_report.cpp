#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "core/calc/ShipmentCalc.h"
#include "core/files/NumberFormat.h"
#include "core/files/SaveFaultText.h"
#include "core/files/StagedFile.h"
#include "core/report/ReportSelection.h"
#include "core/report/ShipmentReport.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"
#include "tools/cli/ShipmentInput.h"

#ifdef SPOOLMAR_HAVE_QT
#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>

#include "desktop/report/ReportImageHolder.h"
#include "desktop/report/ReportRendering.h"
#endif

namespace {

namespace fs = std::filesystem;
using spoolmar::report::ReportJob;

constexpr int kMaxCopies = 100000;
// The resolution of the PDF pages: the printer the report stands in for.
constexpr int kPdfResolution = 600;
// Preview pages are laid out at the screen's resolution.
constexpr int kScreenPpi = 96;

void reportUsage()
{
    std::fputs("usage: spoolmar-cli report FILE.vdf -o OUT.pdf [--table all|none|NAME,...]\n"
               "         [--side-view all|none|NAME,...] [--copies N] [--image FILE]\n"
               "         [--paper A4|Letter] [--lang en|pt_BR] [--png DIR]\n",
               stderr);
}

int fail(const std::string& text)
{
    std::fprintf(stderr, "spoolmar-cli report: %s\n", text.c_str());
    return 1;
}

struct Options {
    std::string file, output, table = "all", sideView = "all", image, paper = "A4", lang = "en", pngDir;
    int copies = 1;
};

// 2 on a usage error, 1 on a bad value, 0 when the options are complete.
int parseOptions(const Args& args, Options& o)
{
    std::string copies = "1";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string* target = nullptr;
        if (a == "-o")
            target = &o.output;
        else if (a == "--table")
            target = &o.table;
        else if (a == "--side-view")
            target = &o.sideView;
        else if (a == "--copies")
            target = &copies;
        else if (a == "--image")
            target = &o.image;
        else if (a == "--paper")
            target = &o.paper;
        else if (a == "--lang")
            target = &o.lang;
        else if (a == "--png")
            target = &o.pngDir;
        if (target) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "spoolmar-cli report: %s needs a value\n", a.c_str());
                reportUsage();
                return 2;
            }
            *target = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "spoolmar-cli report: unknown option '%s'\n", a.c_str());
            reportUsage();
            return 2;
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            std::fprintf(stderr, "spoolmar-cli report: unexpected argument '%s'\n", a.c_str());
            reportUsage();
            return 2;
        }
    }
    if (o.file.empty() || o.output.empty()) {
        reportUsage();
        return 2;
    }
    const auto n = parseInt(copies);
    if (!n || *n < 1 || *n > kMaxCopies)
        return fail("the number of copies must be a whole number from 1 to " + std::to_string(kMaxCopies) +
                    ", not '" + copies + "'");
    o.copies = *n;
    if (o.paper != "A4" && o.paper != "Letter")
        return fail("the paper must be A4 or Letter, not '" + o.paper + "'");
    if (o.lang != "en" && o.lang != "pt_BR")
        return fail("the language must be en or pt_BR, not '" + o.lang + "'");
    return 0;
}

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

// Writes the page images as page-001.png ... into dir: each staged beside its name and
// put in place only once everything else has been written. A folder made for them is
// removed again when they are not written.
class PngPages {
public:
    ~PngPages() { discard(); }

    spoolmar::SaveResult write(const std::string& dir, const std::vector<QImage>& pages,
                               const std::vector<std::string>& inputs)
    {
        dir_ = dir;
        count_ = pages.size();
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
        for (size_t i = 0; i < pages.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "page-%03zu.png", i + 1);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            const std::string file = (fs::path(dir) / name).string();
            if (!pages[i].save(&buffer, "PNG"))
                return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, file);
            staged_.push_back(std::make_unique<spoolmar::StagedFile>());
            spoolmar::SaveResult r = staged_.back()->open(file, inputs);
            if (r)
                r = staged_.back()->write(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
            if (!r)
                return r;
        }
        return {};
    }

    spoolmar::SaveResult commit()
    {
        for (auto& page : staged_)
            if (spoolmar::SaveResult r = page->commit(); !r)
                return r;
        staged_.clear();
        made_.clear();
        removeStalePages();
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
    void removeStalePages()
    {
        for (size_t n = count_ + 1;; ++n) {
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
    std::string dir_;
    size_t count_ = 0;
};

#endif

}  // namespace

// The shipment report as a PDF (and its preview pages as PNG files), as the
// shipment editor prints it.
int cmdReport(const Args& args)
{
    Options o;
    if (const int rc = parseOptions(args, o))
        return rc;
    // The report never replaces a file it is made from, nor a pipe, device or folder.
    const std::vector<std::string> inputs = {o.file, o.image};
    spoolmar::SaveTarget target;
    if (const spoolmar::SaveResult r = spoolmar::SaveTarget::resolve(o.output, inputs, target); !r)
        return fail(spoolmar::saveFaultText(r));

#ifndef SPOOLMAR_HAVE_QT
    std::fputs("spoolmar-cli report: this build has no drawing support\n", stderr);
    return 2;
#else
    setLanguage(o.lang);
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    calculateShipment(shipment);

    ReportJob job;
    job.shipment = &shipment;
    job.copies = o.copies;
    std::string unknown;
    if (!spoolmar::report::selectContainers(shipment.navio, o.table, job.tableList, unknown) ||
        !spoolmar::report::selectContainers(shipment.navio, o.sideView, job.sideViewList, unknown))
        return fail("the ship '" + shipment.navio.nome + "' has no container named '" + unknown + "'");
    if (job.tableList.empty() && job.sideViewList.empty())
        return fail("no container chosen: --table and --side-view are both empty");

    // Drawing needs fonts, not a display: whatever platform the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "spoolmar-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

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
    const std::vector<QImage> pages = spoolmar::report::renderPreview(job, caps, kScreenPpi, images);
    PngPages png;
    if (!o.pngDir.empty()) {
        if (const spoolmar::SaveResult r = png.write(o.pngDir, pages, inputs); !r)
            return fail(spoolmar::saveFaultText(r));
    }
    // Written as the pages are made (a report of many copies never sits in memory whole),
    // into a staged file that takes the output's place only when complete.
    spoolmar::StagedFile pdf;
    spoolmar::SaveResult r = pdf.open(o.output, inputs);
    if (r)
        r = spoolmar::report::writeReportPdf(job, layout, kPdfResolution, images, static_cast<int>(pages.size()), pdf);
    if (r)
        r = pdf.commit();
    if (r)
        r = png.commit();
    if (!r)
        return fail(spoolmar::saveFaultText(r));
    std::printf("%s: %zu page(s), %d cop%s\n", o.output.c_str(), pages.size(), o.copies, o.copies == 1 ? "y" : "ies");
    return 0;
#endif
}
