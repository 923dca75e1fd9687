#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/io/SaveFaultText.h"
#include "core/settings/ChangeLock.h"
#include "core/settings/PasswordHash.h"
#include "core/settings/UsersFile.h"
#include "tools/cli/PasswordInput.h"
#include "tools/cli/StandardStreams.h"

// spoolmar-cli users: keeps the users file of the two programs. Every change rewrites the
// whole file atomically, under the file's change lock from the read to the write (two
// keepers at once must not undo each other's change); records that are not touched keep
// their bytes. Passwords are stored hashed.

namespace {

int fail(const std::string& text) { return ::fail(kExitRefused, text); }

// What the user commands take: the file, the login, and the fields to set.
struct Options {
    std::string file, login;
    std::optional<std::string> name, password, lang, perm, folder;
    bool passwordStdin = false;
};

namespace users = spoolmar::users;

bool checkText(users::Field field, const std::string& value, std::string& error)
{
    error = users::textProblem(field, value);
    return error.empty();
}

// The password when --password did not give it: from standard input or the terminal.
// An exit code when there is none.
std::optional<int> takePassword(Options& o, bool fromStdin, bool confirm)
{
    if (o.password) {
        warn(say(N_("--password shows the password to every user of this machine and keeps it in the shell "
                 "history; type it when asked, or give it with --password-stdin")));
        return std::nullopt;
    }
    std::string error;
    bool usage = false;
    o.password = readPassword(fromStdin ? PasswordSource::Stdin : PasswordSource::Terminal,
                              say(N_("Password for %1: "), {o.login}), confirm, error, usage);
    if (o.password)
        return std::nullopt;
    return usage ? usageError(error) : fail(error);
}

bool parsePerm(const std::string& text, uint8_t out[3], std::string& error)
{
    if (text.size() == 5 && text[1] == ',' && text[3] == ',') {
        const char f[3] = {text[0], text[2], text[4]};
        if (std::all_of(f, f + 3, [](char c) { return c == '0' || c == '1'; })) {
            for (int i = 0; i < 3; ++i)
                out[i] = f[i] == '1';
            return true;
        }
    }
    error = say(N_("must be three flags, 0 or 1, separated by commas (like 0,1,0), not '%1'"), {text});
    return false;
}

// Applies the optional fields; false (with error) when one is not acceptable.
bool applyOptions(const Options& o, Usuario& u, std::string& error)
{
    if (o.name) {
        if (!checkText(users::Field::FullName, *o.name, error))
            return false;
        u.setNomeCompleto(*o.name);
    }
    if (o.password) {
        if (!checkText(users::Field::Password, *o.password, error))
            return false;
        if (!users::setPassword(u, *o.password)) {
            error = "the password could not be hashed (out of memory?)";
            return false;
        }
    }
    if (o.lang) {
        if (*o.lang != "en" && *o.lang != "pt_BR") {
            error = "--lang is en or pt_BR";
            return false;
        }
        u.setIdioma(*o.lang);
    }
    if (o.perm && !parsePerm(*o.perm, u.permissoes, error))
        return false;
    if (o.folder) {
        std::string folder = *o.folder;
        // The Open dialog starts in this folder; it is kept with its trailing separator.
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
        if (!checkText(users::Field::Folder, folder, error))
            return false;
        u.setUltimaPasta(folder);
    }
    return true;
}

struct UsersFile {
    std::string path;
    users::Records records;
};

// Loads the file; a missing one is empty when allowMissing. Prints the reason on failure.
std::optional<UsersFile> load(const std::string& path, bool allowMissing)
{
    UsersFile f{path, {}};
    const users::UsersFileState r = users::readUsersFile(path, f.records);
    if (r == users::UsersFileState::Ok || (r == users::UsersFileState::Missing && allowMissing))
        return f;
    fail(shownName(path) + ": " + users::describe(r));
    return std::nullopt;
}

// Taken before the file is read, held until it has been written.
std::unique_ptr<spoolmar::ChangeLock> lockOrFail(const std::string& path)
{
    auto lock = std::make_unique<spoolmar::ChangeLock>(path);
    if (!lock->held()) {
        const std::string why = lock->error() ? say(N_("cannot make or open %1 (%2)"),
                                                      {spoolmar::ChangeLock::lockFileOf(path), std::strerror(lock->error())})
                                              : say(N_("another change of it is under way"));
        fail(say(N_("%1: cannot lock it for the change: %2; the file stays as it was"), {path, why}));
        lock.reset();
    }
    return lock;
}

int saveOrFail(const UsersFile& f)
{
    if (const spoolmar::SaveResult r = users::writeUsersFile(f.path, f.records); !r)
        return fail(spoolmar::saveFaultText(r));
    return 0;
}

// The file and the index of the user of that login; prints why not.
std::optional<std::pair<UsersFile, size_t>> loadUser(const Options& o)
{
    auto f = load(o.file, false);
    if (!f)
        return std::nullopt;
    const long i = f->records.find(o.login);
    if (i < 0) {
        fail(say(N_("no user with the login '%1'"), {o.login}));
        return std::nullopt;
    }
    return std::pair{std::move(*f), static_cast<size_t>(i)};
}

// Applies the options to the user at index i and writes the file.
int changeUser(UsersFile& f, size_t i, const Options& o)
{
    Usuario u = f.records.user(i);
    std::string error;
    // The values given are refused for their form: the command line is wrong.
    if (!applyOptions(o, u, error))
        return usageError(error);
    f.records.put(i, u);
    return saveOrFail(f);
}

int list(const Options& o)
{
    const auto readable = readableInput(o.file);
    if (!readable)
        return kExitRefused;
    auto f = load(*readable, false);
    if (!f)
        return 1;
    std::printf("%-20s %-30s %-6s %s\n", "LOGIN", "FULL NAME", "LANG", "PERMISSIONS");
    for (size_t i = 0; i < f->records.stored.size(); ++i) {
        const Usuario u = f->records.user(i);
        std::printf("%-20s %-30s %-6s %d,%d,%d\n", u.getLogin().c_str(), u.getNomeCompleto().c_str(),
                    u.getIdioma().c_str(), u.permissoes[0] ? 1 : 0, u.permissoes[1] ? 1 : 0,
                    u.permissoes[2] ? 1 : 0);
    }
    return 0;
}

int add(const Options& given)
{
    Options o = given;
    std::string error;
    const std::string& login = o.login;
    if (!checkText(users::Field::Login, login, error))
        return usageError(error);
    if (const auto rc = takePassword(o, o.passwordStdin, true))
        return *rc;
    // Held from the read to the write, so that parallel changes all hold.
    const auto lock = lockOrFail(o.file);
    if (!lock)
        return 1;
    auto f = load(o.file, true);
    if (!f)
        return 1;
    if (f->records.find(login) >= 0)
        return fail(say(N_("a user with the login '%1' exists already"), {login}));
    Usuario u;
    u.setLogin(login);
    u.setIdioma("en");
    if (!applyOptions(o, u, error))
        return usageError(error);
    f->records.append(u);
    return saveOrFail(*f);
}

int passwd(const Options& given)
{
    Options o = given;
    if (!loadUser(o))
        return 1;
    // Without a terminal the password comes from standard input, as it always has.
    if (const auto rc = takePassword(o, o.passwordStdin || !canAskPassword(), true))
        return *rc;
    // Asked before the lock is taken; the record is read again under it.
    const auto lock = lockOrFail(o.file);
    if (!lock)
        return 1;
    auto found = loadUser(o);
    if (!found)
        return 1;
    return changeUser(found->first, found->second, o);
}

int set(const Options& o)
{
    const auto lock = lockOrFail(o.file);
    if (!lock)
        return 1;
    auto found = loadUser(o);
    if (!found)
        return 1;
    return changeUser(found->first, found->second, o);
}

int remove(const Options& o)
{
    const auto lock = lockOrFail(o.file);
    if (!lock)
        return 1;
    auto found = loadUser(o);
    if (!found)
        return 1;
    auto& [f, i] = *found;
    f.records.stored.erase(f.records.stored.begin() + static_cast<std::ptrdiff_t>(i));
    return saveOrFail(f);
}

// Stores every password still in the old form as a hash; the rest of each record stays.
int convert(const Options& o)
{
    const auto lock = lockOrFail(o.file);
    if (!lock)
        return 1;
    auto f = load(o.file, false);
    if (!f)
        return 1;
    size_t changed = 0;
    for (size_t i = 0; i < f->records.stored.size(); ++i) {
        Usuario u = f->records.user(i);
        if (spoolmar::password::isHashed(u.getSenha()))
            continue;
        if (!users::setPassword(u, u.getSenha()))
            return fail(say(N_("a password could not be hashed (out of memory?); the file is unchanged")));
        f->records.put(i, u);
        ++changed;
    }
    if (changed == 0) {
        std::printf("every password is hashed already; the file is unchanged\n");
        return 0;
    }
    if (const int rc = saveOrFail(*f))
        return rc;
    std::printf("%zu password%s hashed\n", changed, changed == 1 ? "" : "s");
    return 0;
}

// The options of the user commands, each one only where it means something.
enum Field { kName = 1, kPassword = 2, kLang = 4, kPerm = 8, kFolder = 16 };

CLI::App* addUserCommand(CLI::App& users, const char* name, const char* what, bool login, int fields,
                         const std::shared_ptr<Options>& o)
{
    CLI::App* c = users.add_subcommand(name, what);
    c->group("Commands");
    std::string usage = login ? "FILE LOGIN" : "FILE";
    c->add_option("FILE", o->file, "the users file")->required();
    if (login)
        c->add_option("LOGIN", o->login, "the user's login")->required();
    if (fields & kPassword) {
        auto* fromStdin = c->add_flag("--password-stdin", o->passwordStdin,
                                      "read the password from the first line of standard input");
        c->add_option("--password", o->password,
                      "the password (seen by every user of the machine: better typed when asked, or "
                      "given with --password-stdin)")
            ->type_name("P")->excludes(fromStdin);
        usage += " [--password-stdin]";
    }
    if (fields & kName) {
        c->add_option("--name", o->name, "the full name")->type_name("N");
        usage += " [--name N]";
    }
    // The rest on a line of its own, under the arguments.
    if ((fields & kLang) && (fields & kName))
        usage += "\n" + std::string(std::string("usage: spoolmar-cli users ").size() + std::string(name).size() + 1, ' ');
    if (fields & kLang) {
        c->add_option("--lang", o->lang, "the language of the programs")->type_name("en|pt_BR")->check(oneOf({"en", "pt_BR"}));
        usage += std::string(usage.back() == ' ' ? "" : " ") + "[--lang en|pt_BR]";
    }
    if (fields & kPerm) {
        c->add_option("--perm", o->perm,
                      "three permission flags, 0 or 1, separated by commas: the first allows changing the "
                      "structures database in Pipebook, the second editing ships in Hullform; all three "
                      "together allow taking over another user's lock (on a ship file or the template wells)")
            ->type_name("A,B,C")
            ->check(CLI::Validator(
                [](std::string& text) {
                    uint8_t flags[3];
                    std::string error;
                    return parsePerm(text, flags, error) ? std::string() : error;
                },
                "", "flags"));
        usage += std::string(usage.back() == ' ' ? "" : " ") + "[--perm A,B,C]";
    }
    if (fields & kFolder) {
        c->add_option("--folder", o->folder, "the folder the Open dialog starts in")->type_name("F");
        usage += " [--folder F]";
    }
    setUsage(c, usage);
    return c;
}

} // namespace

Command addUsers(CLI::App& cli)
{
    CLI::App* users = cli.add_subcommand("users", "manage the users file (users.dat)");
    users->require_subcommand(1);
    setUsage(users, "list|add|passwd|set|remove|convert FILE ...\n"
                    "       spoolmar-cli users COMMAND --help");
    users->footer("Every change rewrites the whole file atomically, under a lock (FILE.lock);\nrecords not touched keep "
                  "their bytes. New and changed passwords are stored as\nsalted slow hashes.");
    auto o = std::make_shared<Options>();
    const int all = kName | kLang | kPerm | kFolder;
    struct Sub {
        CLI::App* app;
        int (*run)(const Options&);
    };
    const std::vector<Sub> subs = {
        {addUserCommand(*users, "list", "list the users", false, 0, o), list},
        {addUserCommand(*users, "add", "add a user", true, all | kPassword, o), add},
        {addUserCommand(*users, "passwd", "change a user's password", true, kPassword, o), passwd},
        {addUserCommand(*users, "set", "change a user's name, language, permissions or folder", true, all, o), set},
        {addUserCommand(*users, "remove", "remove a user", true, 0, o), remove},
        {addUserCommand(*users, "convert", "store every password still kept in the old, readable form as a hash",
                        false, 0, o),
         convert},
    };
    return {users, [o, subs] {
                for (const Sub& s : subs)
                    if (s.app->parsed()) {
                        setCommandName("spoolmar-cli users " + s.app->get_name());
                        return s.run(*o);
                    }
                return kExitUsage;
            }};
}
