// The root object's serialised records in their 128-bit form, enciphered
// and deciphered by the data cipher. The plug-in host installs it as the
// automation's IRecordCipher while it lives.

#include "plugins/cipher/DataCipher.h"

#include "automation/ports/RecordEncryption.h"
#include "platform/codepages/CodePage.h"

#include <string_view>

namespace orvia::plugins {

namespace {

QString RecordPassText(const QByteArray& keyText)
{
    return Cp1252ToUtf16(std::string_view(keyText.constData(), static_cast<size_t>(keyText.size())));
}

uint8_t* RecordBytes(QByteArray& data)
{
    return reinterpret_cast<uint8_t*>(data.data());
}

class CRecordCipher final : public automation::IRecordCipher
{
public:
    // `keyText` holds Windows-1252 bytes.
    bool Encipher(QByteArray& data, const QByteArray& keyText) override
    {
        return EncryptBuffer(RecordBytes(data), static_cast<size_t>(data.size()), RecordPassText(keyText));
    }
    bool Decipher(QByteArray& data, const QByteArray& keyText) override
    {
        return DecryptBuffer(RecordBytes(data), static_cast<size_t>(data.size()), RecordPassText(keyText));
    }
};

} // namespace

std::unique_ptr<automation::IRecordCipher> MakeRecordCipher()
{
    return std::make_unique<CRecordCipher>();
}

} // namespace orvia::plugins
