/*
 * Supplies test data for the validity rules: each case is a list of text edits to the demo
 * shipment plus the report line the rules must give for it. Edits are plain text replacements
 * applied in order by editedText. editedText throws when an edit finds nothing, so a change to the
 * demo files shows up as an error, not as a case that quietly tests an unchanged file. Each list
 * is built once, on its first call, and handed out by reference. EditorCase serves the ship and
 * structure editors, where a case may instead expect the whole file to be refused.
 */
#pragma once
// Shipment files that hold values which cannot be true, made from the demo shipment by
// changing one attribute (or a few), with the line that the validity rules must give.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hostile {

// Only the first occurrence changes, so each `from` carries neighbouring attributes too, such as
// the section's num beside its comp, to pin the edit to one element.
struct Edit {
    std::string from, to;  // the first occurrence of `from` becomes `to`
};

// One hostile shipment: its edits and the full report line, which names the element and its owner,
// the attribute, the bound and the value as the rules print it.
struct Case {
    const char* what;
    // Applied in order; most cases need only one.
    std::vector<Edit> edits;
    std::string line;  // a line the rules must report
};

// The demo's section lists followed by one section not yet stowed, `comp` metres long.
inline Edit unstowedOfLength(const std::string& comp)
{
    // Puts a NaoEstivados block right after the stowed sections' closing tag. The block holds one
    // section numbered U-1 with all other attributes fixed, so only comp varies between cases. The
    // rules name such a section as not yet stowed.
    return {"</Tramos>", "</Tramos>\n\t<NaoEstivados>\n\t\t<Tramo est=\"JP-4-GL\" cont=\"-1\" comp=\"" + comp +
                             "\" poco=\"0\" num=\"U-1\" obs=\"\" tipo=\"2\" cheia=\"false\" pAc=\"900\" fTer=\"1\" "
                             "fFlan=\"1\" fEnrij=\"0\" fLaps=\"0\" tTer=\"1\" tFlan=\"1\" tEnrij=\"0\" tLaps=\"0\" />"
                             "\n\t</NaoEstivados>"};
}

// A duplicate-name case renames one element onto another's name, so its line names the renamed
// element, as "rt-11 400T" against RT-11 400t. In the pipe-width case, leftRed raised to 4700
// leaves the reel a usable width of 200, below the structure's outer diameter of 245.
inline const std::vector<Case>& cases()
{
    // Built on the first call and kept for the program's life. Expected values follow the rules'
    // printing rather than the file's text: an input of 1e308 is reported as 1E308.
    static const std::vector<Case> list = {
        {"section 1e308 m long",
         {{"comp=\"1450\" poco=\"0\" num=\"MRL23-FL-01\"", "comp=\"1E308\" poco=\"0\" num=\"MRL23-FL-01\""}},
         "section \"MRL23-FL-01\" (on reel \"Reel 1\"): comp: must be 100000 or less, is 1E308"},
        {"section of negative length",
         {{"comp=\"1450\" poco=\"0\" num=\"MRL23-FL-01\"", "comp=\"-1450\" poco=\"0\" num=\"MRL23-FL-01\""}},
         "section \"MRL23-FL-01\" (on reel \"Reel 1\"): comp: must be greater than 0, is -1450"},
        {"a billion lost laps",
         {{"fLaps=\"1\" tTer=\"2\" tFlan=\"1\" tEnrij=\"0\" tLaps=\"0\" />",
           "fLaps=\"1000000000\" tTer=\"2\" tFlan=\"1\" tEnrij=\"0\" tLaps=\"0\" />"}},
         "section \"MRL23-FL-01\" (on reel \"Reel 1\"): fLaps: must be 1000 or less, is 1000000000"},
        {"carousel of outer diameter 0",
         {{"diamExt=\"24000\" diamInt=\"8000\"", "diamExt=\"0\" diamInt=\"8000\""}},
         "carousel \"Carousel\": diamExt: must be greater than 0, is 0"},
        {"carousel core above its outer diameter",
         {{"diamExt=\"24000\" diamInt=\"8000\"", "diamExt=\"24000\" diamInt=\"25000\""}},
         "carousel \"Carousel\": diamInt: must be below diamExt (24000), is 25000"},
        {"basket outer reduction beyond its depth",
         {{"cap=\"800000\" diamExtRed=\"200\"", "cap=\"800000\" diamExtRed=\"90000\""}},
         "basket \"Basket A\": diamExtRed: must be 40000 or less, is 90000"},
        {"reel hub increase of -3000",
         {{"rightRed=\"100\" diamExtRed=\"300\" diamIntRed=\"0\"", "rightRed=\"100\" diamExtRed=\"300\" diamIntRed=\"-3000\""}},
         "reel \"Reel 1\": diamIntRed: must be 0 or more, is -3000"},
        {"volume safety factor 2",
         {{"fSegPeso=\"1.05\" fSegVol=\"1.1\"", "fSegPeso=\"1.05\" fSegVol=\"2\""}},
         "reel \"Reel 1\": fSegVol: must be 1.9 or less, is 2"},
        {"reel type of width 0",
         {{"diamInt=\"4500\" largura=\"5000\"", "diamInt=\"4500\" largura=\"0\""}},
         "reel type \"RT-11 400t\": largura: must be greater than 0, is 0"},
        {"two reel types differing in letter case",
         {{"nome=\"RT-7 250t\"", "nome=\"rt-11 400T\""}},
         "reel type \"rt-11 400T\": nome: another one has this name (letter case and blanks ignored)"},
        {"reel naming a missing reel type",
         {{"carr=\"2\" perm=\"1 2 \"", "carr=\"7\" perm=\"1 2 \""}},
         "reel \"Reel 2\": carr: names reel type id 7, which the ship does not hold"},
        {"structure with its bore above its outer diameter",
         {{"diamExt=\"245\" diamInt=\"152.4\"", "diamExt=\"245\" diamInt=\"300\""}},
         "structure \"FL-6-PRD\": diamInt: must be below diamExt (245), is 300"},
        {"structure lighter full than empty",
         {{"pCheia=\"83.2\" pVazia=\"65\"", "pCheia=\"83.2\" pVazia=\"95\""}},
         "structure \"FL-6-PRD\": pVazia: must not exceed pCheia (83.2), is 95"},
        {"pipe wider than the reel's usable width",
         {{"leftRed=\"100\" rightRed=\"100\" diamExtRed=\"300\"", "leftRed=\"4700\" rightRed=\"100\" diamExtRed=\"300\""}},
         "section \"MRL23-FL-01\": diamExt: must not exceed usable width of reel \"Reel 1\" (200), is 245"},
        {"reel outer reduction of -5000",
         {{"rightRed=\"100\" diamExtRed=\"300\"", "rightRed=\"100\" diamExtRed=\"-5000\""}},
         "reel \"Reel 1\": diamExtRed: must be 0 or more, is -5000"},
        {"reel outer reduction of 1e308",
         {{"rightRed=\"100\" diamExtRed=\"300\"", "rightRed=\"100\" diamExtRed=\"1e308\""}},
         "reel \"Reel 1\": diamExtRed: must be 40000 or less, is 1E308"},
        {"wells differing only in letter case and blanks",
         {{"<Poco nome=\"BUZ-41\"", "<Poco nome=\" mrl-23\""}},
         "well \" mrl-23\": nome: another one has this name (letter case and blanks ignored)"},
        {"well named with blanks only",
         {{"<Poco nome=\"BUZ-41\"", "<Poco nome=\"   \""}},
         "well \"   \": nome: must not be blank"},
        {"section not yet stowed of -5 m", {unstowedOfLength("-5")},
         "section \"U-1\" (not yet stowed): comp: must be greater than 0, is -5"},
        {"section not yet stowed of 0 m", {unstowedOfLength("0")},
         "section \"U-1\" (not yet stowed): comp: must be greater than 0, is 0"},
        {"section not yet stowed of 1e308 m", {unstowedOfLength("1e308")},
         "section \"U-1\" (not yet stowed): comp: must be 100000 or less, is 1E308"},
        {"section not yet stowed of 100001 m", {unstowedOfLength("100001")},
         "section \"U-1\" (not yet stowed): comp: must be 100000 or less, is 100001"},
        {"structure 1e300 mm across",
         {{"diamExt=\"245\" diamInt=\"152.4\"", "diamExt=\"1e300\" diamInt=\"152.4\""}},
         "structure \"FL-6-PRD\": diamExt: must be 2000 or less, is 1E300"},
    };
    return list;
}

inline std::string readText(const std::string& path)
{
    // Binary mode keeps line ends as stored.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened inserts nothing here, so the result is an empty string rather
    // than an error.
    s << in.rdbuf();
    return s.str();
}

// `original` with the edits; throws when an edit finds nothing to change.
inline std::string editedText(const std::string& original, const std::vector<Edit>& edits)
{
    // Works on a copy. Each edit searches the text as earlier edits left it, so a later `from` may
    // match what an earlier `to` wrote.
    std::string text = original;
    for (const Edit& e : edits) {
        const auto at = text.find(e.from);
        // A `from` that is not found means the demo no longer holds the expected text; throwing
        // stops the test instead of checking an unedited file.
        if (at == std::string::npos)
            throw std::runtime_error(std::string("no '") + e.from + "' in the file");
        // Replaces exactly e.from.size() characters at the first match, so `to` may be longer or
        // shorter than `from`.
        text.replace(at, e.from.size(), e.to);
    }
    return text;
}

// The demo shipment with the case's edits; throws when an edit finds nothing to change.
inline std::string shipmentText(const std::string& demo, const Case& c) { return editedText(demo, c.edits); }

// Ship files (the demo vessel, edited) and structure databases (the demo structures,
// edited) for the editors' open paths. `line` is the head of the report's line:
// `element "name": attribute`; empty when the editor refuses the file (a value that is
// no number), and then `refusal` is a part of the message it gives.
struct EditorCase {
    const char* what;
    std::vector<Edit> edits;
    std::string line;
    // Defaults to empty, so cases that expect a report line give only three fields.
    std::string refusal = {};
};

// Cases for the ship editor's open path, each line ending at the attribute. The last two hold
// values that do not read as a usable double: the word NaN, and 1e309, which exceeds the largest
// double. Both expect the ship file refused as a whole.
inline const std::vector<EditorCase>& shipCases()
{
    static const std::vector<EditorCase> list = {
        {"carousel of outer diameter 0", {{"diamExt=\"24000\" diamInt=\"8000\"", "diamExt=\"0\" diamInt=\"8000\""}},
         "carousel \"Carousel\": diamExt"},
        {"carousel core above its outer diameter",
         {{"diamExt=\"24000\" diamInt=\"8000\"", "diamExt=\"24000\" diamInt=\"25000\""}},
         "carousel \"Carousel\": diamInt"},
        {"reel type of width 0", {{"diamInt=\"4500\" largura=\"5000\"", "diamInt=\"4500\" largura=\"0\""}},
         "reel type \"RT-11 400t\": largura"},
        {"reel type of capacity 1e308", {{"cap=\"400000\"", "cap=\"1e308\""}}, "reel type \"RT-11 400t\": cap"},
        {"reel 1e300 m along the deck", {{"x=\"-7\" y=\"-25\"", "x=\"1e300\" y=\"-25\""}}, "reel \"Reel 1\": x"},
        {"basket core increase of -1",
         {{"diamExtRed=\"200\" diamIntRed=\"100\"", "diamExtRed=\"200\" diamIntRed=\"-1\""}},
         "basket \"Basket A\": diamIntRed"},
        {"reel types differing in letter case", {{"nome=\"RT-7 250t\"", "nome=\"rt-11 400T\""}},
         "reel type \"rt-11 400T\": nome"},
        {"reel types differing in trailing blanks", {{"nome=\"RT-9 300t\"", "nome=\"RT-11 400t  \""}},
         "reel type \"RT-11 400t  \": nome"},
        {"containers differing in letter case and blanks",
         {{"Container nome=\"Reel 3\"", "Container nome=\" REEL 1\""}}, "container \" REEL 1\": nome"},
        {"reel naming a missing reel type", {{"carr=\"0\" perm=\"0 1 \"", "carr=\"9\" perm=\"0 1 \""}},
         "reel \"Reel 1\": carr"},
        {"reel type weight of NaN text", {{"pCont=\"95000\"", "pCont=\"NaN\""}}, "", "Corrupted or invalid ship file!"},
        {"reel type weight beyond a double", {{"pCont=\"95000\"", "pCont=\"1e309\""}}, "", "Corrupted or invalid ship file!"},
    };
    return list;
}

// Structure database cases test duplicates two ways. One goes by letter case, with JP-4-GL renamed
// fl-4-prd against FL-4-PRD. The other goes by a trailing blank, with FL-6-INJ renamed "FL-6-PRD
// ". A NaN weight must make the editor refuse the file.
inline const std::vector<EditorCase>& structureCases()
{
    static const std::vector<EditorCase> list = {
        {"bore above the outer diameter", {{"diamExt=\"245\" diamInt=\"152.4\"", "diamExt=\"245\" diamInt=\"300\""}},
         "structure \"FL-6-PRD\": diamInt"},
        {"codes differing in letter case", {{"cod=\"JP-4-GL\"", "cod=\"fl-4-prd\""}}, "structure \"fl-4-prd\": cod"},
        {"codes differing in trailing blanks", {{"cod=\"FL-6-INJ\"", "cod=\"FL-6-PRD \""}},
         "structure \"FL-6-PRD \": cod"},
        {"empty heavier than full", {{"pCheia=\"83.2\" pVazia=\"65\"", "pCheia=\"83.2\" pVazia=\"95\""}},
         "structure \"FL-6-PRD\": pVazia"},
        {"outer diameter 1e308", {{"diamExt=\"245\" diamInt=\"152.4\"", "diamExt=\"1e308\" diamInt=\"152.4\""}},
         "structure \"FL-6-PRD\": diamExt"},
        {"bend radius -1", {{"mbr=\"1250\"", "mbr=\"-1\""}}, "structure \"FL-4-PRD\": mbr"},
        {"full weight of NaN text", {{"pCheia=\"48.1\"", "pCheia=\"NaN\""}}, "", "Corrupted or invalid structures file!"},
    };
    return list;
}

}  // namespace hostile
