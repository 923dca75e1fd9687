#include <cstdio>

#include "Commands.h"

// Placeholder until the command lands.
int cmdResave(const Args&)
{
    std::fputs("spoolmar-cli: 'resave' is not built yet\n", stderr);
    return 2;
}
