#include "tools/cli/JsonOutput.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/cli/StandardStreams.h"

Json figure(double v)
{
    // Below 2^53 every whole double is an exact integer.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        return Json(static_cast<std::int64_t>(v));
    return Json(v);
}

int printJson(const Json& j, std::FILE* to)
{
    if (to == stdout)
        return printJson(j);
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return std::fwrite(text.data(), 1, text.size(), to) == text.size() && std::fflush(to) == 0 ? 0 : 1;
}

int printJson(const Json& j)
{
    const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // A write that fails is said once, at the end of the run.
    writeOut(text);
    return 0;
}
