#pragma once

// Interface identifiers of the pel interfaces, compared field by field.

#include <cstdint>

namespace orvia::pel {

struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    friend bool operator==(const Guid& a, const Guid& b)
    {
        if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.data4[i] != b.data4[i])
                return false;
        return true;
    }
};

constexpr Guid IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr Guid IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr Guid IID_IFileStream{0xA82E2ADF, 0xB316, 0x44E5, {0x8A, 0xFA, 0x98, 0xE9, 0x31, 0xC6, 0x30, 0xAE}};

} // namespace orvia::pel
