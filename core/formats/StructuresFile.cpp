/*
 * Reads and writes the structures database file, and the Estruturas list that other files also
 * hold. readEstruturas builds each Estrutura from an Estrutura element's attributes (cod, fab, the
 * reals, tipo) and its descr and obs child text. It fills a separate BDEstruturas and moves it
 * into db only after the last item has read, so a throw leaves db as it was. writeEstruturas
 * writes back the same shape. loadDatabase loads the file into doc, then reads it through
 * readDatabaseDocument, which hands the reading to parseXmlDocument with the root name
 * Haulmark_Structures. saveDatabase clears doc, rebuilds it from db and saves it.
 */
#include "core/formats/StructuresFile.h"

#include "core/formats/XmlFileRead.h"
#include "core/formats/XmlRead.h"
#include "core/shipment/BDEstruturas.h"

namespace {

// An element with no text gives an empty string, which is the form putChildText writes for empty
// text.
std::string childText(const pugi::xml_node& parent, const char* name)
{
    return requireChild(parent, name).text().get();
}

void putChildText(pugi::xml_node& parent, const char* name, const std::string& text)
{
    pugi::xml_node n = parent.append_child(name);
    // Empty text gets no text node, so the child is written as an empty element and still reads
    // back as an empty string.
    if (!text.empty())
        n.append_child(pugi::node_pcdata).set_value(spoolmar::text::xmlSafeText(text).c_str());
}

} // namespace

void readEstruturas(BDEstruturas& db, const pugi::xml_node& parent)
{
    // Read aside first: a broken file leaves the current contents as they were.
    BDEstruturas reading;
    const pugi::xml_node list = requireChild(parent, "Estruturas");
    for (const pugi::xml_node& n : itemsOf(list, "Estrutura")) {
        AttrReader in(n);
        Estrutura e;
        e.cod = in.text("cod");
        e.fab = in.text("fab");
        e.descr = childText(n, "descr");
        // The structure editor may write reals with a decimal comma.
        e.diamExt = in.realWithComma("diamExt");
        e.diamInt = in.realWithComma("diamInt");
        e.pCheia = in.realWithComma("pCheia");
        e.pVazia = in.realWithComma("pVazia");
        e.pCheiaAg = in.realWithComma("pCheiaAg");
        e.pVaziaAg = in.realWithComma("pVaziaAg");
        e.mbr = in.realWithComma("mbr");
        e.tipo = in.integer("tipo");
        e.obs = childText(n, "obs");
        reading.append(e);
    }
    db = std::move(reading);
}

void writeEstruturas(const BDEstruturas& db, pugi::xml_node& parent)
{
    pugi::xml_node list = parent.append_child("Estruturas");
    for (int i = 0; i < db.numEstruturas(); ++i) {
        const Estrutura& e = *db.estruturaAt(i);
        pugi::xml_node n = list.append_child("Estrutura");
        putText(n, "cod", e.cod);
        putText(n, "fab", e.fab);
        putChildText(n, "descr", e.descr);
        putReal(n, "diamExt", e.diamExt);
        putReal(n, "diamInt", e.diamInt);
        putReal(n, "pCheia", e.pCheia);
        putReal(n, "pVazia", e.pVazia);
        putReal(n, "pCheiaAg", e.pCheiaAg);
        putReal(n, "pVaziaAg", e.pVaziaAg);
        putReal(n, "mbr", e.mbr);
        putInt(n, "tipo", e.tipo);
        putChildText(n, "obs", e.obs);
    }
}

spoolmar::ReadResult readDatabaseDocument(BDEstruturas& db, const XmlDocument& doc)
{
    return spoolmar::parseXmlDocument(doc, "Haulmark_Structures", [&] {
        readEstruturas(db, doc.doc.document_element());
        return spoolmar::ReadResult{};
    });
}

spoolmar::SaveResult saveDatabase(const BDEstruturas& db, XmlDocument& doc)
{
    // reset drops all that doc held, so the saved file holds only the database.
    doc.doc.reset();
    pugi::xml_node root = doc.doc.append_child("Haulmark_Structures");
    writeEstruturas(db, root);
    return doc.save();
}

spoolmar::ReadResult loadDatabase(BDEstruturas& db, XmlDocument& doc, const std::string& path)
{
    doc.fileName = path;
    // A load failure returns before db is touched.
    spoolmar::ReadResult loaded = spoolmar::loadXmlFile(doc);
    if (!loaded)
        return loaded;
    // The list is read aside and takes the place of the present one only when
    // the whole file has read: a broken file keeps the database as it was.
    return readDatabaseDocument(db, doc);
}
