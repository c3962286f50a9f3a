// The legacy message file: its writer and its reader.

#include "views/legacy/VnxMessage.h"

namespace {

constexpr uint32_t kVnxKindText = 702;
constexpr uint32_t kVnxKindPicture = 715;
constexpr int kVnxDescriptionSize = 60;
constexpr int kVnxHeaderSize = 136;
constexpr uint16_t kVnxFiller = 0xABCD;
constexpr uint16_t kVnxPictureMark = 0x100C;
constexpr uint16_t kVnxEndWord = 100;
constexpr uint32_t kVnxPaletteLengthWords = 512;
constexpr uint16_t kVnxReservedMark = 0xBBBD;
constexpr int kVnxReservedBytes = 1948;
constexpr uint16_t kVnxTabSectionMark = 2;
constexpr int kVnxTabRecordSize = 26;
constexpr int kVnxTabNameRoom = 17;
constexpr int kVnxTabNameLimit = 16;
constexpr uint16_t kVnxPictureKind = 22;
constexpr uint8_t kVnxLastCellBit = 0x20;
constexpr uint8_t kVnxEmptyRowOnes = 0xFC;

class VnxBytesOut
{
public:
    void Be16(uint32_t value)
    {
        m_bytes.append(static_cast<char>((value >> 8) & 0xFF));
        m_bytes.append(static_cast<char>(value & 0xFF));
    }
    void Be32(uint32_t value)
    {
        Be16(value >> 16);
        Be16(value & 0xFFFF);
    }
    void Byte(uint32_t value) { m_bytes.append(static_cast<char>(value & 0xFF)); }
    void Zeros(int count) { m_bytes.append(count, '\0'); }
    void Bytes(const QByteArray& bytes) { m_bytes.append(bytes); }
    void Bytes(const std::vector<uint8_t>& bytes)
    {
        m_bytes.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    const QByteArray& Result() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class VnxBytesIn
{
public:
    VnxBytesIn(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Has(size_t count) const { return m_size - m_at >= count; }
    uint32_t Byte() { return m_data[m_at++]; }
    uint32_t Be16()
    {
        const uint32_t high = Byte();
        return (high << 8) | Byte();
    }
    uint32_t Be32()
    {
        const uint32_t high = Be16();
        return (high << 16) | Be16();
    }
    const uint8_t* Skip(size_t count)
    {
        const uint8_t* at = m_data + m_at;
        m_at += count;
        return at;
    }
    bool AtEnd() const { return m_at == m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A 10-bit value in a byte pair whose first byte's six upper bits hold `upper`.
void VnxPair(VnxBytesOut& out, uint32_t upper, uint32_t value)
{
    out.Byte((upper & 0xFC) | ((value >> 8) & 0x3));
    out.Byte(value & 0xFF);
}

void VnxWriteRow(VnxBytesOut& out, const orvia::legacy::VnxRow& row)
{
    const auto count = static_cast<uint32_t>(row.cells.size());
    VnxPair(out, row.empty ? kVnxLastCellBit : 0, row.y);
    VnxPair(out, row.empty ? kVnxEmptyRowOnes : 0, row.upper);
    VnxPair(out, count << 2, row.lower);
    out.Zeros(2);
    for (uint32_t i = 0; i < count; ++i) {
        const orvia::legacy::VnxCell& cell = row.cells[i];
        const bool last = i + 1 == count;
        VnxPair(out, last ? kVnxLastCellBit : 0, cell.x);
        VnxPair(out, static_cast<uint32_t>(cell.colour & 0x7) << 2, cell.y);
        VnxPair(out, static_cast<uint32_t>(cell.font & 0x3F) << 2, cell.code);
        out.Byte(0);
        out.Byte(last ? orvia::legacy::kVnxNoNextCell : i + 1);
    }
}

void VnxWriteTab(VnxBytesOut& out, const orvia::legacy::VnxTab& tab)
{
    out.Be16(static_cast<uint16_t>(tab.startX));
    out.Be16(static_cast<uint16_t>(tab.endX));
    out.Byte(tab.field);
    QByteArray name = tab.name.left(kVnxTabNameLimit);
    name.append(kVnxTabNameRoom - name.size(), '\0');
    out.Bytes(name);
    out.Byte(static_cast<uint32_t>(tab.rowSlot) << 2);
    out.Byte((static_cast<uint32_t>(tab.justification & 0x3) << 6) | (static_cast<uint32_t>(tab.size & 0x1F) << 1)
             | ((tab.style >> 3) & 0x1));
    out.Byte((static_cast<uint32_t>(tab.style & 0x7) << 5) | (tab.options & 0x1F));
    out.Byte(0);
}

std::optional<orvia::legacy::VnxMessage> VnxRefuse(QString* error, const char* reason)
{
    if (error)
        *error = QString::fromLatin1(reason);
    return std::nullopt;
}

uint32_t VnxTenBitsOf(const uint8_t* pair)
{
    return ((static_cast<uint32_t>(pair[0]) & 0x3) << 8) | pair[1];
}

} // namespace

namespace orvia::legacy {

QByteArray VnxDescription(bool withPicture, const QString& title)
{
    QByteArray text = withPicture ? QByteArrayLiteral("Orvia Text & Graphics Message") : QByteArrayLiteral("Orvia Message");
    if (!title.isEmpty())
        text += ' ' + title.toLatin1();
    return text.left(kVnxDescriptionSize);
}

uint32_t VnxNativeColour(uint32_t argb)
{
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (g << 24) | (r << 16) | (a << 8) | b;
}

uint32_t VnxSystemColour(uint32_t native)
{
    const uint32_t g = native >> 24, r = (native >> 16) & 0xFF, a = (native >> 8) & 0xFF, b = native & 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

QByteArray WriteVnxMessage(const VnxMessage& message)
{
    const bool picture = message.picture.has_value();
    VnxBytesOut out;
    out.Be32(picture ? kVnxKindPicture : kVnxKindText);
    out.Be32(0xFFFFFFFF);
    const QByteArray description = message.description.left(kVnxDescriptionSize);
    out.Bytes(description);
    out.Zeros(kVnxDescriptionSize - static_cast<int>(description.size()) + kVnxDescriptionSize + 8);

    out.Be16(message.pageFlags);
    out.Be16(kVnxFiller);
    out.Be16(0);
    out.Be16(picture ? kVnxPictureMark : kVnxFiller);
    out.Be16(kVnxEndWord);
    for (int i = 0; i < 3; ++i)
        out.Be16(kVnxFiller);

    for (int word = 0; word < kVnxTextBlockWords; ++word)
        out.Be16(word == 2 ? static_cast<uint32_t>(message.rows.size()) - 1 : message.textBlock[static_cast<size_t>(word)]);
    for (const VnxRow& row : message.rows)
        VnxWriteRow(out, row);

    out.Be32(kVnxPaletteLengthWords);
    for (uint32_t word : message.palette)
        out.Be32(word);

    out.Be16(kVnxReservedMark);
    out.Zeros(kVnxReservedBytes);

    out.Be16(kVnxTabSectionMark);
    out.Be16(static_cast<uint32_t>(message.tabs.size()) * (kVnxTabRecordSize / 2));
    out.Be16(0);
    for (const VnxTab& tab : message.tabs)
        VnxWriteTab(out, tab);

    if (picture) {
        const VnxPicture& image = *message.picture;
        out.Be32(static_cast<uint32_t>(image.width) * static_cast<uint32_t>(image.height) * 4u);
        out.Be16(1);
        out.Be16(0);
        out.Be16(kVnxPictureKind);
        out.Be16(static_cast<uint32_t>(image.width));
        out.Be16(static_cast<uint32_t>(image.height));
        out.Be16(0);
        out.Bytes(image.pixels);
        out.Be16(kVnxEndWord);
    }
    return out.Result();
}

std::optional<VnxMessage> ReadVnxMessage(const uint8_t* data, size_t size, QString* error)
{
    VnxBytesIn in(data, size);
    VnxMessage message;
    if (!in.Has(kVnxHeaderSize + 16 + kVnxTextBlockWords * 2))
        return VnxRefuse(error, "The message file is cut in its header");
    const uint32_t kind = in.Be32();
    if ((kind != kVnxKindText && kind != kVnxKindPicture) || in.Be32() != 0xFFFFFFFF)
        return VnxRefuse(error, "The file is no legacy message");
    const uint8_t* description = in.Skip(kVnxDescriptionSize);
    int length = 0;
    while (length < kVnxDescriptionSize && description[length] != 0)
        ++length;
    message.description = QByteArray(reinterpret_cast<const char*>(description), length);
    in.Skip(kVnxHeaderSize - 8 - kVnxDescriptionSize);

    message.pageFlags = static_cast<uint16_t>(in.Be16());
    in.Skip(4);
    const bool picture = in.Be16() == kVnxPictureMark;
    in.Skip(8);
    if (picture != (kind == kVnxKindPicture))
        return VnxRefuse(error, "The message's kind and its page block disagree");

    for (int word = 0; word < kVnxTextBlockWords; ++word)
        message.textBlock[static_cast<size_t>(word)] = static_cast<uint16_t>(in.Be16());
    const int32_t rowCount = message.textBlock[2] + 1;
    if (rowCount < 1 || rowCount > kVnxRowSlots)
        return VnxRefuse(error, "The message has more than 24 rows");
    for (int32_t r = 0; r < rowCount; ++r) {
        if (!in.Has(8))
            return VnxRefuse(error, "The message file is cut in a row");
        const uint8_t* header = in.Skip(8);
        VnxRow row;
        row.empty = (header[0] & kVnxLastCellBit) != 0;
        row.y = static_cast<uint16_t>(VnxTenBitsOf(header));
        row.upper = static_cast<uint16_t>(VnxTenBitsOf(header + 2));
        row.lower = static_cast<uint16_t>(VnxTenBitsOf(header + 4));
        const uint32_t cells = header[4] >> 2;
        if (cells > static_cast<uint32_t>(kVnxCellsPerRow))
            return VnxRefuse(error, "A row holds more than 63 cells");
        if (!in.Has(static_cast<size_t>(cells) * 8))
            return VnxRefuse(error, "The message file is cut in a row's cells");
        for (uint32_t c = 0; c < cells; ++c) {
            const uint8_t* bytes = in.Skip(8);
            VnxCell cell;
            cell.x = static_cast<uint16_t>(VnxTenBitsOf(bytes));
            cell.colour = static_cast<uint8_t>((bytes[2] >> 2) & 0x7);
            cell.y = static_cast<uint16_t>(VnxTenBitsOf(bytes + 2));
            cell.font = static_cast<uint8_t>(bytes[4] >> 2);
            cell.code = static_cast<uint16_t>(VnxTenBitsOf(bytes + 4));
            row.cells.push_back(cell);
        }
        message.rows.push_back(std::move(row));
    }

    if (!in.Has(4 + message.palette.size() * 4) || in.Be32() != kVnxPaletteLengthWords)
        return VnxRefuse(error, "The message's palette is cut or has another length");
    for (uint32_t& word : message.palette)
        word = in.Be32();
    if (!in.Has(2 + kVnxReservedBytes) || in.Be16() != kVnxReservedMark)
        return VnxRefuse(error, "The message's reserved block is cut or damaged");
    in.Skip(kVnxReservedBytes);

    if (!in.Has(6) || in.Be16() != kVnxTabSectionMark)
        return VnxRefuse(error, "The message's tab section is cut or damaged");
    const uint32_t tabWords = in.Be16();
    in.Skip(2);
    if (tabWords % (kVnxTabRecordSize / 2) != 0 || tabWords / (kVnxTabRecordSize / 2) > static_cast<uint32_t>(kVnxMaxTabs))
        return VnxRefuse(error, "The message has more than 200 tabs");
    const uint32_t tabs = tabWords / (kVnxTabRecordSize / 2);
    if (!in.Has(static_cast<size_t>(tabs) * kVnxTabRecordSize))
        return VnxRefuse(error, "The message file is cut in its tabs");
    for (uint32_t t = 0; t < tabs; ++t) {
        const uint8_t* bytes = in.Skip(kVnxTabRecordSize);
        VnxTab tab;
        tab.startX = static_cast<int16_t>((bytes[0] << 8) | bytes[1]);
        tab.endX = static_cast<int16_t>((bytes[2] << 8) | bytes[3]);
        tab.field = bytes[4];
        int nameLength = 0;
        while (nameLength < kVnxTabNameLimit && bytes[5 + nameLength] != 0)
            ++nameLength;
        tab.name = QByteArray(reinterpret_cast<const char*>(bytes + 5), nameLength);
        tab.rowSlot = static_cast<uint8_t>(bytes[22] >> 2);
        tab.justification = static_cast<uint8_t>(bytes[23] >> 6);
        tab.size = static_cast<uint8_t>((bytes[23] >> 1) & 0x1F);
        tab.style = static_cast<uint8_t>(((bytes[23] & 0x1) << 3) | (bytes[24] >> 5));
        tab.options = static_cast<uint8_t>(bytes[24] & 0x1F);
        message.tabs.push_back(std::move(tab));
    }

    if (picture) {
        if (!in.Has(16))
            return VnxRefuse(error, "The message file is cut in its picture");
        const uint32_t bytes = in.Be32();
        in.Skip(6);
        VnxPicture image;
        image.width = static_cast<int32_t>(in.Be16());
        image.height = static_cast<int32_t>(in.Be16());
        in.Skip(2);
        if (image.width <= 0 || image.height <= 0 || image.width > kVnxMaxPictureSide
            || image.height > kVnxMaxPictureSide
            || bytes != static_cast<uint32_t>(image.width) * static_cast<uint32_t>(image.height) * 4u)
            return VnxRefuse(error, "The message's picture has a wrong size");
        if (!in.Has(static_cast<size_t>(bytes) + 2))
            return VnxRefuse(error, "The message file is cut in its picture");
        const uint8_t* pixels = in.Skip(bytes);
        image.pixels.assign(pixels, pixels + bytes);
        if (in.Be16() != kVnxEndWord)
            return VnxRefuse(error, "The message's end word is missing");
        message.picture = std::move(image);
    }
    if (!in.AtEnd())
        return VnxRefuse(error, "The message file holds bytes after its end");
    return message;
}

} // namespace orvia::legacy
