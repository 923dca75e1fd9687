// Where a save may land and what it keeps: links, pipes, devices, sockets, the
// command's own inputs, another user of the file's group, access lists, a full disk
// and the temporary files of earlier saves. Run on the real file system.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "SampleData.h"
#include "core/io/SaveFaultText.h"
#include "core/io/StagedFile.h"

using namespace sample;
using spoolmar::SaveFault;

namespace {

constexpr uid_t kDaemon = 1;   // the other owner and group of the files below
constexpr uid_t kNobody = 65534;

// Runs the save in a child process as "nobody", member of the daemon group as well as
// its own; the fault comes back as the exit status.
SaveFault saveAsGroupMember(const std::function<SaveFault()>& save)
{
    // The child drops privileges in this order because once setuid has made it nobody it may no
    // longer change its groups or group id. A failed drop exits with 100. The save's result leaves
    // as the exit status, which carries only its low eight bits.
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {kDaemon};
        if (::setgroups(1, groups) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(100);
        ::_exit(static_cast<int>(save()));
    }
    // A child ended by a signal has no exit status, so it is reported as WriteFailed.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? static_cast<SaveFault>(WEXITSTATUS(status)) : SaveFault::WriteFailed;
}

// Names are sorted so the result can be compared with a sorted expected list whatever order the
// directory lists them in.
std::vector<std::string> hiddenNames(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string()[0] == '.')
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// An access list granting daemon read and write: user::rw- user:daemon:rw- group::rw- mask::rw- other::---
std::string accessList()
{
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const uint32_t version = 2;
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 6, kDaemon}, {0x04, 6, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    // The list is packed as raw bytes: the 32-bit version, then the five entries in array order.
    // Each entry is 8 bytes (two 16-bit fields and one 32-bit one, no padding), so 4 + 5 × 8 = 44
    // bytes in all.
    std::string out(reinterpret_cast<const char*>(&version), sizeof version);
    out.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return out;
}

std::string attribute(const std::string& path, const char* name)
{
    char buf[256];
    const ssize_t n = ::getxattr(path.c_str(), name, buf, sizeof buf);
    return n < 0 ? std::string("<none>") : std::string(buf, static_cast<size_t>(n));
}

bool isRegular(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a link standing where a pipe, folder or socket was never
    // counts as regular.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

class SaveTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as a second user and to own files as another";
        ::chmod(dir.path.c_str(), 0777);
        writeFile(dir.file("t.vdf"), "old");
    }
    TempDir dir;
};

// Every name a save may meet, and what the save must do with it.
TEST_F(SaveTargetTest, WhereASaveMayLand)
{
    const std::string t = dir.file("t.vdf");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string path;                 // saved to
        std::vector<std::string> inputs;  // read by the same command
        SaveFault fault;
        std::string written;              // the file that holds "new" afterwards
    };
    // Each case is run on a freshly reset directory. The written field names the file expected to
    // hold "new", or is empty when the save must refuse and write nothing.
    const Case cases[] = {
        {"a regular file", [] {}, t, {}, SaveFault::None, t},
        {"a new name", [] {}, dir.file("new.vdf"), {}, SaveFault::None, dir.file("new.vdf")},
        {"a link to a regular file", [&] { fs::create_symlink("t.vdf", dir.file("l")); }, dir.file("l"), {},
         SaveFault::None, t},
        {"a dangling link", [&] { fs::create_symlink("made.vdf", dir.file("l")); }, dir.file("l"), {},
         SaveFault::None, dir.file("made.vdf")},
        {"a pipe", [&] { ::mkfifo(dir.file("p").c_str(), 0666); }, dir.file("p"), {}, SaveFault::NotAFile, ""},
        {"a link to a pipe",
         [&] {
             ::mkfifo(dir.file("p").c_str(), 0666);
             fs::create_symlink("p", dir.file("l"));
         },
         dir.file("l"), {}, SaveFault::NotAFile, ""},
        {"a folder", [&] { fs::create_directory(dir.file("d")); }, dir.file("d"), {}, SaveFault::NotAFile, ""},
        {"a device", [] {}, "/dev/full", {}, SaveFault::NotAFile, ""},
        {"a link to a device", [&] { fs::create_symlink("/dev/null", dir.file("l")); }, dir.file("l"), {},
         SaveFault::NotAFile, ""},
        {"a socket",
         [&] {
             // Binding a Unix socket creates its name in the directory, and the name remains after
             // the descriptor is closed. That leaves a socket file for the save to meet.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a {};
             a.sun_family = AF_UNIX;
             std::snprintf(a.sun_path, sizeof a.sun_path, "%s", dir.file("s").c_str());
             ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
             ::close(s);
         },
         dir.file("s"), {}, SaveFault::NotAFile, ""},
        {"a loop of links",
         [&] {
             // The two links point at each other, so resolving either one never reaches a file.
             fs::create_symlink("b", dir.file("a"));
             fs::create_symlink("a", dir.file("b"));
         },
         dir.file("a"), {}, SaveFault::LinkLoop, ""},
        {"the input itself", [] {}, t, {t}, SaveFault::SameAsInput, ""},
        {"the input spelt otherwise", [] {}, dir.file("./../") + dir.path.filename().string() + "/t.vdf",
         {"other.vdf", t}, SaveFault::SameAsInput, ""},
        {"a link to the input", [&] { fs::create_symlink(t, dir.file("l")); }, dir.file("l"), {t},
         SaveFault::SameAsInput, ""},
        {"the input through a link", [&] { fs::create_symlink(t, dir.file("l")); }, t, {dir.file("l")},
         SaveFault::SameAsInput, ""},
        {"a hard link of the input", [&] { fs::create_hard_link(t, dir.file("h")); }, dir.file("h"), {t},
         SaveFault::SameAsInput, ""},
        {"another file beside the input", [] {}, dir.file("out.pdf"), {t}, SaveFault::None, dir.file("out.pdf")},
    };
    // Names left by the previous case are removed and t is reset to "old" before each case, so the
    // cases do not depend on one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"l", "p", "d", "s", "a", "b", "h", "new.vdf", "made.vdf", "out.pdf"})
            fs::remove_all(dir.file(name));
        writeFile(t, "old");
        c.prepare();
        // The inputs list is what lets the save find that the target is the same file as something
        // the command reads, whether through a link, a hard link or another spelling of the path.
        const spoolmar::SaveResult r = spoolmar::saveFile(c.path, "new", c.inputs);
        EXPECT_EQ(r.fault, c.fault) << r.detail;
        // t must change only when the case writes to it, as with a link to t. Every refused or
        // elsewhere-directed save leaves it "old".
        EXPECT_EQ(readFile(t), c.written == t ? "new" : "old");
        if (!c.written.empty() && c.written != t) {
            EXPECT_EQ(readFile(c.written), "new");
        }
        // A save must not replace a pipe, folder or socket with a regular file of the same name.
        for (const char* name : {"p", "d", "s"})
            EXPECT_FALSE(isRegular(dir.file(name))) << name;
        // The streamed message is evaluated only when the expectation fails, so front() is reached
        // only on a non-empty list.
        EXPECT_TRUE(hiddenNames(dir.path).empty()) << hiddenNames(dir.path).front();
    }
}

// What a save keeps of the file it replaces, saved by root, by the owner and by another
// member of its group.
TEST_F(SaveTargetTest, OwnerGroupModeAndAttributesAreKept)
{
    const std::string t = dir.file("t.vdf");
    struct Case {
        const char* what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool acl;
        bool asGroupMember;
        SaveFault fault;
    };
    // The owner and group are set with chown before each save, so the root cases check that a save
    // by root does not hand the file to root.
    const Case cases[] = {
        {"root saves daemon's file", kDaemon, kDaemon, 0640, false, false, SaveFault::None},
        {"root saves a file with an access list", kDaemon, kDaemon, 0660, true, false, SaveFault::None},
        {"set-group-id bit", kDaemon, kDaemon, 02664, false, false, SaveFault::None},
        {"the owner saves its own file", kNobody, kDaemon, 0664, false, true, SaveFault::None},
        {"the owner with an access list", kNobody, kDaemon, 0664, true, true, SaveFault::None},
        // The rename would hand the file to nobody:nogroup; refused, the file unchanged.
        {"a group member saves daemon's file", kDaemon, kDaemon, 0664, false, true, SaveFault::OwnerWouldChange},
        {"a member of a file with an access list", kDaemon, kDaemon, 0664, true, true,
         SaveFault::OwnerWouldChange},
        {"no write permission", kDaemon, kDaemon, 0644, false, true, SaveFault::NoPermission},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(t);
        writeFile(t, "old");
        ASSERT_EQ(::chown(t.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(t.c_str(), c.mode), 0);
        // Six is the length of "survey". A user attribute is set on every case so that its
        // survival is checked whether or not an access list is present.
        ASSERT_EQ(::setxattr(t.c_str(), "user.origin", "survey", 6, 0), 0);
        if (c.acl) {
            ASSERT_EQ(::setxattr(t.c_str(), "system.posix_acl_access", accessList().data(), accessList().size(), 0), 0);
        }
        struct stat before {};
        ::stat(t.c_str(), &before);
        const std::string aclBefore = attribute(t, "system.posix_acl_access");

        // In the group-member cases the lambda runs in the forked child, where its reference to t
        // is still valid in the copied memory.
        const auto save = [&] { return spoolmar::saveFile(t, "new").fault; };
        EXPECT_EQ(c.asGroupMember ? saveAsGroupMember(save) : save(), c.fault);

        struct stat after {};
        ::stat(t.c_str(), &after);
        EXPECT_EQ(readFile(t), c.fault == SaveFault::None ? "new" : "old");
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        // st_mode includes the file type and the set-group-id bit, so the 02664 case fails if the
        // replacement loses that bit.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(attribute(t, "user.origin"), "survey");
        EXPECT_EQ(attribute(t, "system.posix_acl_access"), aclBefore);
        EXPECT_TRUE(hiddenNames(dir.path).empty()) << hiddenNames(dir.path).front();
    }
}

// A full disk: the old file stays whole and no temporary file is left.
TEST_F(SaveTargetTest, FullDiskLeavesTheOldFileAndNoLitter)
{
    const std::string mnt = dir.file("small");
    fs::create_directory(mnt);
    // The mount holds 64 KiB. The 256 × 1024 = 262144 bytes written below cannot fit, so the write
    // itself must fail.
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const std::string target = mnt + "/t.vdf";
    writeFile(target, "old content");
    const spoolmar::SaveResult r = spoolmar::saveFile(target, std::string(256 * 1024, 'x'));
    EXPECT_EQ(r.fault, SaveFault::WriteFailed);
    EXPECT_EQ(readFile(target), "old content");
    EXPECT_TRUE(hiddenNames(mnt).empty());
    ::umount(mnt.c_str());
}

// Read-only media: the system's words, not a want of rights, and the file as it was.
TEST_F(SaveTargetTest, ReadOnlyFileSystemIsToldAsSuch)
{
    const std::string mnt = dir.file("media");
    fs::create_directory(mnt);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string target = mnt + "/t.vdf";
    writeFile(target, "old content");
    // The file is written before the remount, so it exists on read-only media when the saves are
    // tried.
    ASSERT_EQ(::mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    // Both an existing file and a new name must report the system's EROFS text and must leave no
    // file behind.
    for (const std::string& path : {target, mnt + "/new.vdf"}) {
        SCOPED_TRACE(path);
        const spoolmar::SaveResult r = spoolmar::saveFile(path, "new content");
        EXPECT_EQ(r.fault, SaveFault::WriteFailed);
        EXPECT_EQ(r.detail, std::strerror(EROFS));
        EXPECT_NE(spoolmar::saveFaultText(r).find(std::strerror(EROFS)), std::string::npos);
    }
    EXPECT_EQ(readFile(target), "old content");
    EXPECT_FALSE(fs::exists(mnt + "/new.vdf"));
    ::umount(mnt.c_str());
}

// Only temporaries of this program that no save holds are cleared away; a user's own
// hidden files named like the target are theirs.
TEST_F(SaveTargetTest, OnlyAbandonedTemporariesAreRemoved)
{
    // All four must survive. The check therefore cannot rest on a six-character tail alone or on
    // the program's marker followed by a tail of another length.
    const std::vector<std::string> users = {".t.vdf.backup", ".t.vdf.keepme", ".t.vdf.abcdef", ".t.vdf.spoolmar-tmp-x"};
    for (const std::string& name : users)
        writeFile(dir.file(name), "mine");
    // Of the three marked temporaries only this one is expected to go. One is locked below and the
    // other is owned by nobody.
    writeFile(dir.file(".t.vdf.spoolmar-tmp-Ab12cd"), "abandoned");
    writeFile(dir.file(".t.vdf.spoolmar-tmp-Zz99zz"), "in progress");
    writeFile(dir.file(".t.vdf.spoolmar-tmp-NOBODY"), "another user's");
    ::chown(dir.file(".t.vdf.spoolmar-tmp-NOBODY").c_str(), kNobody, kNobody);
    // flock locks belong to an open file description. A separate open and lock by the save in this
    // same process therefore finds the file held.
    const int held = ::open(dir.file(".t.vdf.spoolmar-tmp-Zz99zz").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(spoolmar::saveFile(dir.file("t.vdf"), "new"));
    ::close(held);

    // The expected list is the user's files plus the two kept temporaries, sorted as hiddenNames
    // sorts. The abandoned Ab12cd temporary is absent from it, so it must have been removed.
    std::vector<std::string> expected = users;
    expected.push_back(".t.vdf.spoolmar-tmp-NOBODY");
    expected.push_back(".t.vdf.spoolmar-tmp-Zz99zz");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hiddenNames(dir.path), expected);
    for (const std::string& name : users)
        EXPECT_EQ(readFile(dir.file(name)), "mine");
}
