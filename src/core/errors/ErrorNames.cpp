#include "core/errors/ErrorNames.h"

namespace orvia {

namespace {

struct ErrorCodeName
{
    uint32_t code;
    const char* name;
};

constexpr ErrorCodeName kErrorCodeNames[] = {
    {0xA0019000u, "Resource Section"},
    {0xA0019100u, "MemoryGroup"},
    {0xA0019101u, "Out Of Memory"},
    {0xA0019102u, "Overflow"},
    {0xA001A000u, "IO Section"},
    {0xA001A100u, "FileGroup"},
    {0xA001A101u, "Host Not Found"},
    {0xA001A102u, "Drive Not Found"},
    {0xA001A103u, "PathNotFound"},
    {0xA001A104u, "FileNotFound"},
    {0xA001A105u, "Access Denied"},
    {0xA001A106u, "Invalid File Format"},
    {0xA001A107u, "Invalid File Type"},
    {0xA001A108u, "Language Filename"},
    {0xA001A109u, "Filename Too Long"},
    {0xA001F000u, "Misc Section"},
    {0xA001F100u, "MiscGroup"},
    {0xA001F101u, "Unknown"},
    {0xA001F102u, "Not Implemented"},
    {0xA001F103u, "Internal"},
    {0xA001F104u, "Abort"},
    {0xA001F200u, "Macro Group"},
    {0xA001F201u, "Macro - No Engine"},
    {0xA001F202u, "Macro Warmup Engine"},
    {0xA001F203u, "Macro Engine Disabled"},
    {0xA001F204u, "Macro - File Not Found"},
    {0xA001F205u, "Macro Exception"},
    {0xA001F206u, "Macro - Regex Failed"},
    {0xA001F207u, "Macro - Hot Key Mapping"},
    {0xA001F208u, "Macro - Hot Key Assign"},
    {0xA001F209u, "Macro - Duplicate"},
    {0xA001F20Au, "Macro - None Selected"},
    {0xA001F20Bu, "Macro - Not Recording"},
    {0xA001F20Cu, "Macro - Invalid Name"},
    {0xA001F20Du, "Macro Does Not Exist"},
    {0xA001F20Eu, "Macro Executing"},
};

} // namespace

const char* GetErrorName(uint32_t code)
{
    for (const ErrorCodeName& entry : kErrorCodeNames) {
        if (entry.code == code)
            return entry.name;
    }
    return "";
}

} // namespace orvia
