// Users file and login: look-ups, the login check and the write-back on any file.
#include <cstring>

#include "FuzzSupport.h"
#include "core/settings/UsersFile.h"
#include "core/settings/Usuario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    // The first bytes, up to a NUL, are the typed login; the file is all of it.
    const std::string typed(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), std::min<size_t>(size, 60)));
    const std::string path = fuzz::put("users.dat", data, size);

    spoolmar::users::Records records;
    const auto r = spoolmar::users::readUsersFile(path, records);
    for (size_t i = 0; i < records.stored.size(); ++i) {
        const Usuario u = records.user(i);
        spoolmar::users::Records copy;
        copy.append(u);
        copy.user(0);
        spoolmar::users::textProblem(spoolmar::users::Field::Login, u.getLogin());
    }
    if (r == spoolmar::users::UsersFileState::Ok)
        FUZZ_CHECK(spoolmar::users::writeUsersFile(fuzz::scratch("users-out.dat"), records));
    Usuario user;
    const LoginResult login = checkLogin(path, typed, "secret", user);
    // The built-in login opens only where it is allowed; elsewhere those words get in only
    // as a user of the file who has them (a record of the file has its key).
    Usuario builtIn;
    const bool builtInOk = checkLogin(path, "overseerx", "kvb71", builtIn) == LoginResult::Ok;
    if (spoolmar::users::builtInLoginAllowed(path))
        FUZZ_CHECK(builtInOk && builtIn.getLoginChave().empty());
    else
        FUZZ_CHECK(!builtInOk || builtIn.getLoginChave() == "overseerx");
    if (login == LoginResult::Ok)
        writeBackUser(user, path);
    lookUpUser(path, typed);
    return 0;
}
