/*
 * Gives settings tests a scratch folder and environment changes that both undo themselves when the
 * object goes out of scope. It also provides whole-file text reading and writing, and a flattening
 * of INI text into ordered entries that compare as a list.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "spoolmar-test-XXXXXX").string();
        // On failure nothing is thrown and path_ stays empty.
        if (char* made = mkdtemp(tmpl.data()))
            path_ = made;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is deleted because each copy would remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets or clears environment variables for the life of the object, then restores them.
class EnvGuard {
public:
    ~EnvGuard()
    {
        for (auto& [name, old] : saved_) {
            if (old)
                setenv(name.c_str(), old->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Only the value from before a name's first set is saved. After set("X","a") and
        // set("X","b"), the destructor restores what X held before both. getenv's text is copied
        // at once, since a later setenv may change it.
        if (!saved_.count(name)) {
            const char* v = std::getenv(name.c_str());
            saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

inline std::string readFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFileText(const std::string& path, const std::string& text)
{
    // Parent folders are created first; the temporary stream is flushed and closed at the end of
    // this statement.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The "key=value" lines of an INI text, in order, as "SECTION/key=value" ("[S]" lines give S).
inline std::vector<std::string> iniEntries(const std::string& text)
{
    std::vector<std::string> out;
    std::string section;
    size_t start = 0;
    // A final newline ends the loop without an extra empty line, and a trailing \r is dropped, so
    // CRLF text gives the same entries. Keys before any [S] line come out as "/key=value". For
    // "[Main]\r\nlang=en\n;x=1\n" the result is {"Main/lang=en"}.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (line.find('=') != std::string::npos && line.front() != ';' && line.front() != '#')
            out.push_back(section + "/" + line);
        start = end + 1;
    }
    return out;
}
