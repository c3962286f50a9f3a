#include "plugins/cipher/RecordCipherService.h"

#include "platform/text/CodePage.h"
#include "plugins/cipher/DataCipher.h"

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

} // namespace

bool CRecordCipherService::Encipher(QByteArray& data, const QByteArray& keyText)
{
    return EncryptBuffer(RecordBytes(data), static_cast<size_t>(data.size()), RecordPassText(keyText));
}

bool CRecordCipherService::Decipher(QByteArray& data, const QByteArray& keyText)
{
    return DecryptBuffer(RecordBytes(data), static_cast<size_t>(data.size()), RecordPassText(keyText));
}

} // namespace orvia::plugins
