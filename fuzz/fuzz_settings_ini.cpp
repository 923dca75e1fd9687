// Spoolmar.ini: the application settings read any file and take and release the lock.
#include <sys/stat.h>

#include "FuzzSupport.h"
#include "shipment_editor/settings/Configuracao.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    const std::string folder = fuzz::scratch("settings/");
    ::mkdir(folder.c_str(), 0700);
    fuzz::put("settings/Spoolmar.ini", data, size);
    Configuracao c;
    c.pasta = folder;
    c.Load();
    const std::string before = fuzz::slurp(c.fileName());
    if (c.takeLock("ana")) {
        c.releaseLock("ana");
        Configuracao again;
        again.pasta = folder;
        again.Load();
        FUZZ_CHECK(again.user.empty());
        // Taking and releasing the lock twice leaves the file as once did.
        const std::string afterOnce = fuzz::slurp(c.fileName());
        again.takeLock("ana");
        again.releaseLock("ana");
        FUZZ_CHECK(fuzz::slurp(c.fileName()) == afterOnce);
    }
    (void)before;
    return 0;
}
