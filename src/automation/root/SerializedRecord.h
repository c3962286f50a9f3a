#pragma once

// Serialised data records: blocks of bytes tagged with a GUID, appended to
// any seekable file (a message file, a plug-in's own file, the scene data
// on the clipboard) after its own content, optionally enciphered with a
// short key text (KeyTextCipher.h). docs/formats/serialized-records.md
// gives the layout. Records are only ever appended; reading walks back from
// the end of the file through the 20-byte trailers, so the last record of
// a GUID wins.
//
// The reader takes any bytes: a trailer whose start offset does not lie
// before it ends the walk (each step goes backwards), a length past the
// record's trailer is refused, and nothing is allocated beyond the file.

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <cstdint>

class QIODevice;

namespace orvia::automation {

inline constexpr int kRecordHeaderSize = 32;
inline constexpr int kRecordTrailerSize = 20;
inline constexpr int kRecordGuidSize = 16;
inline constexpr uint16_t kRecordVersion = 1;

// The end marker of every record: {BDBAF840-5834-4B91-93FE-36B4A2EF3474}.
QUuid RecordEndMarker();

// A GUID in its braced form ("{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}");
// false for any other form.
bool GuidFromText(const QString& text, QUuid* guid);

// The 16 bytes of a GUID as records store it: the 32-bit, 16-bit and
// 16-bit parts little-endian, then the 8 bytes as they are.
QByteArray GuidBytes(const QUuid& guid);

// Enciphers `data` in place with `keyText` (at most 8 characters) and
// appends one record at the end of `file`, whose size is its start offset.
// False for a longer key, a GUID that is no braced GUID or a write that
// failed; the file is unchanged when the refusal came before writing.
bool AppendSerializedRecord(QIODevice& file, const QString& guidText, QByteArray& data, const QByteArray& keyText);
// The same written at the file's current position.
bool WriteSerializedRecord(QIODevice& file, const QString& guidText, QByteArray& data, const QByteArray& keyText);

// Finds the last record of the GUID; with `readData`, its data read and
// deciphered with `keyText` into `data`. The file is left at its
// beginning. False when no such record is found or its data cannot be read.
bool FindSerializedRecord(QIODevice& file, const QString& guidText, QByteArray* data, bool readData,
                          const QByteArray& keyText);

} // namespace orvia::automation
