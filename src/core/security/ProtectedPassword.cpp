#include "core/security/ProtectedPassword.h"

#include "platform/paths/PathService.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia {

namespace {

constexpr std::size_t kPasswordKeyBytes = 32;
constexpr std::size_t kPasswordNonceBytes = 12;
constexpr std::size_t kPasswordTagBytes = 16;
constexpr unsigned char kPasswordFormat = 1;
constexpr mode_t kPasswordKeyMode = 0600;
// Bound to every stored text, so that a text made for another use of the
// same key is refused.
constexpr const char kPasswordContext[] = "orvia ftp password";

using PasswordKey = std::array<unsigned char, kPasswordKeyBytes>;

struct PasswordCipherDelete
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using PasswordCipher = std::unique_ptr<EVP_CIPHER_CTX, PasswordCipherDelete>;

bool PasswordFail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

bool ReadPasswordKey(int fd, const std::string& keyFile, PasswordKey* key, std::string* error)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return PasswordFail(error, keyFile + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return PasswordFail(error, keyFile + " is not a key file only this user can read (mode 0600).");
    std::size_t got = 0;
    while (got < key->size()) {
        const ssize_t n = ::read(fd, key->data() + got, key->size() - got);
        if (n <= 0)
            return PasswordFail(error, keyFile + " is not a key file: it is too short.");
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads this user's key, making it first when `create` and it is missing.
bool LoadPasswordKey(const std::string& keyFile, bool create, PasswordKey* key, std::string* error)
{
    int fd = ::open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(keyFile).parent_path(), ec);
        if (RAND_bytes(key->data(), static_cast<int>(key->size())) != 1)
            return PasswordFail(error, "No random bytes for a password key.");
        fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPasswordKeyMode);
        if (fd >= 0) {
            const bool written = ::write(fd, key->data(), key->size()) == static_cast<ssize_t>(key->size());
            const bool closed = ::close(fd) == 0;
            if (written && closed)
                return true;
            ::unlink(keyFile.c_str());
            return PasswordFail(error, "Cannot write " + keyFile + ".");
        }
        if (errno != EEXIST)
            return PasswordFail(error, "Cannot make " + keyFile + ": " + std::strerror(errno));
        // Another process made it meanwhile: read theirs.
        fd = ::open(keyFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return PasswordFail(error, "Cannot read " + keyFile + ": " + std::strerror(errno));
    const bool ok = ReadPasswordKey(fd, keyFile, key, error);
    ::close(fd);
    return ok;
}

} // namespace

std::string DefaultPasswordKeyFile()
{
    return orvia::ServiceOrDefault<PathService>().ConfigFolder() + "/" + kPasswordKeyFileName;
}

bool ProtectPassword(std::string& password, std::string* error, const std::string& keyFile)
{
    if (password.empty())
        return true;
    PasswordKey key{};
    if (!LoadPasswordKey(keyFile, true, &key, error))
        return false;
    std::string stored(1 + kPasswordNonceBytes + password.size() + kPasswordTagBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(stored.data());
    out[0] = kPasswordFormat;
    unsigned char* nonce = out + 1;
    unsigned char* cipherText = nonce + kPasswordNonceBytes;
    unsigned char* tag = cipherText + password.size();
    if (RAND_bytes(nonce, static_cast<int>(kPasswordNonceBytes)) != 1)
        return PasswordFail(error, "No random bytes for the password's nonce.");
    PasswordCipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    const bool ok =
        context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kPasswordNonceBytes),
                            nullptr) == 1 &&
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(kPasswordContext),
                          static_cast<int>(sizeof kPasswordContext - 1)) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length, out, 1) == 1 &&
        EVP_EncryptUpdate(context.get(), cipherText, &length,
                          reinterpret_cast<const unsigned char*>(password.data()),
                          static_cast<int>(password.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), cipherText + length, &length) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kPasswordTagBytes), tag) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok)
        return PasswordFail(error, "The password could not be protected.");
    password = QByteArray::fromRawData(stored.data(), static_cast<qsizetype>(stored.size())).toBase64().toStdString();
    return true;
}

bool UnprotectPassword(std::string& password, std::string* error, const std::string& keyFile)
{
    if (password.empty())
        return true;
    const std::string stored = password;
    password.clear();
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(stored),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return PasswordFail(error, "The stored password is not Base64 text.");
    const QByteArray& bytes = *decoded;
    if (static_cast<std::size_t>(bytes.size()) < 1 + kPasswordNonceBytes + kPasswordTagBytes ||
        static_cast<unsigned char>(bytes[0]) != kPasswordFormat)
        return PasswordFail(error, "The stored password is not in a form this program writes.");
    PasswordKey key{};
    if (!LoadPasswordKey(keyFile, false, &key, error))
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const unsigned char* nonce = in + 1;
    const unsigned char* cipherText = nonce + kPasswordNonceBytes;
    const std::size_t textBytes = static_cast<std::size_t>(bytes.size()) - 1 - kPasswordNonceBytes - kPasswordTagBytes;
    std::array<unsigned char, kPasswordTagBytes> tag{};
    std::memcpy(tag.data(), cipherText + textBytes, tag.size());
    std::string plain(textBytes, '\0');
    auto* plainOut = reinterpret_cast<unsigned char*>(plain.data());
    PasswordCipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    unsigned char formatByte = kPasswordFormat;
    bool ok = context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kPasswordNonceBytes),
                                  nullptr) == 1 &&
              EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), nonce) == 1 &&
              EVP_DecryptUpdate(context.get(), nullptr, &length,
                                reinterpret_cast<const unsigned char*>(kPasswordContext),
                                static_cast<int>(sizeof kPasswordContext - 1)) == 1 &&
              EVP_DecryptUpdate(context.get(), nullptr, &length, &formatByte, 1) == 1;
    int plainLength = 0;
    if (ok && textBytes > 0) {
        ok = EVP_DecryptUpdate(context.get(), plainOut, &length, cipherText, static_cast<int>(textBytes)) == 1;
        plainLength = length;
    }
    ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(tag.size()), tag.data()) == 1 &&
         EVP_DecryptFinal_ex(context.get(), plainOut + plainLength, &length) == 1;
    OPENSSL_cleanse(key.data(), key.size());
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return PasswordFail(error, "The stored password was protected under another key or is damaged.");
    }
    password = std::move(plain);
    return true;
}

} // namespace orvia
