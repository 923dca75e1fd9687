#pragma once
#include <stdexcept>
#include <string>

#include <pugixml.hpp>

#include "core/files/SaveResult.h"

// An XML document together with the file it belongs to.
class XmlDocument {
public:
    std::string fileName;
    pugi::xml_document doc;

    // Loads fileName; throws FileFormatError when it is missing, not a regular file,
    // not well-formed XML or in an encoding that is not read. The document is then empty.
    void load();
    // The same for the bytes of a file already in memory.
    void loadText(std::string bytes);
    // Writes the document to fileName atomically (tab indentation, no declaration);
    // why not when the file could not be written, the old file then stays as it was.
    spoolmar::SaveResult save() const;
    // The document as it would be saved.
    std::string toString() const;
    bool empty() const { return !doc.first_child(); }
};

// A file that is not what it should be; what() is a short technical detail.
class FileFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
