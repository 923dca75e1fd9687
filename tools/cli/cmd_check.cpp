#include <cstdio>

#include "Commands.h"

// Placeholder until the command lands.
int cmdCheck(const Args&)
{
    std::fputs("spoolmar-cli: 'check' is not built yet\n", stderr);
    return 2;
}
