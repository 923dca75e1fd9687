// The user-data message between the programs: parse, build, parse again the same.
#include <cstring>

#include "FuzzSupport.h"
#include "core/settings/UserMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::quiet();
    Usuario u;
    parseUserMessage(std::string(reinterpret_cast<const char*>(data), size), u);
    Usuario again;
    parseUserMessage(buildUserMessage(u), again);
    FUZZ_CHECK(std::memcmp(again.permissoes, u.permissoes, 3) == 0);
    FUZZ_CHECK(again.getLogin() == u.getLogin() && again.getIdioma() == u.getIdioma());
    return 0;
}
