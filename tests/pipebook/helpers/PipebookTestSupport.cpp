/*
 * Helpers shared by pipebook tests. initTests sets English, the app title and a message-box
 * reporter, and should run before other helpers. structure builds sample structures, which
 * writeDatabase and readDatabase pass through an XML database file. fileBytes reads a file's raw
 * bytes.
 */
#include "helpers/PipebookTestSupport.h"

#include <QFile>

#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "pipebook/app/PipebookInfo.h"
#include "qtadapter/MessageBoxReporter.h"
#include "qtadapter/QtTranslation.h"

namespace PipebookTestSupport {

void initTests()
{
    initTranslation(SPOOLMAR_LOCALE_DIR);
    applyLanguage("en");
    setAppTitle(spoolmar::pipebook::title());
    // Static, so the reporter handed over by address lives for the whole test run.
    static MessageBoxReporter boxes;
    setReporter(&boxes);
}

Estrutura structure(const std::string& cod, double n)
{
    Estrutura e;
    e.cod = cod;
    e.fab = "Nortek Flexibles";
    e.descr = cod + " flowline";
    // Every size is offset by n, so structures built with different n differ: n = 4 gives diamExt
    // 204, diamInt 102 and mbr 1504, while tipo is n truncated.
    e.diamExt = 200 + n;
    e.diamInt = 100 + n / 2;
    e.mbr = 1500 + n;
    e.pCheia = 60 + n;
    e.pVazia = 50 + n;
    e.pCheiaAg = 30 + n;
    e.pVaziaAg = 20 + n;
    e.tipo = static_cast<int32_t>(n);
    e.obs = "rated 345 bar";
    return e;
}

bool writeDatabase(const QString& path, const std::vector<Estrutura>& list)
{
    BDEstruturas db;
    for (const Estrutura& e : list)
        db.append(e);
    XmlDocument doc;
    doc.fileName = path.toStdString();
    return static_cast<bool>(saveDatabase(db, doc));
}

bool readDatabase(const QString& path, std::vector<Estrutura>& list)
{
    BDEstruturas db;
    XmlDocument doc;
    if (!loadDatabase(db, doc, path.toStdString()))
        return false;
    // The list is cleared only after a successful load, so on failure the caller's list stays as
    // it was.
    list.clear();
    for (int i = 0; i < db.numEstruturas(); ++i)
        list.push_back(*db.estruturaAt(i));
    return true;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace PipebookTestSupport
