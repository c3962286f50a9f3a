#include "automation/root/KeyTextCipher.h"

#include "automation/ports/RecordEncryption.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include <QCryptographicHash>

#include <array>
#include <utility>

namespace orvia::automation {

namespace {

constexpr int kRecordKeyBytes = 16;
constexpr int kBaseKeyDigestBytes = 5;

// RC4: the key schedule, then the key stream XORed over the bytes.
void RecordRc4(QByteArray& data, const QByteArray& key)
{
    std::array<uint8_t, 256> state{};
    for (size_t i = 0; i < state.size(); ++i)
        state[i] = static_cast<uint8_t>(i);
    uint8_t j = 0;
    for (size_t i = 0; i < state.size(); ++i) {
        j = static_cast<uint8_t>(j + state[i] + static_cast<uint8_t>(key[static_cast<int>(i % key.size())]));
        std::swap(state[i], state[j]);
    }
    uint8_t x = 0;
    uint8_t y = 0;
    for (char& byte : data) {
        x = static_cast<uint8_t>(x + 1);
        y = static_cast<uint8_t>(y + state[x]);
        std::swap(state[x], state[y]);
        byte = static_cast<char>(static_cast<uint8_t>(byte) ^ state[static_cast<uint8_t>(state[x] + state[y])]);
    }
}

enum class RecordCipherWay
{
    Encipher,
    Decipher,
};

// The 128-bit form goes through the data cipher service when there is one;
// the 40-bit form, and the 128-bit one without the service, through the
// RC4 here.
bool RecordCipher(QByteArray& data, const QByteArray& keyText, RecordCipherWay way)
{
    if (keyText.isEmpty())
        return true;
    const int32_t bits = RecordKeyBits();
    if (IRecordCipher* cipher = Service<IRecordCipher>(); cipher && bits == kKeyBitsFull)
        return way == RecordCipherWay::Encipher ? cipher->Encipher(data, keyText) : cipher->Decipher(data, keyText);
    RecordRc4(data, DeriveRecordKey(keyText, bits));
    return true;
}

} // namespace

QByteArray DeriveRecordKey(const QByteArray& keyText, int32_t keyBits)
{
    const QByteArray digest = QCryptographicHash::hash(keyText, QCryptographicHash::Md5);
    if (keyBits == kKeyBitsFull)
        return digest;
    QByteArray key(kRecordKeyBytes, '\0');
    for (int i = 0; i < kBaseKeyDigestBytes; ++i)
        key[i] = digest[i];
    return key;
}

int32_t RecordKeyBits()
{
    const int bits = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"),
                                                              QStringLiteral("Serialized Key Bits"), kKeyBitsBase);
    return bits == kKeyBitsFull ? kKeyBitsFull : kKeyBitsBase;
}

bool EncipherWithKeyText(QByteArray& data, const QByteArray& keyText)
{
    return RecordCipher(data, keyText, RecordCipherWay::Encipher);
}

bool DecipherWithKeyText(QByteArray& data, const QByteArray& keyText)
{
    return RecordCipher(data, keyText, RecordCipherWay::Decipher);
}

} // namespace orvia::automation
