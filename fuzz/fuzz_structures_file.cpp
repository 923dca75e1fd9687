// Structures database: read, write, read back the same.
#include "FuzzSupport.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    BDEstruturas db;
    XmlDocument doc;
    // Input the reader refuses is not a finding; only a loaded database goes on to the round trip.
    if (!loadDatabase(db, doc, fuzz::put("structures.xml", data, size)))
        return 0;
    XmlDocument out;
    out.fileName = fuzz::scratch("structures-out.xml");
    FUZZ_CHECK(saveDatabase(db, out));
    BDEstruturas back;
    XmlDocument in;
    // A fresh database and document, so nothing from the first read carries into the second.
    FUZZ_CHECK(loadDatabase(back, in, out.fileName));
    FUZZ_CHECK(back.numEstruturas() == db.numEstruturas());
    // Records are compared by position, so the writer must keep their order as well as their cod,
    // descr, obs and tipo.
    for (int i = 0; i < db.numEstruturas(); ++i) {
        const Estrutura* a = db.estruturaAt(i);
        const Estrutura* b = back.estruturaAt(i);
        FUZZ_CHECK(a->cod == b->cod && a->descr == b->descr && a->obs == b->obs && a->tipo == b->tipo);
    }
    return 0;
}
