// The data cipher: RC4 by both engines against the published test vectors
// (RFC 6229, the 128-bit key 0x0102...10), the pass text's key, and the
// root object's serialised records in their 128-bit form, which reach the
// cipher through the service the plug-in host installs.

#include "automation/root/KeyTextCipher.h"
#include "automation/root/OrviaObject.h"
#include "platform/registry/RegistryStore.h"
#include "plugins/cipher/DataCipher.h"
#include "plugins/cipher/Rc4Stream.h"
#include "platform/dispatch/Variant.h"
#include "plugins/host/PluginHost.h"
#include "support/TempDir.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::plugins;

std::vector<uint8_t> Hex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

Rc4Key KeyOf(const std::string& hex)
{
    const std::vector<uint8_t> bytes = Hex(hex);
    Rc4Key key{};
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

struct Rc4Vector
{
    size_t offset;
    const char* stream;
};

// RFC 6229, section 2, key length 128 bits, key 0x0102030405060708090a0b0c0d0e0f10.
const Rc4Vector kRfc6229Key128[] = {
    {0x0000, "9ac7cc9a609d1ef7b2932899cde41b97"}, {0x0010, "5248c4959014126a6e8a84f11d1a9e1c"},
    {0x00f0, "065902e4b620f6cc36c8589f66432f2b"}, {0x0100, "d39d566bc6bce3010768151549f3873f"},
    {0x03f0, "e7a72574f8782ae26aabcf9ebcd66065"}, {0x0ff0, "ff38265c1642c1abe8d3c2fe5e572bf8"},
    {0x1000, "a36a4c301ae8ac13610ccbc12256cacc"},
};

class Rc4EngineTest : public ::testing::TestWithParam<Rc4Engine>
{
};

TEST_P(Rc4EngineTest, KeyStreamMatchesTheRfc6229Vectors)
{
    if (GetParam() == Rc4Engine::Provider) {
        ASSERT_TRUE(ProviderRc4Available()) << "libcrypto's legacy provider gives RC4 here";
    }
    std::vector<uint8_t> zeros(0x1010, 0);
    ASSERT_TRUE(ApplyRc4(zeros.data(), zeros.size(), KeyOf("0102030405060708090a0b0c0d0e0f10"), GetParam()));
    for (const Rc4Vector& vector : kRfc6229Key128) {
        const std::vector<uint8_t> expected = Hex(vector.stream);
        EXPECT_EQ(std::vector<uint8_t>(zeros.begin() + static_cast<long>(vector.offset),
                                       zeros.begin() + static_cast<long>(vector.offset + expected.size())),
                  expected)
            << "offset " << vector.offset;
    }
}

TEST_P(Rc4EngineTest, NoBytesSucceedWithoutABuffer)
{
    EXPECT_TRUE(ApplyRc4(nullptr, 0, Rc4Key{}, GetParam()));
}

// The own engine is the fallback where the legacy provider is missing.
INSTANTIATE_TEST_SUITE_P(Engines, Rc4EngineTest, ::testing::Values(Rc4Engine::Provider, Rc4Engine::Own),
                         [](const auto& info) { return info.param == Rc4Engine::Provider ? "Provider" : "Own"; });

TEST(DataCipherKey, IsTheMd5DigestOfTheWindows1252Bytes)
{
    const struct
    {
        const char16_t* passText;
        const char* digest;
    } cases[] = {
        {u"secret", "5ebe2294ecd0e0f08eab7690d2a6ee69"},
        {u"\u00e9", "3406877694691ddd1dfb0aca54681407"}, // 0xE9, not the UTF-8 bytes
        {u"\u20ac", "8d39dd7eef115ea6975446ef4082951f"}, // the euro sign is 0x80
    };
    for (const auto& entry : cases) {
        Rc4Key key{};
        ASSERT_TRUE(DataCipherKey(QStringView(entry.passText), &key));
        EXPECT_EQ(key, KeyOf(entry.digest)) << QString::fromUtf16(entry.passText).toStdString();
    }
}

TEST(DataCipher, EnciphersInPlaceAndDeciphersBack)
{
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<uint8_t>(i);
    const struct
    {
        const char16_t* passText;
        std::vector<uint8_t> plain;
    } cases[] = {
        {u"secret", {'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {u"cl\u00e9 \u20ac", all},
    };
    for (const auto& entry : cases) {
        std::vector<uint8_t> buffer = entry.plain;
        ASSERT_TRUE(EncryptBuffer(buffer.data(), buffer.size(), QStringView(entry.passText)));
        EXPECT_EQ(buffer.size(), entry.plain.size());
        EXPECT_NE(buffer, entry.plain);
        ASSERT_TRUE(DecryptBuffer(buffer.data(), buffer.size(), QStringView(entry.passText)));
        EXPECT_EQ(buffer, entry.plain);
    }
    // RC4 keyed with the whole digest of "secret", no salt.
    std::vector<uint8_t> hello = cases[0].plain;
    ASSERT_TRUE(EncryptBuffer(hello.data(), hello.size(), u"secret"));
    EXPECT_EQ(hello, Hex("de7994b3d4538ff11267d39d"));
}

TEST(DataCipher, EmptyPassTextAndNoBytesSucceedUnchanged)
{
    std::vector<uint8_t> buffer{1, 2, 3};
    EXPECT_TRUE(EncryptBuffer(buffer.data(), buffer.size(), u""));
    EXPECT_TRUE(DecryptBuffer(buffer.data(), buffer.size(), u""));
    EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(EncryptBuffer(nullptr, 0, u"secret"));
    EXPECT_TRUE(DecryptBuffer(nullptr, 0, u"secret"));
}

// The records' 128-bit form with the plug-in host's services installed
// goes through the data cipher: SaveSerialized, called by name on the root
// object, stores what EncryptBuffer makes of the data with the key text's
// Windows-1252 bytes, and GetSerialized reads it back.
TEST(DataCipherRecords, TheFullKeyFormOfSerialisedRecordsGoesThroughTheHostsCipher)
{
    test::TempDir program;
    CPluginHost host(program.path());
    host.InstallServices();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Serialized Key Bits"),
                          automation::kKeyBitsFull);
    const std::string file = program.file("message.orv");
    test::writeFile(file, "");
    auto* root = new automation::COrviaObject;
    const std::string plain = "Hello, world";
    const Variant fileName = Variant::FromString(QString::fromStdString(file));
    const Variant guid = Variant::FromString(QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
    // Eight characters, each one byte in Windows-1252.
    const Variant key = Variant::FromString(QStringLiteral("cl\u00e9 \u20ac\u00e0bc"));
    std::vector<Variant> bytes;
    for (char byte : plain)
        bytes.push_back(Variant::FromUI1(static_cast<uint8_t>(byte)));
    Variant result;
    ASSERT_EQ(root->InvokeByName(QStringLiteral("SaveSerialized"), DISPATCH_METHOD,
                                 {fileName, guid, Variant::FromTypedArray(VT_UI1, std::move(bytes)), key}, &result),
              S_OK);
    EXPECT_NE(result.Int64(), 0);

    constexpr size_t kRecordDataAt = 32; // GUID, version, key block, length
    const std::string stored = test::readFile(file).substr(kRecordDataAt, plain.size());
    std::vector<uint8_t> expected(plain.begin(), plain.end());
    ASSERT_TRUE(EncryptBuffer(expected.data(), expected.size(), u"cl\u00e9 \u20ac\u00e0bc"));
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), expected);

    Variant out;
    ASSERT_EQ(root->InvokeByName(QStringLiteral("GetSerialized"), DISPATCH_METHOD,
                                 {fileName, guid, Variant::FromByRef(&out), key}, &result),
              S_OK);
    EXPECT_NE(result.Int64(), 0);
    std::string read;
    for (const Variant& element : out.Array())
        read.push_back(static_cast<char>(element.Int64()));
    EXPECT_EQ(read, plain);

    root->Release();
    store.DeleteValue(QStringLiteral("Settings"), QStringLiteral("Serialized Key Bits"));
    host.WithdrawServices();
}

} // namespace
