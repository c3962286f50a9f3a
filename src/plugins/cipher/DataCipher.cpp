#include "plugins/cipher/DataCipher.h"

#include "platform/codepages/CodePage.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <string>

namespace orvia::plugins {

namespace {

// The pass text's bytes are wiped before they are freed.
class PassBytes
{
public:
    explicit PassBytes(QStringView passText) : m_bytes(Utf16ToCp1252(passText)) {}
    ~PassBytes() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }
    PassBytes(const PassBytes&) = delete;
    PassBytes& operator=(const PassBytes&) = delete;

    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

bool DataCipherRun(uint8_t* buffer, size_t length, QStringView passText)
{
    if (passText.isEmpty() || length == 0)
        return true;
    Rc4Key key{};
    const bool done = DataCipherKey(passText, &key)
                      && ApplyRc4(buffer, length, key, PreferredRc4Engine());
    OPENSSL_cleanse(key.data(), key.size());
    return done;
}

} // namespace

bool DataCipherKey(QStringView passText, Rc4Key* key)
{
    const PassBytes pass(passText);
    unsigned int size = 0;
    return EVP_Digest(pass.Bytes().data(), pass.Bytes().size(), key->data(), &size, EVP_md5(), nullptr) == 1
           && size == key->size();
}

bool EncryptBuffer(uint8_t* buffer, size_t length, QStringView passText)
{
    return DataCipherRun(buffer, length, passText);
}

bool DecryptBuffer(uint8_t* buffer, size_t length, QStringView passText)
{
    return DataCipherRun(buffer, length, passText);
}

} // namespace orvia::plugins
