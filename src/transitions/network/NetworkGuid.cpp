#include "transitions/network/NetworkGuid.h"

#include <QUuid>

#include <algorithm>

namespace orvia::transitions {

NetworkGuid NetworkGuid::Create()
{
    const QUuid id = QUuid::createUuid();
    NetworkGuid guid;
    auto put = [&guid](std::size_t at, uint64_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            guid.bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    put(0, id.data1, 4);
    put(4, id.data2, 2);
    put(6, id.data3, 2);
    std::copy(std::begin(id.data4), std::end(id.data4), guid.bytes.begin() + 8);
    return guid;
}

NetworkGuid NetworkGuid::FromWire(const uint8_t* bytes)
{
    NetworkGuid guid;
    std::copy(bytes, bytes + kSize, guid.bytes.begin());
    return guid;
}

QByteArray NetworkGuid::Text() const
{
    auto value = [this](std::size_t at, std::size_t width) {
        uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) {
            v |= static_cast<uint64_t>(bytes[at + i]) << (8 * i);
        }
        return v;
    };
    QUuid id(static_cast<uint32_t>(value(0, 4)), static_cast<uint16_t>(value(4, 2)),
             static_cast<uint16_t>(value(6, 2)), bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13],
             bytes[14], bytes[15]);
    return id.toString(QUuid::WithBraces).toUpper().toLatin1();
}

} // namespace orvia::transitions
