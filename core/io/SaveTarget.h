#pragma once
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/io/SaveResult.h"

namespace spoolmar {

// Where a save of a given name lands, and whether it may: the one rule every writer of
// the programs follows.
//
// The name may be a regular file, a symbolic link to one (the file it names is written
// and the link kept) or a name not yet in use. It must never be a folder, pipe, socket
// or device, nor a file the same command reads (compared as device and inode, so
// another spelling or a link to it is caught too).
class SaveTarget {
public:
    // Resolves path and checks it against the rule; inputs are the files the command reads.
    static SaveResult resolve(const std::string& path, const std::vector<std::string>& inputs, SaveTarget& out);

    const std::string& file() const { return file_; }  // after following links
    std::string folder() const;
    bool exists() const { return exists_; }
    // The replaced file's state (valid when it exists).
    const struct stat& status() const { return status_; }

private:
    std::string file_;
    bool exists_ = false;
    struct stat status_ {};
};

}  // namespace spoolmar
