#pragma once

// The root object's serialised records in their 128-bit form, enciphered
// and deciphered by the data cipher (EncryptBuffer, DecryptBuffer). The
// plug-in host installs it as the automation's IRecordCipher while it lives.

#include "automation/ports/RecordCipher.h"

namespace orvia::plugins {

class CRecordCipherService : public automation::IRecordCipher
{
public:
    // `keyText` holds Windows-1252 bytes.
    bool Encipher(QByteArray& data, const QByteArray& keyText) override;
    bool Decipher(QByteArray& data, const QByteArray& keyText) override;
};

} // namespace orvia::plugins
