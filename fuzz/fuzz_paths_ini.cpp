// Paths.ini: the folder settings read any file, and saves settle: once a text has been
// through a save, saving what is read from it again writes the same (nothing multiplies).
// The settling runs on the text in memory (the file layer around it is the same for
// every settings file and has tests of its own), so that it costs no file operations.
#include "FuzzSupport.h"
#include "core/settings/ConfigPaths.h"
#include "core/settings/IniFile.h"

namespace {

// Reads from, changes one key and lays out what a save would write.
bool resave(const std::string& from, std::string& to)
{
    CSimpleIniA ini;
    if (loadIniText(from, ini) != IniLoad::Loaded)
        return false;
    ini.SetValue("PATHS", "navios", "/ships/");
    return iniFileText(ini, to);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string once, twice, thrice;
    if (resave(input, once)) {
        FUZZ_CHECK(resave(once, twice) && resave(twice, thrice));
        FUZZ_CHECK(twice == thrice);
    }
    ConfigPaths paths;
    paths.arqIni = fuzz::put("Paths.ini", data, size);
    paths.ler();
    return 0;
}
