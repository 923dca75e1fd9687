#include <cstdio>

#include "Commands.h"

// Placeholder until the command lands.
int cmdCalc(const Args&)
{
    std::fputs("spoolmar-cli: 'calc' is not built yet\n", stderr);
    return 2;
}
