// Spoolmar.ini: the application settings read any file, and taking and releasing the
// template-wells lock settles: the lock reads back as set, and a second take and release
// leaves the text as the first did. Each save is followed as the program does it (read
// the file, put the values in, lay out what is written), on the text in memory; the
// file layer is the same for every settings file and has tests of its own.
#include "FuzzSupport.h"
#include "core/settings/IniFile.h"
#include "shipment_editor/settings/Configuracao.h"

namespace {

// The text a save of settings with user as the lock holder writes over file.
std::string saveWithLock(Configuracao& settings, const std::string& user, const std::string& file)
{
    CSimpleIniA ini;
    FUZZ_CHECK(loadIniText(file, ini) == IniLoad::Loaded);
    settings.user = user;
    settings.writeTo(ini);
    std::string text;
    FUZZ_CHECK(iniFileText(ini, text));
    return text;
}

std::string lockIn(const std::string& file)
{
    CSimpleIniA ini;
    FUZZ_CHECK(loadIniText(file, ini) == IniLoad::Loaded);
    Configuracao read;
    read.readFrom(ini);
    return read.user;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const std::string input(reinterpret_cast<const char*>(data), size);
    CSimpleIniA ini;
    if (loadIniText(input, ini) != IniLoad::Loaded)
        return 0;
    Configuracao settings;
    settings.readFrom(ini);

    const std::string taken = saveWithLock(settings, "ana", input);
    FUZZ_CHECK(lockIn(taken) == "ana");
    const std::string released = saveWithLock(settings, "", taken);
    FUZZ_CHECK(lockIn(released).empty());
    // Taking and releasing the lock twice leaves the file as once did.
    FUZZ_CHECK(saveWithLock(settings, "", saveWithLock(settings, "ana", released)) == released);
    return 0;
}
