// Paths.ini: the folder settings read any file, and saves settle: once a file has been
// through a save, saving what is read from it again writes the same (nothing multiplies).
#include "FuzzSupport.h"
#include "core/settings/ConfigPaths.h"
#include "core/settings/IniFile.h"

namespace {

// Reads from, changes one key and saves to.
bool resave(const std::string& from, const std::string& to)
{
    CSimpleIniA ini;
    if (loadIni(from, ini) != IniLoad::Loaded)
        return false;
    ini.SetValue("PATHS", "navios", "/ships/");
    return saveIni(to, ini);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const std::string path = fuzz::put("Paths.ini", data, size);
    const std::string once = fuzz::scratch("once.ini"), twice = fuzz::scratch("twice.ini"),
                      thrice = fuzz::scratch("thrice.ini");
    if (resave(path, once)) {
        FUZZ_CHECK(resave(once, twice) && resave(twice, thrice));
        FUZZ_CHECK(fuzz::slurp(twice) == fuzz::slurp(thrice));
    }
    ConfigPaths paths;
    paths.arqIni = path;
    paths.ler();
    return 0;
}
