// Saves that meet each other or a changing name: many writers of one file at once, a
// name near the length limit, a save killed half-way, and a name turned into a link to
// an input while the content was being written. Real processes on the real file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SampleData.h"
#include "core/io/SaveFaultText.h"
#include "core/io/StagedFile.h"

using namespace sample;
using spoolmar::SaveFault;

namespace {

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Writers of one file at the same moment never fail each other, never tear the file
// and leave nothing behind.
TEST(SaveRaces, ParallelWritersOfOneFile)
{
    TempDir dir;
    const std::string target = dir.file("shared.vdf");
    constexpr int kWriters = 6;
    constexpr int kSaves = 60;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Each writer's content is whole or not there: a line of its own letter.
            const std::string content(4096 + w * 512, static_cast<char>('a' + w));
            int failed = 0;
            for (int i = 0; i < kSaves; ++i)
                failed += !spoolmar::saveFile(target, content);
            ::_exit(failed);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed in one writer";
    }
    const std::string content = readFile(target);
    ASSERT_FALSE(content.empty());
    const char letter = content[0];
    EXPECT_EQ(content, std::string(4096 + (letter - 'a') * 512, letter)) << "a torn file";
    EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{"shared.vdf"});
}

// A name as long as the folder takes is saved like any other: the temporary beside it
// must fit too, also for names in several-byte characters.
TEST(SaveRaces, NamesNearTheLengthLimit)
{
    TempDir dir;
    const std::string accented = "\xC3\xA7";  // "ç", two bytes
    struct Case {
        const char* what;
        std::string name;
    };
    std::string multibyte;
    while (multibyte.size() + accented.size() <= 251)
        multibyte += accented;
    multibyte += ".vdf";
    const Case cases[] = {
        {"200 bytes", std::string(196, 'a') + ".vdf"},
        {"235 bytes", std::string(231, 'b') + ".vdf"},
        {"250 bytes", std::string(246, 'c') + ".vdf"},
        {"255 bytes", std::string(251, 'd') + ".vdf"},
        {"255 bytes, a common start", std::string(251, 'd').replace(250, 1, "e") + ".vdf"},
        {"two-byte characters", multibyte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file(c.name);
        const spoolmar::SaveResult first = spoolmar::saveFile(path, "one");
        EXPECT_TRUE(first) << spoolmar::saveFaultText(first);
        const spoolmar::SaveResult second = spoolmar::saveFile(path, "two");
        EXPECT_TRUE(second) << spoolmar::saveFaultText(second);
        EXPECT_EQ(readFile(path), "two");
    }
    for (const std::string& name : namesIn(dir.path))
        EXPECT_NE(name[0], '.') << "left behind: " << name;
}

// A save killed before its rename leaves a temporary; the next save of the same file
// clears it away, also for a long name.
TEST(SaveRaces, KilledSaveIsClearedByTheNext)
{
    TempDir dir;
    for (const std::string& name : {std::string("t.vdf"), std::string(251, 'k') + ".vdf"}) {
        SCOPED_TRACE(name.size());
        const std::string path = dir.file(name);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            spoolmar::StagedFile f;
            if (!f.open(path) || !f.write("half"))
                ::_exit(1);
            if (::write(ready[1], "x", 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(namesIn(dir.path).size(), 1u) << "the killed save's temporary";

        ASSERT_TRUE(spoolmar::saveFile(path, "whole"));
        EXPECT_EQ(readFile(path), "whole");
        EXPECT_EQ(namesIn(dir.path), std::vector<std::string>{name});
        fs::remove(path);
    }
}

// The name is checked again when the new file takes its place: a link made meanwhile to
// one of the inputs (or to any other file) is never followed onto it.
TEST(SaveRaces, LinkMadeWhileWritingIsNotFollowed)
{
    TempDir dir;
    const std::string ship = dir.file("ship.vdn");
    const std::string other = dir.file("other.vdf");
    writeFile(ship, "the ship");
    writeFile(other, "another file");
    struct Case {
        const char* what;
        std::string linkTo;
        SaveFault fault;
    };
    const Case cases[] = {
        {"a link to an input", ship, SaveFault::SameAsInput},
        {"a link to another file", other, SaveFault::TargetChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = dir.file("out.vdf");
        spoolmar::StagedFile f;
        ASSERT_TRUE(f.open(out, {ship}));
        ASSERT_TRUE(f.write("the plan"));
        fs::create_symlink(c.linkTo, out);
        const spoolmar::SaveResult r = f.commit();
        EXPECT_EQ(r.fault, c.fault);
        EXPECT_NE(spoolmar::saveFaultText(r).find("Nothing was saved"), std::string::npos);
        EXPECT_EQ(readFile(ship), "the ship");
        EXPECT_EQ(readFile(other), "another file");
        EXPECT_TRUE(fs::is_symlink(out));
        fs::remove(out);
        EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"other.vdf", "ship.vdn"}));
    }
}
