#include <cstdio>

#include "Commands.h"

// Placeholder until the command lands.
int cmdUsers(const Args&)
{
    std::fputs("spoolmar-cli: 'users' is not built yet\n", stderr);
    return 2;
}
