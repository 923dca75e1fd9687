#include "tools/cli/JsonOutput.h"

#include <cstdio>
#include <string>

int printJson(const Json& j)
{
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
