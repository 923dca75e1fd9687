#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>

#include "CaptureReporter.h"
#include "SampleData.h"
#include "core/validity/Validity.h"
#include "core/io/SaveFaultText.h"
#include "core/formats/ShipFile.h"

using namespace sample;

namespace {

bool load(Navio& n, const std::string& path, CaptureReporter& rep)
{
    XmlDocument doc;
    doc.fileName = path;
    rep.messages.clear();
    return static_cast<bool>(loadShip(n, doc));
}

// The ship as its saved file holds it: the label places a save writes.
void placeLabels(Navio& n)
{
    const std::vector<spoolmar::LabelPlace> places = spoolmar::labelPlaces(n);
    for (size_t i = 0; i < n.containers.size(); ++i) {
        n.containers[i]->vx = places[i].vx;
        n.containers[i]->vy = places[i].vy;
    }
}

std::string shipXml(const Navio& n)
{
    XmlDocument doc;
    pugi::xml_node root = doc.doc.append_child("SpoolmarShip");
    root.append_attribute("lock") = n.lock.c_str();
    writeNavio(n, root);
    return doc.toString();
}

} // namespace

TEST(ShipFile, SavedAndReadBackIsTheSameShip)
{
    TempDir dir;
    CaptureReporter rep;
    Navio original = ship();
    original.lock = "joao";
    XmlDocument doc;
    doc.fileName = dir.file("s.vdn");
    ASSERT_TRUE(saveShip(original, doc));
    EXPECT_EQ(readFile(doc.fileName), doc.toString());

    Navio back;
    ASSERT_TRUE(load(back, doc.fileName, rep));
    EXPECT_TRUE(rep.messages.empty());
    EXPECT_EQ(back.lock, "joao");
    placeLabels(original);
    expectSameShip(original, back);
    // The save placed the labels: the basket (x 0) goes left, the carousel right.
    EXPECT_EQ(back.findContainer("Reel 1")->vx, 595);
    EXPECT_EQ(back.findContainer("Carousel")->vx, 1135);
    EXPECT_TRUE(back.findContainer("Carousel")->emGrupo);  // written as group=""
    // Writing what was read gives the same bytes.
    EXPECT_EQ(shipXml(back), readFile(doc.fileName));
}

// The file gets fresh label places; the ship saved keeps the ones it has, so that a
// save leaves the model (and any copy sharing its containers) as it was.
TEST(ShipFile, SavingLeavesTheShipAsItWas)
{
    TempDir dir;
    Navio n = ship();
    for (const auto& c : n.containers)
        c->vx = c->vy = 7;
    const std::string before = shipXml(n);
    XmlDocument doc;
    doc.fileName = dir.file("s.vdn");
    ASSERT_TRUE(saveShip(n, doc));
    EXPECT_EQ(shipXml(n), before);
    EXPECT_EQ(n.findContainer("Reel 1")->vx, 7);
    EXPECT_NE(readFile(doc.fileName).find("vx=\"595\""), std::string::npos);
}

TEST(ShipFile, FileForm)
{
    Navio n = ship();
    const std::string xml = shipXml(n);
    EXPECT_EQ(xml.rfind("<SpoolmarShip lock=\"\">\n\t<Navio nome=\"Seven Seas &amp; &lt;Co>\" fver=\"1.0.0\" "
                        "comp=\"146\" largura=\"30\">\n\t\t<Carreteis>\n\t\t\t<Carretel id=\"12\" ",
                        0),
              0u)
        << xml;
    const char* expected[] = {
        "<Carretel id=\"15\" nome=\"RT-7\" diamExt=\"7000\" diamInt=\"3200\" largura=\"4100\" pCont=\"60000\" "
        "cap=\"0.333333333333333\" />",
        "<Container nome=\"Reel 1\" tipo=\"0\" group=\"Aft reels\" carr=\"15\" perm=\"12 15 \" altSup=\"1500\" "
        "leftRed=\"100\" rightRed=\"250.25\" diamExtRed=\"300\" diamIntRed=\"50\" fSegPeso=\"1.1\" "
        "fSegVol=\"1.05\" x=\"-6.5\" y=\"80\" vx=\"1\" vy=\"2\" rule_set=\"true\" rule_tag=\"9000\" ",
        "<Container nome=\"Reel 2\" tipo=\"0\" group=\"\" carr=\"-1\" perm=\"\" altSup=\"0\" ",
        "<Container nome=\"Basket\" tipo=\"1\" group=\"\" descr=\"Basket 14 m\" diamExt=\"14000\" "
        "diamInt=\"6000\" largura=\"4000\" pCont=\"45000\" cap=\"1200000\" diamExtRed=\"0\" diamIntRed=\"0\" "
        "fSegPeso=\"1.2\" fSegVol=\"1\" x=\"0\" y=\"40.1234567890123\" vx=\"10\" vy=\"10\" rule_set=\"false\" "
        "rule_tag=\"\" rule_text=\"\" />",
        "\t\t<Grupos>\n\t\t\t<Group nome=\"Aft reels\" cor=\"3166448\">\n\t\t\t\t<Container nome=\"Reel 1\" />",
        "<Group nome=\"Spare\" cor=\"0\" />",
        "\t\t<Shape>\n\t\t\t<Coord x=\"-15\" y=\"0\" cmd=\"0\" />",
        "</Navio>\n</SpoolmarShip>\n",
    };
    for (const char* e : expected)
        EXPECT_NE(xml.find(e), std::string::npos) << e << "\n---\n" << xml;
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
}

TEST(ShipFile, LenientReading)
{
    CaptureReporter rep;
    Navio n;
    ASSERT_TRUE(load(n, dataFile("ship_lenient.vdn"), rep));
    EXPECT_TRUE(rep.messages.empty());
    EXPECT_EQ(n.lock, "maria");
    EXPECT_EQ(n.comp, 120);
    // A second type of the same name is kept, not dropped (its reels would silently
    // get another drum), and reported by the validity rules with the unknown ids.
    ASSERT_EQ(n.numCarretelTipos(), 2);
    std::vector<std::string> breaches;
    for (const auto& b : spoolmar::validate(n))
        breaches.push_back(b.text());
    EXPECT_EQ(breaches, (std::vector<std::string>{
                            "reel type \"DRUM\": diamInt: must be below diamExt (1), is 1",
                            "reel type \"DRUM\": nome: another one has this name (letter case and blanks ignored)",
                            "reel \"R1\": perm: names reel type id 9, which the ship does not hold",
                            "reel \"R1\": carr: names reel type id 9, which the ship does not hold",
                            // No type mounted: the reel keeps a new container's 1 mm drum.
                            "reel \"R2\": diamInt: must be below diamExt (1), is 1",
                            "reel \"R2\": carr: names reel type id 9, which the ship does not hold"}));
    ASSERT_EQ(n.numContainers(), 2);     // and so is a second container

    auto* r1 = dynamic_cast<Carretel*>(n.containerAt(0));
    ASSERT_TRUE(r1);
    // Unknown reel type ids are dropped; the one known type is mounted.
    ASSERT_EQ(r1->perm.size(), 1u);
    EXPECT_EQ(r1->perm[0]->id, 3);
    EXPECT_EQ(r1->carr, r1->perm[0]);
    EXPECT_EQ(r1->diamExt, 9000);
    EXPECT_EQ(r1->descr, "Drum");
    EXPECT_FALSE(r1->emGrupo);  // no group attribute
    EXPECT_FALSE(r1->rule.rule_set);  // "True" is not "true"

    auto* r2 = dynamic_cast<Carretel*>(n.containerAt(1));
    ASSERT_TRUE(r2);
    EXPECT_TRUE(r2->perm.empty());
    EXPECT_EQ(r2->carr, nullptr);
    EXPECT_EQ(r2->diamExt, 1.0);
    EXPECT_TRUE(r2->emGrupo);
    EXPECT_EQ(r2->group, "");
    EXPECT_EQ(r2->rule, (Rule{true, "9000", "Mind the crane"}));

    ASSERT_EQ(n.numGrupos(), 1);
    EXPECT_EQ(n.grupoAt(0)->cor, 0u);
    ASSERT_EQ(n.grupoAt(0)->membros.size(), 1u);  // "Ghost" names no container
    EXPECT_EQ(n.grupoAt(0)->membros[0].get(), r2);
    EXPECT_TRUE(n.shape.empty());  // no Shape element: no outline

    Navio other;
    ASSERT_TRUE(load(other, dataFile("ship_only_containers.vdn"), rep));
    EXPECT_EQ(other.numContainers(), 1);
    EXPECT_EQ(other.numCarretelTipos(), 0);
    EXPECT_EQ(other.numGrupos(), 0);
}

// Each refusal says why, in words that point at the place; the ship stays as it was and
// nothing is shown: that is the program's business.
TEST(ShipFile, BadFilesAreRefusedWithTheirCause)
{
    using spoolmar::ReadFault;
    const struct {
        const char* file;
        ReadFault fault;
        const char* detail;
    } cases[] = {
        {"no_such_file.vdn", ReadFault::NotFound, "No such file or directory"},
        {"ship_truncated.vdn", ReadFault::NotWellFormed, "(offset 200)"},
        {"ship_wrong_root.vdn", ReadFault::WrongKind, "root element <Carregamento>, not <SpoolmarShip>"},
        {"ship_missing_attribute.vdn", ReadFault::BadContent, "missing attribute 'fSegVol' of <Container>"},
        {"ship_bad_number.vdn", ReadFault::BadContent, "bad number '12,5' in attribute 'diamExtRed' of <Container>"},
        {"ship_real_length.vdn", ReadFault::BadContent, "bad number '1e3' in attribute 'comp' of <Navio>"},
        {"ship_kind3.vdn", ReadFault::BadContent, "unknown container kind 3"},
        {"ship_bad_perm.vdn", ReadFault::BadContent, "bad reel type id 'x'"},
        {"ship_no_navio.vdn", ReadFault::BadContent, "missing element <Navio> in <SpoolmarShip>"},
        {"ship_no_lock.vdn", ReadFault::BadContent, "missing attribute 'lock' of <SpoolmarShip>"},
        {"ship_rule_without_tag.vdn", ReadFault::BadContent, "missing attribute 'rule_tag' of <Container>"},
    };
    for (const auto& c : cases) {
        CaptureReporter rep;
        Navio n = ship();
        XmlDocument doc;
        doc.fileName = dataFile(c.file);
        const spoolmar::ReadResult r = loadShip(n, doc);
        EXPECT_FALSE(r) << c.file;
        EXPECT_EQ(r.fault, c.fault) << c.file;
        EXPECT_EQ(r.path, doc.fileName) << c.file;
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << c.file << ": " << r.detail;
        expectSameShip(n, ship());
        EXPECT_TRUE(rep.messages.empty()) << c.file;
    }
}

TEST(ShipFile, ReadingResetsTheShipButKeepsItsLock)
{
    Navio n = ship();
    n.lock = "ana";
    XmlDocument doc;
    ASSERT_TRUE(doc.doc.load_string("<X><Navio nome=\"N\" fver=\"1\" comp=\"5\" largura=\"6\" /></X>"));
    readNavio(n, doc.doc.child("X"));
    EXPECT_EQ(n.nome, "N");
    EXPECT_EQ(n.lock, "ana");
    EXPECT_EQ(n.numContainers(), 0);
    EXPECT_EQ(n.numGrupos(), 0);
    EXPECT_TRUE(n.shape.empty());
}

TEST(ShipFile, ReadingAndWritingDoNotDependOnTheLocale)
{
    TempDir dir;
    // A locale with a decimal comma, built into the temporary folder when the
    // machine has none installed.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool comma = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
    if (!comma) {
        const std::string cmd = "localedef -i pt_BR -f UTF-8 '" + dir.file("pt_BR.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) {
            setenv("LOCPATH", dir.path.c_str(), 1);
            comma = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
        }
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma";
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');

    CaptureReporter rep;
    Navio original = ship();
    XmlDocument doc;
    doc.fileName = dir.file("s.vdn");
    ASSERT_TRUE(saveShip(original, doc));
    Navio back;
    EXPECT_TRUE(load(back, doc.fileName, rep));
    std::setlocale(LC_NUMERIC, saved.c_str());
    unsetenv("LOCPATH");
    placeLabels(original);
    expectSameShip(original, back);
    EXPECT_NE(readFile(doc.fileName).find("rightRed=\"250.25\""), std::string::npos);
}

TEST(ShipFile, FirstSaveOfANewShip)
{
    TempDir dir;
    CaptureReporter rep;
    Navio n;
    XmlDocument doc;
    doc.fileName = dir.file("new.vdn");
    ASSERT_TRUE(saveShip(n, doc));
    EXPECT_EQ(readFile(doc.fileName),
              "<SpoolmarShip lock=\"\">\n\t<Navio nome=\"\" fver=\"1.0.0\" comp=\"1\" largura=\"1\">\n"
              "\t\t<Carreteis />\n\t\t<Containers />\n\t\t<Grupos />\n\t\t<Shape />\n\t</Navio>\n</SpoolmarShip>\n");
}

TEST(ShipFile, LockWritesOnlyTheLockOfTheLastSave)
{
    TempDir dir;
    CaptureReporter rep;
    Navio n = ship();
    XmlDocument doc;
    doc.fileName = dir.file("s.vdn");
    ASSERT_TRUE(saveShip(n, doc));
    n.nome = "Unsaved name";
    ASSERT_TRUE(writeLock(n, doc, "pedro"));
    EXPECT_EQ(n.lock, "pedro");

    Navio onDisk;
    XmlDocument other;
    other.fileName = doc.fileName;
    ASSERT_TRUE(loadShip(onDisk, other));
    EXPECT_EQ(onDisk.lock, "pedro");
    EXPECT_EQ(onDisk.nome, "Seven Seas & <Co>");

    // A save keeps the lock; a later unlock clears it.
    ASSERT_TRUE(saveShip(n, doc));
    ASSERT_TRUE(loadShip(onDisk, other));
    EXPECT_EQ(onDisk.lock, "pedro");
    EXPECT_EQ(onDisk.nome, "Unsaved name");
    ASSERT_TRUE(writeLock(n, doc, ""));
    ASSERT_TRUE(loadShip(onDisk, other));
    EXPECT_EQ(onDisk.lock, "");
    EXPECT_TRUE(rep.messages.empty());
}

TEST(ShipFile, FailedWritesKeepTheOldFileAndSayso)
{
    TempDir dir;
    CaptureReporter rep;
    Navio n = ship();
    XmlDocument doc;
    doc.fileName = dir.file("s.vdn");
    ASSERT_TRUE(saveShip(n, doc));
    const std::string before = readFile(doc.fileName);

    // The folder of the file turns into something that cannot hold files: a file
    // standing where the folder was is not writable even for root.
    const std::string blocked = dir.file("blocked");
    writeFile(blocked, "x");
    const struct {
        const char* what;
        std::string path;
        spoolmar::SaveFault fault;
        const char* message;
    } targets[] = {
        {"a folder", dir.path.string(), spoolmar::SaveFault::NotAFile,
         "%1 is not a regular file (it is a folder, pipe, socket or device) and cannot be replaced.\nNothing was saved."},
        {"inside a plain file", blocked + "/s.vdn", spoolmar::SaveFault::WriteFailed,
         "Could not write %1 (%2).\nThe file on disk is as it was."},
        {"empty name", "", spoolmar::SaveFault::NoName, "Could not save the file!"},
    };
    for (const auto& t : targets) {
        XmlDocument d;
        d.fileName = t.path;
        const spoolmar::SaveResult r = saveShip(n, d);
        EXPECT_FALSE(r) << t.what;
        EXPECT_EQ(r.fault, t.fault) << t.what;
        EXPECT_EQ(r.path, t.path) << t.what;
        EXPECT_STREQ(spoolmar::saveFaultId(r.fault), t.message) << t.what;
        EXPECT_TRUE(d.empty()) << t.what;  // the document never holds what was not written
    }
    EXPECT_TRUE(rep.messages.empty());  // the program tells the user, not the writer

    // The lock of an unwritable file stays as it was, in the ship and on disk.
    n.lock = "old";
    ASSERT_TRUE(saveShip(n, doc));
    const std::string saved = readFile(doc.fileName);
    doc.fileName = blocked + "/s.vdn";
    const spoolmar::SaveResult locked = writeLock(n, doc, "new");
    EXPECT_FALSE(locked);
    EXPECT_EQ(locked.fault, spoolmar::SaveFault::WriteFailed);
    EXPECT_EQ(n.lock, "old");
    EXPECT_EQ(doc.doc.child("SpoolmarShip").attribute("lock").value(), std::string("old"));
    EXPECT_EQ(readFile(dir.file("s.vdn")), saved);

    // A document never loaded has nothing to lock.
    XmlDocument fresh;
    fresh.fileName = dir.file("other.vdn");
    EXPECT_FALSE(writeLock(n, fresh, "x"));
    EXPECT_FALSE(std::filesystem::exists(fresh.fileName));
    EXPECT_TRUE(rep.messages.empty());

    // A read-only folder (permission bits do not stop root, so only as a plain user).
    if (geteuid() != 0) {
        doc.fileName = dir.file("s.vdn");
        n.nome = "Changed";
        ::chmod(dir.path.c_str(), 0555);
        EXPECT_FALSE(saveShip(n, doc));
        ::chmod(dir.path.c_str(), 0755);
        EXPECT_EQ(readFile(doc.fileName), saved);
    }
    (void)before;
}
