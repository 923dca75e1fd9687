#include "core/ship/Navio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/containers/Carretel.h"
#include "core/draw/Canvas.h"
#include "core/draw/PixelClamp.h"
#include "core/files/NumberFormat.h"
#include "core/files/RegularFile.h"
#include "core/files/XmlFileRead.h"
#include "core/support/Text.h"

void Navio::reset()
{
    nome.clear();
    lock.clear();
    comp = 1;
    largura = 1;
    containers.clear();
    carretelTipos.clear();
    grupos.clear();
    shape.clear();
}

Container* Navio::findContainer(const std::string& name) const
{
    return findContainerShared(name).get();
}

std::shared_ptr<Container> Navio::findContainerShared(const std::string& name) const
{
    for (const auto& c : containers)
        if (c && sameText(c->nome, name))
            return c;
    return nullptr;
}

Container* Navio::containerAt(int i) const
{
    if (i < 0 || i >= numContainers())
        return nullptr;
    return containers[static_cast<size_t>(i)].get();
}

int Navio::numContainers() const { return static_cast<int>(containers.size()); }

std::shared_ptr<CarretelTipo> Navio::findCarretelTipo(int32_t id) const
{
    for (const auto& t : carretelTipos)
        if (t && t->id == id)
            return t;
    return nullptr;
}

std::shared_ptr<CarretelTipo> Navio::findCarretelTipoByName(const std::string& name) const
{
    for (const auto& t : carretelTipos)
        if (t && sameText(t->nome, name))
            return t;
    return nullptr;
}

CarretelTipo* Navio::carretelTipoAt(int i) const
{
    if (i < 0 || i >= numCarretelTipos())
        return nullptr;
    return carretelTipos[static_cast<size_t>(i)].get();
}

int Navio::numCarretelTipos() const { return static_cast<int>(carretelTipos.size()); }

ContainerGroup* Navio::findGroup(const std::string& name)
{
    for (auto& g : grupos)
        if (sameText(g.nome, name))
            return &g;
    return nullptr;
}

const ContainerGroup* Navio::findGroup(const std::string& name) const
{
    for (const auto& g : grupos)
        if (sameText(g.nome, name))
            return &g;
    return nullptr;
}

ContainerGroup* Navio::grupoAt(int i)
{
    if (i < 0 || i >= numGrupos())
        return nullptr;
    return &grupos[static_cast<size_t>(i)];
}

int Navio::numGrupos() const { return static_cast<int>(grupos.size()); }

bool Navio::addContainer(std::shared_ptr<Container> c)
{
    if (!c || findContainer(c->nome))
        return false;
    containers.push_back(std::move(c));
    return true;
}

void Navio::removeContainer(const Container* c)
{
    if (!c)
        return;
    for (auto& g : grupos)
        std::erase_if(g.membros, [c](const std::shared_ptr<Container>& m) { return m.get() == c; });
    std::erase_if(containers, [c](const std::shared_ptr<Container>& m) { return m.get() == c; });
}

bool Navio::addCarretelTipo(std::shared_ptr<CarretelTipo> t)
{
    if (!t || findCarretelTipoByName(t->nome))
        return false;
    if (t->id == -1) {
        int32_t id = 0;
        while (findCarretelTipo(id))
            ++id;
        t->id = id;
    }
    carretelTipos.push_back(std::move(t));
    return true;
}

void Navio::removeCarretelTipo(const CarretelTipo* t)
{
    if (!t)
        return;
    auto same = [t](const std::shared_ptr<CarretelTipo>& p) { return p.get() == t; };
    for (auto& c : containers)
        if (auto* reel = dynamic_cast<Carretel*>(c.get()))
            std::erase_if(reel->perm, same);
    std::erase_if(carretelTipos, same);
}

void Navio::addGroup(const ContainerGroup* g)
{
    if (!g || findGroup(g->nome))
        return;
    grupos.push_back(*g);
}

void Navio::removeGroup(const std::string& name)
{
    std::erase_if(grupos, [&name](const ContainerGroup& g) { return sameText(g.nome, name); });
}

void Navio::placeLabels()
{
    std::vector<Container*> left, right;
    bool toLeft = true;
    for (const auto& c : containers) {
        if (!c)
            continue;
        if (c->x < -2) {
            left.push_back(c.get());
        } else if (c->x > 2) {
            right.push_back(c.get());
        } else {
            (toLeft ? left : right).push_back(c.get());
            toLeft = !toLeft;
        }
    }
    auto place = [](std::vector<Container*>& column, int32_t vx) {
        std::stable_sort(column.begin(), column.end(),
                         [](const Container* a, const Container* b) { return a->y > b->y; });
        const int n = static_cast<int>(column.size());
        for (int i = 0; i < n; ++i) {
            column[static_cast<size_t>(i)]->vx = vx;
            column[static_cast<size_t>(i)]->vy = (777 / n) * i + 20;
        }
    };
    place(left, 595);
    place(right, 1135);
}

namespace {

int32_t truncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

using spoolmar::clampExtent;
using spoolmar::clampPixel;

spoolmar::ReadResult Navio::loadShape(const std::string& fileName)
{
    using spoolmar::ReadFault;
    using spoolmar::ReadResult;
    // Far beyond any real outline; a larger file is not a shape file.
    constexpr size_t kMaxShapeFile = 64u << 20;
    std::string text;
    if (!readRegularFile(fileName, text, kMaxShapeFile))
        return spoolmar::whyUnread(fileName);

    // Records of three numbers, "x y cmd", separated by any white space, line ends
    // included. A word that is not a number, or a record cut short, refuses the whole
    // file: reading on would pair the numbers wrongly, and the ship stays as it was.
    std::vector<Coord> read;
    double minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    auto blank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    std::string_view rest(text);
    std::string_view words[3];
    int n = 0;
    size_t record = 0;
    for (;;) {
        while (!rest.empty() && blank(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty())
            break;
        size_t len = 0;
        while (len < rest.size() && !blank(rest[len]))
            ++len;
        words[n++] = rest.substr(0, len);
        rest.remove_prefix(len);
        if (n < 3)
            continue;
        n = 0;
        ++record;
        auto x = parseReal(words[0]);
        auto y = parseReal(words[1]);
        auto cmd = parseInt(words[2]);
        if (!x || !y || !cmd) {
            const std::string_view bad = !x ? words[0] : !y ? words[1] : words[2];
            // Whatever the file holds: a short, printable piece of the word.
            std::string shown;
            for (char ch : bad.substr(0, 24))
                shown += ch >= ' ' && ch <= '~' ? ch : '?';
            return ReadResult::failed(ReadFault::BadContent, fileName,
                                      "'" + shown + (bad.size() > 24 ? "...'" : "'") + " is not a number (point "
                                          + std::to_string(record) + ")");
        }
        minX = std::min(minX, *x);
        minY = std::min(minY, *y);
        maxX = std::max(maxX, *x);
        maxY = std::max(maxY, *y);
        read.push_back(Coord{*x, *y, *cmd});
    }
    if (n != 0)
        return ReadResult::failed(ReadFault::BadContent, fileName,
                                  "the last point has " + std::to_string(n) + " of its three numbers");
    shape = std::move(read);
    comp = truncToInt(std::fabs(maxY - minY));
    largura = truncToInt(std::fabs(maxX - minX));
    return {};
}

void Navio::drawOutline(Canvas& canvas, int cx, int cy, double scale, bool withContainers) const
{
    // Points far off the canvas are held to a range in which the sums below stay
    // inside an int; nothing out there is visible anyway.
    auto px = [&](double x) { return clampPixel(cx + std::floor(scale * x)); };
    auto py = [&](double y) { return clampPixel(cy - std::floor(scale * y)); };

    for (const auto& p : shape) {
        if (p.cmd != 0)
            canvas.LineTo(px(p.x), py(p.y));
        else
            canvas.MoveTo(px(p.x), py(p.y));
    }
    if (!withContainers)
        return;

    canvas.brush.style = BrushStyle::bsClear;
    canvas.pen.style = PenStyle::psSolid;
    canvas.pen.width = 2;
    for (const auto& c : containers) {
        if (!c)
            continue;
        Color color = 0x8CB4D2;
        if (!c->group.empty())
            if (const ContainerGroup* g = findGroup(c->group))
                color = g->cor;
        canvas.pen.color = color;
        const int x = px(c->x);
        const int y = py(c->y);
        if (c->tipo == kReel) {
            const int w = clampExtent(0.001 * c->largura * 0.5 * scale);
            const int h = clampExtent(0.001 * c->diamExt * 0.5 * scale);
            const int r = clampExtent(0.001 * c->diamInt * 0.5 * scale);
            canvas.MoveTo(x - w, y + h);
            canvas.LineTo(x - w, y - h);
            canvas.MoveTo(x + w - 1, y + h);
            canvas.LineTo(x + w - 1, y - h);
            canvas.Rectangle(x - w, y - r, x + w, y + r);
        } else {
            const int R = clampExtent(0.001 * c->diamExt * 0.5 * scale);
            canvas.Ellipse(x - R, y - R, x + R, y + R);
        }
    }
}
