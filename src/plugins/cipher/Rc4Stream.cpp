#include "plugins/cipher/Rc4Stream.h"

#include "platform/services/ServiceSlot.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace orvia::plugins {

namespace {

constexpr size_t kRc4StateSize = 256;

// A library context of its own with the legacy provider (RC4) loaded, so
// that the process's default context is left as it is. Built once, kept
// for the process's life; null members when the provider cannot be loaded.
class LegacyRc4Context
{
public:
    LegacyRc4Context()
    {
        m_context = OSSL_LIB_CTX_new();
        if (!m_context)
            return;
        m_legacy = OSSL_PROVIDER_load(m_context, "legacy");
        if (m_legacy)
            m_cipher = EVP_CIPHER_fetch(m_context, "RC4", nullptr);
    }
    ~LegacyRc4Context()
    {
        EVP_CIPHER_free(m_cipher);
        if (m_legacy)
            OSSL_PROVIDER_unload(m_legacy);
        OSSL_LIB_CTX_free(m_context);
    }
    LegacyRc4Context(const LegacyRc4Context&) = delete;
    LegacyRc4Context& operator=(const LegacyRc4Context&) = delete;

    const EVP_CIPHER* Cipher() const { return m_cipher; }

    // The process's context when none is installed
    // (ServiceOrDefault<LegacyRc4Context>()), destroyed at exit.
    static std::unique_ptr<LegacyRc4Context> MakeProcessDefault() { return std::make_unique<LegacyRc4Context>(); }

private:
    OSSL_LIB_CTX* m_context = nullptr;
    OSSL_PROVIDER* m_legacy = nullptr;
    EVP_CIPHER* m_cipher = nullptr;
};

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

bool ProviderRc4(uint8_t* data, size_t length, const Rc4Key& key)
{
    const EVP_CIPHER* cipher = ServiceOrDefault<LegacyRc4Context>().Cipher();
    if (!cipher)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex2(context.get(), cipher, nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(key.size())) != 1
        || EVP_EncryptInit_ex2(context.get(), nullptr, key.data(), nullptr, nullptr) != 1)
        return false;
    // EVP_EncryptUpdate takes an int count: long buffers go in pieces (RC4
    // keeps its stream position between them).
    size_t done = 0;
    while (done < length) {
        const int chunk = static_cast<int>(std::min<size_t>(length - done, INT_MAX));
        int written = 0;
        if (EVP_EncryptUpdate(context.get(), data + done, &written, data + done, chunk) != 1 || written != chunk)
            return false;
        done += static_cast<size_t>(chunk);
    }
    int tail = 0;
    return EVP_EncryptFinal_ex(context.get(), data + done, &tail) == 1 && tail == 0;
}

// The key schedule, then the key stream XORed over the bytes.
void OwnRc4(uint8_t* data, size_t length, const Rc4Key& key)
{
    std::array<uint8_t, kRc4StateSize> state{};
    for (size_t i = 0; i < state.size(); ++i)
        state[i] = static_cast<uint8_t>(i);
    uint8_t j = 0;
    for (size_t i = 0; i < state.size(); ++i) {
        j = static_cast<uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    uint8_t x = 0;
    uint8_t y = 0;
    for (size_t at = 0; at < length; ++at) {
        x = static_cast<uint8_t>(x + 1);
        y = static_cast<uint8_t>(y + state[x]);
        std::swap(state[x], state[y]);
        data[at] ^= state[static_cast<uint8_t>(state[x] + state[y])];
    }
}

} // namespace

bool ProviderRc4Available()
{
    return ServiceOrDefault<LegacyRc4Context>().Cipher() != nullptr;
}

Rc4Engine PreferredRc4Engine()
{
    return ProviderRc4Available() ? Rc4Engine::Provider : Rc4Engine::Own;
}

bool ApplyRc4(uint8_t* data, size_t length, const Rc4Key& key, Rc4Engine engine)
{
    if (length == 0)
        return true;
    if (!data)
        return false;
    if (engine == Rc4Engine::Provider)
        return ProviderRc4(data, length, key);
    OwnRc4(data, length, key);
    return true;
}

} // namespace orvia::plugins
