#pragma once

// IRecordCipher: the cipher of the root object's serialised data records in
// their 128-bit form (RC4 keyed with the whole MD5 digest of the key text).
// The plug-in host's data cipher on libcrypto implements it and installs it
// as a service; without one the records' own RC4 does the same work, so a
// record reads back either way.
//
// Implemented by: the plug-in host's data cipher (`MakeRecordCipher`, src/plugins/cipher/DataCipher.h)

#include <QByteArray>

namespace orvia::automation {

class IRecordCipher
{
public:
    virtual ~IRecordCipher() = default;
    // RC4 over `data` in place with the key of `keyText` (its Windows-1252
    // bytes); true also for an empty key text (nothing done), false on failure.
    virtual bool Encipher(QByteArray& data, const QByteArray& keyText) = 0;
    virtual bool Decipher(QByteArray& data, const QByteArray& keyText) = 0;
};

} // namespace orvia::automation
