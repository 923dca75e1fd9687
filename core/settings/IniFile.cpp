#include "core/settings/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files/AtomicFile.h"
#include "core/support/Utf8.h"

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

std::string iniText(const char* value)
{
    std::string s = value ? value : "";
    if (spoolmar::text::validUtf8(s))
        return s;
    return spoolmar::text::cp1252ToUtf8(s);
}
