#include "automation/root/SerializedRecord.h"

#include "automation/root/KeyTextCipher.h"

#include <QIODevice>
#include <QRegularExpression>

namespace orvia::automation {

namespace {

constexpr int kRecordKeyBlockSize = 10;   // the key flag and 9 zero bytes
constexpr int kRecordLegacyHeaderSize = 19; // GUID, 24-bit length

void RecordPutU16(QByteArray& out, uint16_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void RecordPutU32(QByteArray& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

uint32_t RecordGetU32(const QByteArray& bytes, int at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

bool RecordWriteAt(QIODevice& file, qint64 start, const QString& guidText, QByteArray& data,
                   const QByteArray& keyText)
{
    if (keyText.size() > kMaxKeyTextLength)
        return false;
    QUuid guid;
    if (!GuidFromText(guidText, &guid))
        return false;
    // The start offset is a 32-bit field: a file past 4 GiB cannot say where
    // its record begins.
    if (start < 0 || start > static_cast<qint64>(UINT32_MAX))
        return false;
    if (!EncipherWithKeyText(data, keyText))
        return false;
    QByteArray record = GuidBytes(guid);
    RecordPutU16(record, kRecordVersion);
    record.append(static_cast<char>(keyText.isEmpty() ? 0 : 1));
    record.append(kRecordKeyBlockSize - 1, '\0');
    RecordPutU32(record, static_cast<uint32_t>(data.size()));
    record.append(data);
    RecordPutU32(record, static_cast<uint32_t>(start));
    record.append(GuidBytes(RecordEndMarker()));
    return file.seek(start) && file.write(record) == record.size();
}

// Reads exactly `size` bytes at `at`; false on a failed seek or a short read.
bool RecordReadAt(QIODevice& file, qint64 at, qint64 size, QByteArray* out)
{
    if (at < 0 || !file.seek(at))
        return false;
    *out = file.read(size);
    return out->size() == size;
}

// The start of the last record of `wanted` and where its trailer begins;
// false when the walk back meets anything that is no record trailer.
bool RecordLocate(QIODevice& file, const QByteArray& wanted, qint64* start, qint64* trailer)
{
    const QByteArray marker = GuidBytes(RecordEndMarker());
    qint64 end = file.size();
    QByteArray bytes;
    while (end >= kRecordTrailerSize) {
        const qint64 trailerAt = end - kRecordTrailerSize;
        if (!RecordReadAt(file, trailerAt, kRecordTrailerSize, &bytes) || bytes.mid(4) != marker)
            return false;
        const qint64 recordAt = RecordGetU32(bytes, 0);
        // Each step must go backwards: a start that is not before its own
        // trailer (with room for the GUID) would walk for ever.
        if (recordAt + kRecordGuidSize > trailerAt)
            return false;
        if (!RecordReadAt(file, recordAt, kRecordGuidSize, &bytes))
            return false;
        if (bytes == wanted) {
            *start = recordAt;
            *trailer = trailerAt;
            return true;
        }
        end = recordAt;
    }
    return false;
}

// The data offset and length of the record at `start`; false on a short
// read or a length that runs past the record's trailer.
bool RecordReadHeader(QIODevice& file, qint64 start, qint64 trailer, qint64* dataAt, qint64* length)
{
    QByteArray bytes;
    if (!RecordReadAt(file, start + kRecordGuidSize, 2, &bytes))
        return false;
    const uint16_t word = static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8);
    if (word == kRecordVersion) {
        if (!RecordReadAt(file, start + kRecordGuidSize + 2 + kRecordKeyBlockSize, 4, &bytes))
            return false;
        *length = RecordGetU32(bytes, 0);
        *dataAt = start + kRecordHeaderSize;
    } else {
        // The older form: a 24-bit length, its low 16 bits first.
        if (!RecordReadAt(file, start + kRecordGuidSize + 2, 1, &bytes))
            return false;
        *length = static_cast<qint64>(static_cast<uint8_t>(bytes[0])) << 16 | word;
        *dataAt = start + kRecordLegacyHeaderSize;
    }
    return *dataAt + *length <= trailer;
}

} // namespace

QUuid RecordEndMarker()
{
    return QUuid(0xBDBAF840, 0x5834, 0x4B91, 0x93, 0xFE, 0x36, 0xB4, 0xA2, 0xEF, 0x34, 0x74);
}

bool GuidFromText(const QString& text, QUuid* guid)
{
    static const QRegularExpression braced(QStringLiteral(
        "^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    if (!braced.match(text).hasMatch())
        return false;
    *guid = QUuid::fromString(text);
    return true;
}

QByteArray GuidBytes(const QUuid& guid)
{
    QByteArray bytes;
    RecordPutU32(bytes, guid.data1);
    RecordPutU16(bytes, guid.data2);
    RecordPutU16(bytes, guid.data3);
    for (unsigned char byte : guid.data4)
        bytes.append(static_cast<char>(byte));
    return bytes;
}

bool AppendSerializedRecord(QIODevice& file, const QString& guidText, QByteArray& data, const QByteArray& keyText)
{
    return RecordWriteAt(file, file.size(), guidText, data, keyText);
}

bool WriteSerializedRecord(QIODevice& file, const QString& guidText, QByteArray& data, const QByteArray& keyText)
{
    return RecordWriteAt(file, file.pos(), guidText, data, keyText);
}

bool FindSerializedRecord(QIODevice& file, const QString& guidText, QByteArray* data, bool readData,
                          const QByteArray& keyText)
{
    QUuid guid;
    if (!GuidFromText(guidText, &guid))
        return false;
    qint64 start = 0;
    qint64 trailer = 0;
    qint64 dataAt = 0;
    qint64 length = 0;
    bool found = RecordLocate(file, GuidBytes(guid), &start, &trailer)
                 && RecordReadHeader(file, start, trailer, &dataAt, &length);
    if (found && readData) {
        QByteArray bytes;
        found = RecordReadAt(file, dataAt, length, &bytes) && DecipherWithKeyText(bytes, keyText);
        if (found && data)
            *data = std::move(bytes);
    }
    file.seek(0);
    return found;
}

} // namespace orvia::automation
