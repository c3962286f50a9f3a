#pragma once

// One stored settings value cut from a fuzz input, for the targets that read
// values from the settings store:
//   byte      kind % 5: 0 missing, 1 string, 2 DWORD, 3 multi-string, 4 binary
//   2 bytes   length L (little-endian, at most `maxText`), for every kind but missing
//   L bytes   the text (UTF-8) or the bytes; a DWORD takes the first four

#include "FuzzSupport.h"

#include "platform/registry/RegistryStore.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace orvia::fuzz {

inline QString StoredValueText(std::span<const uint8_t> bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The next value, or none when the input says it is missing.
inline std::optional<CRegistryStore::Value> NextStoredValue(ByteReader& in, std::size_t maxText)
{
    const uint8_t kind = in.Byte() % 5;
    if (kind == 0) {
        return std::nullopt;
    }
    std::size_t length = in.Byte();
    length |= std::size_t{in.Byte()} << 8;
    const std::span<const uint8_t> bytes = in.Take(std::min(length, maxText));
    switch (kind) {
    case 1:
        return CRegistryStore::Value::FromString(StoredValueText(bytes));
    case 2: {
        uint32_t number = 0;
        for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) {
            number |= uint32_t{bytes[i]} << (8 * i);
        }
        return CRegistryStore::Value::FromDword(number);
    }
    case 3:
        return CRegistryStore::Value::FromMultiString(StoredValueText(bytes).split(QChar(u'\n')));
    default:
        return CRegistryStore::Value::FromBinary({bytes.begin(), bytes.end()});
    }
}

} // namespace orvia::fuzz
