#pragma once

// NetworkGuid: a query's identity on the wire, 16 bytes: Data1 (4 bytes),
// Data2 and Data3 (2 bytes each), each little-endian, then the 8 bytes of
// Data4 in order. Made fresh for every query; answers carry it back.

#include <QByteArray>

#include <array>
#include <cstdint>

namespace orvia::transitions {

struct NetworkGuid
{
    static constexpr std::size_t kSize = 16;

    // A new random identity.
    static NetworkGuid Create();
    // The identity of 16 wire bytes.
    static NetworkGuid FromWire(const uint8_t* bytes);

    // Registry form: braces, upper-case hexadecimal digits 8-4-4-4-12.
    QByteArray Text() const;
    bool operator==(const NetworkGuid& other) const = default;

    std::array<uint8_t, kSize> bytes{};
};

} // namespace orvia::transitions
