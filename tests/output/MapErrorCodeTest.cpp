// The program's error codes of system and framework statuses.

#include "output/HResultToScriptError.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ErrorCodeCase
{
    uint32_t status;
    uint32_t code;
};

TEST(MapErrorCode, EachStatusGivesTheProgramsCode)
{
    const ErrorCodeCase cases[] = {
        {0, 0},
        {0x80004001u, 0xA001F102u}, // not implemented
        {0x8007000Eu, 0xA0019101u}, // out of memory
        {2, 0xA001A104u},           // file not found
        {3, 0xA001A103u},           // path not found
        {5, 0xA001A105u},           // access denied
        {1, 0xA0020001u},
        {4, 0xA0020004u},
        {0x80004005u, 0x80004005u}, // other failures unchanged
        {0xA001A100u, 0xA001A100u}, // a code of the program's own
    };
    for (const ErrorCodeCase& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(orvia::MapErrorCode(static_cast<orvia::HRESULT>(c.status))), c.code)
            << std::hex << c.status;
    }
}

} // namespace
