#include "core/files/SystemError.h"

#include <cstring>

namespace orvia {

std::string FormatSystemError(const char* operation, int errorCode, std::string* out)
{
    const std::string name = operation ? operation : "";
    // strerrordesc_np answers null for a code without a text of its own,
    // where strerror would make one up ("Unknown error 9999").
    const char* text = ::strerrordesc_np(errorCode);
    std::string line = text ? name + " failed: " + text : name + " failed; Unknown Error";
    if (out)
        *out = line;
    return line;
}

} // namespace orvia
