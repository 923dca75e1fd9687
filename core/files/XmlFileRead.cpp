/*
 * Turns a failure to load or read an XML file into a ReadResult that names the kind of fault and
 * why, for the caller to show.
 */
#include "core/files/XmlFileRead.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace spoolmar {

ReadResult whyUnread(const std::string& path)
{
    struct stat st {};
    // An empty path is reported as not found without asking stat.
    if (path.empty())
        return ReadResult::failed(ReadFault::NotFound, path, "no file name");
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        // A missing file, or a missing directory on the way to it, counts as NotFound; any other
        // stat error counts as Unreadable.
        if (err == ENOENT || err == ENOTDIR)
            return ReadResult::failed(ReadFault::NotFound, path, std::strerror(err));
        return ReadResult::failed(ReadFault::Unreadable, path, std::strerror(err));
    }
    if (!S_ISREG(st.st_mode))
        return ReadResult::failed(ReadFault::NotAFile, path, "not a regular file");
    // Permission is asked only once the path is known to be a regular file; when that passes too,
    // the file exists but reading it whole failed.
    if (::access(path.c_str(), R_OK) != 0)
        return ReadResult::failed(ReadFault::Unreadable, path, std::strerror(errno));
    return ReadResult::failed(ReadFault::Unreadable, path, "the file could not be read whole");
}

ReadResult loadXmlFile(XmlDocument& doc)
{
    // The document reads the file into memory it then owns and parses it there,
    // with no copy of the bytes, says why when it cannot, and is then empty.
    return doc.load();
}

ReadResult loadXmlFile(XmlDocument& doc, xml::SetAside& aside)
{
    return doc.load(aside);
}

ReadResult parseXmlDocument(const XmlDocument& doc, const char* root, const std::function<ReadResult()>& parse)
{
    const pugi::xml_node element = doc.doc.document_element();
    // A document without any element fails here as well, with an empty root name in the message.
    if (!element || std::strcmp(element.name(), root) != 0)
        return ReadResult::failed(ReadFault::WrongKind, doc.fileName,
                                  std::string("root element <") + element.name() + ">, not <" + root + ">");
    try {
        ReadResult r = parse();
        // A failure that names no file is given the document's file name.
        if (!r && r.path.empty())
            r.path = doc.fileName;
        return r;
    } catch (const std::exception& e) {
        return ReadResult::failed(ReadFault::BadContent, doc.fileName, e.what());
    }
}

}  // namespace spoolmar
