// Paths.ini: the folder settings read any file; a save of what was read is stable.
#include "FuzzSupport.h"
#include "core/settings/ConfigPaths.h"
#include "core/settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const std::string path = fuzz::put("Paths.ini", data, size);
    CSimpleIniA ini;
    if (loadIni(path, ini) == IniLoad::Loaded) {
        const std::string once = fuzz::scratch("once.ini");
        FUZZ_CHECK(saveIni(once, ini));
        CSimpleIniA again;
        FUZZ_CHECK(loadIni(once, again) == IniLoad::Loaded);
        const std::string twice = fuzz::scratch("twice.ini");
        ini.SetValue("PATHS", "navios", "/ships/");
        again.SetValue("PATHS", "navios", "/ships/");
        FUZZ_CHECK(saveIni(once, ini) && saveIni(twice, again));
        FUZZ_CHECK(fuzz::slurp(once) == fuzz::slurp(twice));
    }
    ConfigPaths paths;
    paths.arqIni = path;
    paths.ler();
    return 0;
}
