#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/io/ReadResult.h"
#include "core/io/SaveResult.h"

namespace spoolmar::xml {
class SetAside;
}

// An XML document together with the file it belongs to.
class XmlDocument {
public:
    std::string fileName;
    pugi::xml_document doc;

    // Loads fileName; on failure says why (missing, not a regular file, unreadable, not
    // well-formed XML or in an encoding that is not read) and the document is empty.
    spoolmar::ReadResult load();
    // The same, with the lists the set-aside names read apart from the tree into
    // it (the tree keeps their elements, empty); they are valid while the
    // set-aside lives and the document is not loaded again.
    spoolmar::ReadResult load(spoolmar::xml::SetAside& aside);
    // The same for the bytes of a file already in memory.
    void loadText(std::string bytes);
    // Writes the document to fileName atomically (tab indentation, no declaration);
    // why not when the file could not be written, the old file then stays as it was.
    // inputs are the files the result is made from: never replaced, checked again at the
    // moment the new file takes the old one's place.
    spoolmar::SaveResult save(const std::vector<std::string>& inputs = {}) const;
    // The document as it would be saved.
    std::string toString() const;
    bool empty() const { return !doc.first_child(); }

private:
    // The reading itself; throws FileFormatError.
    void loadOrThrow(spoolmar::xml::SetAside* aside);
    spoolmar::ReadResult loadWith(spoolmar::xml::SetAside* aside);
    // Bytes that must be decoded or read the plain way, checked and parsed whole.
    void loadDecoded(std::string bytes, spoolmar::xml::SetAside* aside);
};

// A file that is not what it should be; what() is a short technical detail.
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
