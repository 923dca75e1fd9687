#include "core/io/StagedFile.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace spoolmar {

namespace {

namespace fs = std::filesystem;

// No user names a file like this, so the clean-up never meets a file of theirs.
constexpr const char* kTempMark = ".spoolmar-tmp-";
constexpr size_t kRandomLength = 6;  // the XXXXXX of mkstemp

// The temporary's name must fit where the target's fits: a name near the folder's limit
// keeps its start and takes a digest of the whole name instead of the rest, so that the
// temporaries of two long names that start alike are still told apart.
std::string tempPrefix(const std::string& file)
{
    const std::string name = fs::path(file).filename().string();
    const size_t fixed = 1 + std::strlen(kTempMark) + kRandomLength;
    if (fixed + name.size() <= NAME_MAX)
        return "." + name + kTempMark;
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char c : name)
        digest = (digest ^ c) * 1099511628211ull;
    char hex[18];
    std::snprintf(hex, sizeof hex, "~%016llx", static_cast<unsigned long long>(digest));
    size_t keep = NAME_MAX - fixed - (sizeof hex - 1);
    // Cut on a character's first byte, so the name stays valid UTF-8.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return "." + name.substr(0, keep) + hex + kTempMark;
}

std::string systemWords(int err)
{
    return std::strerror(err);
}

// A read-only file system is no matter of the user's rights: it is told in the
// system's words, as other failed writes are.
SaveFault faultOf(int err)
{
    return err == EACCES || err == EPERM ? SaveFault::NoPermission : SaveFault::WriteFailed;
}

// Removes temporary files of earlier saves of target that died before their rename.
// Only ours, only regular files, and only those no save holds: a save in progress keeps
// a lock on its temporary file until the rename.
void removeAbandonedTemps(const std::string& dir, const std::string& target)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!StagedFile::isTemporaryName(name, target))
            continue;
        const std::string full = (fs::path(dir) / name).string();
        const int fd = ::open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        struct stat now {};
        // Locked, and the name still this file: a save that renamed it, or whose name came
        // round again, is not touched.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(full.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino)
            ::unlink(full.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

void syncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The names of path's extended attributes (access lists among them); false when they
// cannot be listed although the file system has them.
bool attributeNames(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::string buf(static_cast<size_t>(size), '\0');
    const ssize_t got = ::listxattr(path.c_str(), buf.data(), buf.size());
    if (got < 0)
        return false;
    for (size_t start = 0; start < static_cast<size_t>(got);) {
        const size_t end = buf.find('\0', start);
        names.push_back(buf.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

}  // namespace

StagedFile::~StagedFile()
{
    discard();
}

bool StagedFile::isTemporaryName(const std::string& name, const std::string& file)
{
    const std::string prefix = tempPrefix(file);
    if (name.size() != prefix.size() + kRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

SaveResult StagedFile::open(const std::string& path, const std::vector<std::string>& inputs)
{
    discard();
    if (SaveResult r = SaveTarget::resolve(path, inputs, target_); !r)
        return r;
    path_ = path;
    inputs_ = inputs;
    // Another save's clean-up may take a temporary between its making and its lock: the
    // lock is then held on a file that has no name, and a new one is made.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmpl =
            (fs::path(target_.folder()) / (tempPrefix(target_.file()) + std::string(kRandomLength, 'X'))).string();
        const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0)
            return SaveResult::failed(faultOf(errno), path, systemWords(errno));
        // Held until the rename, so that another save's clean-up leaves this file alone.
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat mine {};
        struct stat named {};
        if (locked == 0 && ::fstat(fd, &mine) == 0 && ::lstat(tmpl.c_str(), &named) == 0 &&
            mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
            fd_ = fd;
            temp_ = tmpl;
            return {};
        }
        ::close(fd);
    }
    return SaveResult::failed(SaveFault::WriteFailed, path, systemWords(EAGAIN));
}

SaveResult StagedFile::write(std::string_view bytes)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return SaveResult::failed(SaveFault::WriteFailed, target_.file(), systemWords(errno));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return {};
}

SaveResult StagedFile::carryAttributesOver()
{
    const std::string& file = target_.file();
    if (!target_.exists()) {
        // A new file gets what any program's new file gets: 0666 less the umask.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd_, 0666 & ~mask) != 0)
            return SaveResult::failed(SaveFault::WriteFailed, file, systemWords(errno));
        return {};
    }
    const struct stat& st = target_.status();
    struct stat mine {};
    ::fstat(fd_, &mine);
    // A member of the file's group, or its owner outside that group, cannot give the new
    // file the old owner and group: the rename would take the file from its owner.
    if ((mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) && ::fchown(fd_, st.st_uid, st.st_gid) != 0)
        return SaveResult::failed(SaveFault::OwnerWouldChange, file, systemWords(errno));
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd_, st.st_mode & 07777) != 0)
        return SaveResult::failed(SaveFault::OwnerWouldChange, file, systemWords(errno));
    // Access lists are extended attributes too; copied after the mode, which they refine.
    std::vector<std::string> names;
    if (!attributeNames(file, names))
        return SaveResult::failed(SaveFault::AttributesLost, file, systemWords(errno));
    for (const std::string& name : names) {
        const ssize_t size = ::getxattr(file.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return SaveResult::failed(SaveFault::AttributesLost, file, name + ": " + systemWords(errno));
        std::string value(static_cast<size_t>(size), '\0');
        const ssize_t got = ::getxattr(file.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 || ::fsetxattr(fd_, name.c_str(), value.data(), static_cast<size_t>(got), 0) != 0)
            return SaveResult::failed(SaveFault::AttributesLost, file, name + ": " + systemWords(errno));
    }
    return {};
}

SaveResult StagedFile::commit()
{
    if (fd_ < 0)
        return SaveResult::failed(SaveFault::WriteFailed, target_.file());
    // The data is on disk once fsync succeeds; the lock goes with the close after the rename.
    if (::fsync(fd_) != 0) {
        const SaveResult r = SaveResult::failed(SaveFault::WriteFailed, target_.file(), systemWords(errno));
        discard();
        return r;
    }
    if (SaveResult r = carryAttributesOver(); !r) {
        discard();
        return r;
    }
    // The name is looked at again just before the file takes its place: a link made to one
    // of the inputs while the content was written must not lead the rename onto it.
    SaveTarget now;
    if (SaveResult r = SaveTarget::resolve(path_, inputs_, now); !r) {
        discard();
        return r;
    }
    if (now.file() != target_.file()) {
        discard();
        return SaveResult::failed(SaveFault::TargetChanged, path_, now.file());
    }
    if (std::rename(temp_.c_str(), target_.file().c_str()) != 0) {
        const SaveResult r = SaveResult::failed(faultOf(errno), target_.file(), systemWords(errno));
        discard();
        return r;
    }
    ::close(fd_);
    fd_ = -1;
    temp_.clear();
    syncDirectory(target_.folder());
    removeAbandonedTemps(target_.folder(), target_.file());
    return {};
}

void StagedFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

SaveResult saveFile(const std::string& path, const std::string& content, const std::vector<std::string>& inputs)
{
    StagedFile f;
    if (SaveResult r = f.open(path, inputs); !r)
        return r;
    if (SaveResult r = f.write(content); !r)
        return r;
    return f.commit();
}

}  // namespace spoolmar
