// The message number of a file name (MessageNumberFromPath), from names as
// a remote command, a playlist line or a drop gives them. Promises checked:
// 1. the answer is -1 or a number from 0 to 2147483647, never a wrapped one;
// 2. the narrow and the wide form agree on a name in plain ASCII;
// 3. a number is exactly what the file name's digits spell.

#include "FuzzSupport.h"

#include "core/files/MessageNumber.h"

#include <QString>

#include <string>
#include <string_view>

using orvia::fuzz::Fail;

namespace {

bool IsPlainAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    }
    return true;
}

// The file name's digits without folder and extension, spelled again from
// the number: leading zeros aside, they must be the same.
bool SpellsTheName(std::string_view path, int32_t number)
{
    const size_t folder = path.find_last_of("/\\:");
    std::string_view name = folder == std::string_view::npos ? path : path.substr(folder + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    while (name.size() > 1 && name.front() == '0')
        name.remove_prefix(1);
    return name == std::to_string(number);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const int32_t narrow = orvia::MessageNumberFromPath(path);
    if (narrow < -1)
        Fail("number %d from a name", narrow);
    if (narrow >= 0 && !SpellsTheName(path, narrow))
        Fail("number %d is not what the name spells", narrow);
    if (IsPlainAscii(path)) {
        const QString wide = QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()));
        const int32_t fromWide = orvia::MessageNumberFromPath(wide);
        if (fromWide != narrow)
            Fail("wide form gave %d, narrow %d", fromWide, narrow);
    }
    return 0;
}
