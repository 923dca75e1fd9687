#include "core/settings/IniFile.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

#include "core/io/StagedFile.h"
#include "core/support/Utf8.h"

namespace {
// Far beyond any real settings file; protects against reading a huge file by mistake.
constexpr std::uintmax_t kMaxIniSize = 8u * 1024u * 1024u;

// A section header without its ']' ("[NOTES") would make the INI reader run on to the
// next ']' in the file, and every save would write the swallowed lines once more. Such
// a line, and any other the reader cannot place, is carried through as a marked
// comment and written back as it was.
constexpr std::string_view kDamagedMark = ";\x01";

// One line of text at start: up to and including its end ('\n', '\r' or both), as the
// INI reader splits lines.
std::string_view lineAt(std::string_view text, size_t start)
{
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos)
        return text.substr(start);
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++end;
    return text.substr(start, end + 1 - start);
}

// "[NAME]" with a name and nothing but blanks or a comment after it; anything else the
// reader would cut to a section of its own making.
bool wholeHeader(std::string_view line)
{
    const size_t close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    if (line.substr(1, close - 1).find_first_not_of(" \t") == std::string_view::npos)
        return false;
    // A comment may follow (the reader drops it, as it always has).
    const size_t after = line.find_first_not_of(" \t\r\n", close + 1);
    return after == std::string_view::npos || line[after] == ';' || line[after] == '#';
}

std::string markDamagedHeaders(const std::string& data, bool* stray = nullptr)
{
    std::string out;
    out.reserve(data.size());
    for (size_t start = 0; start < data.size();) {
        const std::string_view line = lineAt(data, start);
        start += line.size();
        const size_t first = line.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) {
            out += line;
            continue;
        }
        const std::string_view text = line.substr(first);
        const bool header = text[0] == '[';
        const bool comment = text[0] == ';' || text[0] == '#';
        const bool key = !header && !comment && text[0] != '=' && text.find('=') != std::string_view::npos;
        // A header without its ']', or a line that is neither header, key nor comment
        // (which the reader would drop), a key without a name ("=x") among them.
        // A comment that happens to begin with the mark, after blanks or not, is marked
        // too, so that it comes back whole.
        if (comment ? text.starts_with(kDamagedMark) : header ? !wholeHeader(text) : !key) {
            out += kDamagedMark;
            if (stray && !comment)
                *stray = true;
        }
        out += line;
    }
    return out;
}

std::string unmarkDamagedHeaders(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        std::string_view line = lineAt(text, start);
        start += line.size();
        if (line.starts_with(kDamagedMark))
            line.remove_prefix(kDamagedMark.size());
        out += line;
    }
    return out;
}

// An empty reader, set up as every settings file is read.
void resetReader(CSimpleIniA& ini)
{
    ini.Reset();
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
}

} // namespace

IniLoad loadIni(const std::string& path, CSimpleIniA& ini)
{
    return loadIni(path, ini, false);
}

IniLoad loadIni(const std::string& path, CSimpleIniA& ini, bool strict)
{
    namespace fs = std::filesystem;
    resetReader(ini);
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
    return loadIniText(std::move(data), ini, strict);
}

IniLoad loadIniText(std::string data, CSimpleIniA& ini)
{
    return loadIniText(std::move(data), ini, false);
}

IniLoad loadIniText(std::string data, CSimpleIniA& ini, bool strict)
{
    resetReader(ini);
    // The reader stops at a NUL byte in the middle of a line and goes on after it, so
    // that what it reads changes from one save to the next: text ends at the first NUL,
    // and the file is marked as not read whole.
    const size_t nul = data.find('\0');
    if (nul != std::string::npos)
        data.resize(nul);
    // The reader drops a byte order mark at the very start, and the writer the blanks
    // before the first line: both go now, so that the lines are judged as they will be
    // read after a save.
    for (;;) {
        const size_t blanks = data.find_first_not_of(" \t\r\n");
        data.erase(0, blanks == std::string::npos ? data.size() : blanks);
        if (data.rfind("\xEF\xBB\xBF", 0) != 0)
            break;
        data.erase(0, 3);
    }
    bool stray = false;
    if (ini.LoadData(markDamagedHeaders(data, &stray)) < 0) {
        ini.Reset();
        return IniLoad::Unreadable;
    }
    return nul == std::string::npos && !(strict && stray) ? IniLoad::Loaded : IniLoad::Damaged;
}

bool iniFileText(const CSimpleIniA& ini, std::string& text)
{
    text.clear();
    if (ini.Save(text, false) < 0)
        return false;
    text = unmarkDamagedHeaders(text);
    return true;
}

std::string notWrittenOver(IniLoad state)
{
    return state == IniLoad::Damaged ? "it is damaged and is not written over"
                                     : "it could not be read, so it is not written over";
}

spoolmar::SaveResult saveIni(const std::string& path, const CSimpleIniA& ini)
{
    using spoolmar::SaveFault;
    using spoolmar::SaveResult;
    std::string text;
    if (!iniFileText(ini, text))
        return SaveResult::failed(SaveFault::WriteFailed, path, "the settings could not be laid out");
    // Content equal to the file's own: the file stays byte for byte as it is (the
    // writer would otherwise lay out blank lines and comments its own way).
    CSimpleIniA current;
    std::string currentText;
    const IniLoad state = loadIni(path, current);
    if (state == IniLoad::Damaged || state == IniLoad::Unreadable)
        return SaveResult::failed(SaveFault::WriteFailed, path, notWrittenOver(state));
    if (state == IniLoad::Loaded && iniFileText(current, currentText) && currentText == text)
        return {};
    return spoolmar::saveFile(path, text);
}

std::string setDamagedIniAside(const std::string& path)
{
    namespace fs = std::filesystem;
    for (int n = 1; n <= 100; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(fs::symlink_status(aside, ec)))
            continue;
        // Not replacing a name taken meanwhile: a hard link fails when the name exists.
        if (::link(path.c_str(), aside.c_str()) != 0)
            return {};
        if (::unlink(path.c_str()) != 0) {
            ::unlink(aside.c_str());
            return {};
        }
        return aside;
    }
    return {};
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
