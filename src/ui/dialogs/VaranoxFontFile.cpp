#include "ui/dialogs/VaranoxFontFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace orvia::ui {

namespace {

// The text of a NUL-terminated field; a field without a NUL ends with it.
QString VaranoxFieldText(const uint8_t* field, size_t size)
{
    const uint8_t* end = std::find(field, field + size, uint8_t{0});
    return QString::fromLatin1(reinterpret_cast<const char*>(field), static_cast<qsizetype>(end - field));
}

} // namespace

std::optional<VaranoxFontHeader> VaranoxFontHeader::Read(const uint8_t* data, size_t size)
{
    if (!data || size < kSize || std::memcmp(data, kMagic, sizeof(kMagic)) != 0)
        return std::nullopt;
    VaranoxFontHeader header;
    header.firstName = VaranoxFieldText(data + kFirstNameOffset, kFirstNameSize);
    header.secondName = VaranoxFieldText(data + kSecondNameOffset, kSecondNameSize);
    return header;
}

std::optional<VaranoxFontHeader> VaranoxFontHeader::ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    uint8_t bytes[kSize];
    const qint64 read = file.read(reinterpret_cast<char*>(bytes), static_cast<qint64>(kSize));
    if (read != static_cast<qint64>(kSize))
        return std::nullopt;
    return Read(bytes, kSize);
}

} // namespace orvia::ui
