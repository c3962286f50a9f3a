#pragma once

// The data cipher of the automation's serialised data: a byte buffer
// enciphered or deciphered in place with RC4, keyed with the whole 128-bit
// MD5 digest of a pass text's Windows-1252 bytes (no salt). RC4 is a stream
// cipher: the buffer keeps its length, and deciphering is the same
// operation as enciphering. The pass text is only hashed: it is never
// logged or kept. See docs/formats/cipher.md.

#include "plugins/cipher/Rc4Stream.h"

#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvia::automation {
class IRecordCipher;
}

namespace orvia::plugins {

// The RC4 key of `passText`: MD5 over its Windows-1252 bytes (characters
// without one count as '?'); false when hashing fails.
bool DataCipherKey(QStringView passText, Rc4Key* key);

// Enciphers `length` bytes of `buffer` in place. An empty pass text or an
// empty buffer leaves the bytes as they are and succeeds; false when the
// key cannot be made or RC4 fails.
bool EncryptBuffer(uint8_t* buffer, size_t length, QStringView passText);
// Deciphers in place, with the same rules.
bool DecryptBuffer(uint8_t* buffer, size_t length, QStringView passText);

// The serialised records' 128-bit cipher over these two, as the automation
// asks for it (its key texts are Windows-1252 bytes).
std::unique_ptr<automation::IRecordCipher> MakeRecordCipher();

} // namespace orvia::plugins
