#include "document/message/MessageNumbers.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace orvia {

namespace {

constexpr int32_t kLargestNumber = 99999999;

} // namespace

FreeNumbers FindFreeMessageNumbers(const QString& folder, int32_t start, int32_t count,
                                   const std::function<bool()>& cancelled,
                                   const std::function<void(int32_t)>& tested)
{
    FreeNumbers found;
    std::string prefix = folder.toStdString();
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    char name[16];
    for (int32_t number = start < 0 ? 0 : start; number <= kLargestNumber; ++number) {
        if (cancelled && cancelled())
            break;
        std::snprintf(name, sizeof name, "%08d.orv", number);
        struct stat status;
        const bool exists = ::stat((prefix + name).c_str(), &status) == 0;
        if (tested)
            tested(number);
        if (exists) {
            if (found.first >= 0)
                break;
            continue;
        }
        if (found.first < 0)
            found.first = number;
        if (found.count >= count)
            break;
        ++found.count;
    }
    return found;
}

} // namespace orvia
