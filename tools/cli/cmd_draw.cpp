#include <cstdio>

#include "Commands.h"

// Placeholder until the command lands.
int cmdDraw(const Args&)
{
    std::fputs("spoolmar-cli: 'draw' is not built yet\n", stderr);
    return 2;
}
