#include "core/settings/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/AtomicFile.h"

namespace {
// Far beyond any real settings file; protects against reading a huge file by mistake.
constexpr std::uintmax_t kMaxIniSize = 8u * 1024u * 1024u;
} // namespace

IniLoad loadIni(const std::string& path, CSimpleIniA& ini)
{
    namespace fs = std::filesystem;
    ini.Reset();
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st))
        return ec && ec != std::errc::no_such_file_or_directory ? IniLoad::Unreadable : IniLoad::Missing;
    // Only regular files: opening a pipe or a device could block or never end.
    if (!fs::is_regular_file(st))
        return IniLoad::Unreadable;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxIniSize)
        return IniLoad::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return IniLoad::Unreadable;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return IniLoad::Unreadable;
    if (ini.LoadData(data) < 0) {
        ini.Reset();
        return IniLoad::Unreadable;
    }
    return IniLoad::Loaded;
}

bool saveIni(const std::string& path, const CSimpleIniA& ini)
{
    std::string text;
    if (ini.Save(text, false) < 0)
        return false;
    return atomicWriteFile(path, text);
}

std::string iniSafeValue(const std::string& value)
{
    std::string out = value;
    for (char& c : out)
        if (c == '\n' || c == '\r')
            c = ' ';
    return out;
}

namespace {

bool validUtf8(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 0x80..0x9F; the rest of the upper half is Latin-1. Unused codes stay as C1.
constexpr unsigned short kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

std::string iniText(const char* value)
{
    std::string s = value ? value : "";
    if (validUtf8(s))
        return s;
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        if (c >= 0x80 && c < 0xA0)
            appendUtf8(out, kCp1252High[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}
