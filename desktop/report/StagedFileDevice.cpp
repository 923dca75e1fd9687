/*
 * Passes each write through to the staged file until one fails; from then on every write is
 * refused.
 */
#include "desktop/report/StagedFileDevice.h"

#include <string_view>

namespace spoolmar::report {

qint64 StagedFileDevice::writeData(const char* data, qint64 size)
{
    if (!result_)
        return -1;
    SaveResult r = file_.write(std::string_view(data, static_cast<size_t>(size)));
    if (!r) {
        // The first failure stays in result_, since the writer above does not report it.
        result_ = std::move(r);
        return -1;
    }
    written_ += size;
    return size;
}

}  // namespace spoolmar::report
