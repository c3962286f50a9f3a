#pragma once

// The cipher of serialised data records: RC4 over the data in place, its
// key derived from the MD5 digest of a short key text (at most 8
// characters). The key takes the first 5 digest bytes followed by 11 zero
// bytes, as the records written on the original platform's base
// cryptographic provider have them; the setting "Serialized Key Bits" in
// the section "Settings" set to 128 takes all 16 digest bytes instead (the
// records of an enhanced provider). The same key text deciphers what it
// enciphered; an empty key text leaves the data as they are.

#include <QByteArray>

#include <cstdint>

namespace orvia::automation {

// The longest key text a record takes.
inline constexpr int kMaxKeyTextLength = 8;

// The key lengths the setting chooses between.
inline constexpr int32_t kKeyBitsBase = 40;
inline constexpr int32_t kKeyBitsFull = 128;

// The 16 RC4 key bytes of `keyText` for a key of `keyBits` (40 or 128;
// any other value is taken as 40).
QByteArray DeriveRecordKey(const QByteArray& keyText, int32_t keyBits);

// The key length the settings choose (40 unless "Serialized Key Bits" is 128).
int32_t RecordKeyBits();

// RC4 with the derived key over `data` in place; true also for an empty
// key text (nothing done). RC4 is its own inverse: deciphering is the same
// operation.
bool EncipherWithKeyText(QByteArray& data, const QByteArray& keyText);
bool DecipherWithKeyText(QByteArray& data, const QByteArray& keyText);

} // namespace orvia::automation
