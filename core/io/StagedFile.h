#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/io/SaveResult.h"
#include "core/io/SaveTarget.h"

namespace spoolmar {

// A save that is written whole beside its target under a temporary name and only then
// takes the target's place, with the target's owner, group, mode, access lists and
// extended attributes. Until commit() nothing the user sees has changed; a discarded
// or failed save leaves no file behind. Several staged files committed one after the
// other make an all-or-nothing set of outputs as far as the disk allows.
class StagedFile {
public:
    StagedFile() = default;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Checks path (see SaveTarget) and creates the temporary file.
    SaveResult open(const std::string& path, const std::vector<std::string>& inputs = {});
    // The open temporary file, for writers that need a descriptor (-1 when not open).
    int descriptor() const { return fd_; }
    SaveResult write(std::string_view bytes);
    // Flushes the data to disk, carries the target's attributes over, checks the name
    // against the rule and the inputs once more, and renames.
    SaveResult commit();
    // Drops the temporary file; the target stays as it was.
    void discard();
    const std::string& target() const { return target_.file(); }

    // The temporary names of saves of file: ".NAME.spoolmar-tmp-XXXXXX" (for a name near the
    // length limit, its start and a digest of it in place of NAME).
    static bool isTemporaryName(const std::string& name, const std::string& file);

private:
    SaveResult carryAttributesOver();

    SaveTarget target_;
    std::string path_;                 // as the caller named it
    std::vector<std::string> inputs_;  // files the result must never replace
    std::string temp_;
    int fd_ = -1;
};

// Writes content to path through a StagedFile: the whole new content or the old file.
SaveResult saveFile(const std::string& path, const std::string& content, const std::vector<std::string>& inputs = {});

}  // namespace spoolmar
