#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "core/settings/UsersFile.h"

// spoolmar-cli users: keeps the users file of the two programs. Every change rewrites the
// whole file atomically; records that are not touched keep their bytes.

namespace {

int fail(const std::string& text)
{
    std::fprintf(stderr, "spoolmar-cli users: %s\n", text.c_str());
    return 1;
}

void usage(std::FILE* to = stderr)
{
    std::fputs(
        "usage: spoolmar-cli users list FILE\n"
        "       spoolmar-cli users add FILE LOGIN --password P [--name N] [--lang en|pt_BR]\n"
        "                                         [--perm A,B,C] [--folder F]\n"
        "       spoolmar-cli users passwd FILE LOGIN [--password P]   (else read from standard input)\n"
        "       spoolmar-cli users set FILE LOGIN [--name N] [--lang en|pt_BR] [--perm A,B,C] [--folder F]\n"
        "       spoolmar-cli users remove FILE LOGIN\n"
        "  --perm: three flags 0 or 1 - any permission, edit ships, any permission;\n"
        "          all three allow breaking another user's lock\n",
        to);
}

struct Options {
    std::optional<std::string> name, password, lang, perm, folder;
};

// Reads the --options after the positional arguments; false on anything unknown.
bool parseOptions(const Args& args, size_t from, Options& o, std::string& error)
{
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::optional<std::string>* slot = nullptr;
        if (a == "--name")
            slot = &o.name;
        else if (a == "--password")
            slot = &o.password;
        else if (a == "--lang")
            slot = &o.lang;
        else if (a == "--perm")
            slot = &o.perm;
        else if (a == "--folder")
            slot = &o.folder;
        if (!slot) {
            error = "unknown argument '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        *slot = args[++i];
    }
    return true;
}

namespace users = spoolmar::users;

bool checkText(users::Field field, const std::string& value, std::string& error)
{
    error = users::textProblem(field, value);
    return error.empty();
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
    error = "--perm wants three flags 0 or 1 separated by commas, like 0,1,0";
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
        u.setSenha(*o.password);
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
    const users::ReadResult r = users::readUsersFile(path, f.records);
    if (r == users::ReadResult::Ok || (r == users::ReadResult::Missing && allowMissing))
        return f;
    fail(path + ": " + users::describe(r));
    return std::nullopt;
}

int saveOrFail(const UsersFile& f)
{
    if (!users::writeUsersFile(f.path, f.records))
        return fail(f.path + ": could not be written; the file is unchanged");
    return 0;
}

// The file of args[1] and the index of the user whose login is args[2]; prints why not.
std::optional<std::pair<UsersFile, size_t>> loadUser(const Args& args)
{
    auto f = load(args[1], false);
    if (!f)
        return std::nullopt;
    const long i = f->records.find(args[2]);
    if (i < 0) {
        fail("no user with the login '" + args[2] + "'");
        return std::nullopt;
    }
    return std::pair{std::move(*f), static_cast<size_t>(i)};
}

// Applies the options to the user at index i and writes the file.
int changeUser(UsersFile& f, size_t i, const Options& o)
{
    Usuario u = f.records.user(i);
    std::string error;
    if (!applyOptions(o, u, error))
        return fail(error);
    f.records.put(i, u);
    return saveOrFail(f);
}

int list(const Args& args)
{
    if (args.size() != 2) {
        usage();
        return 2;
    }
    auto f = load(args[1], false);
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

int add(const Args& args)
{
    if (args.size() < 3) {
        usage();
        return 2;
    }
    Options o;
    std::string error;
    if (!parseOptions(args, 3, o, error)) {
        fail(error);
        usage();
        return 2;
    }
    const std::string& login = args[2];
    if (!checkText(users::Field::Login, login, error))
        return fail(error);
    if (!o.password)
        return fail("a new user needs --password");
    auto f = load(args[1], true);
    if (!f)
        return 1;
    if (f->records.find(login) >= 0)
        return fail("a user with the login '" + login + "' exists already");
    Usuario u;
    u.setLogin(login);
    u.setIdioma("en");
    if (!applyOptions(o, u, error))
        return fail(error);
    f->records.append(u);
    return saveOrFail(*f);
}

int passwd(const Args& args)
{
    if (args.size() < 3) {
        usage();
        return 2;
    }
    Options o;
    std::string error;
    if (!parseOptions(args, 3, o, error) || o.name || o.lang || o.perm || o.folder) {
        fail(error.empty() ? "passwd takes only --password" : error);
        usage();
        return 2;
    }
    auto found = loadUser(args);
    if (!found)
        return 1;
    if (!o.password) {
        std::string line;
        if (!std::getline(std::cin, line))
            return fail("no password on standard input");
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        o.password = line;
    }
    return changeUser(found->first, found->second, o);
}

int set(const Args& args)
{
    if (args.size() < 3) {
        usage();
        return 2;
    }
    Options o;
    std::string error;
    if (!parseOptions(args, 3, o, error) || o.password) {
        fail(error.empty() ? "use passwd to change a password" : error);
        usage();
        return 2;
    }
    auto found = loadUser(args);
    if (!found)
        return 1;
    return changeUser(found->first, found->second, o);
}

int remove(const Args& args)
{
    if (args.size() != 3) {
        usage();
        return 2;
    }
    auto found = loadUser(args);
    if (!found)
        return 1;
    auto& [f, i] = *found;
    f.records.stored.erase(f.records.stored.begin() + static_cast<std::ptrdiff_t>(i));
    return saveOrFail(f);
}

} // namespace

int cmdUsers(const Args& args)
{
    if (args.empty()) {
        usage();
        return 2;
    }
    const std::string& sub = args[0];
    if (sub == "list")
        return list(args);
    if (sub == "add")
        return add(args);
    if (sub == "passwd")
        return passwd(args);
    if (sub == "set")
        return set(args);
    if (sub == "remove")
        return remove(args);
    if (sub == "-h" || sub == "--help" || sub == "help") {
        usage(stdout);
        return 0;
    }
    fail("unknown users command '" + sub + "'");
    usage();
    return 2;
}
