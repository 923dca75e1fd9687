#pragma once
#include <string>
#include <vector>

namespace spoolmar {

// A signature line of the cover: who did it and when (dates as YYYY-MM-DD).
struct Signature {
    std::string name;
    std::string date;
    bool operator==(const Signature&) const = default;
};

// One entry of the document's revision history.
struct Revision {
    std::string number;
    std::string date;
    std::string author;
    std::string description;
    bool operator==(const Revision&) const = default;
};

// What the report's cover page says: the client's references for the shipment
// document and who prepared, checked and approved it. Empty texts are left blank on
// the page (a signature written by hand).
struct CoverPage {
    std::string customer;
    std::string vessel;
    std::string project;  // the voyage or project
    std::string documentNumber;
    std::string revision;
    std::string issueDate;
    Signature prepared;
    Signature checked;
    Signature approved;
    std::vector<Revision> history;  // oldest first

    // Nothing entered: the file holds no cover, and the report prints none unless asked.
    bool empty() const { return *this == CoverPage{}; }
    bool operator==(const CoverPage&) const = default;
};

}  // namespace spoolmar
