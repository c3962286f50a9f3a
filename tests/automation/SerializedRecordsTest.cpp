// Serialised data records as a script keeps them: SaveSerialized,
// GetSerialized and HasSerialized called by name through the root object's
// dispatch table, on real files and on the clipboard's scene data, checked
// against the stored bytes themselves.

#include "automation/root/KeyTextCipher.h"
#include "automation/root/OrviaObject.h"
#include "automation/root/SerializedRecord.h"
#include "document/ports/SceneClipboard.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

const char* const kGuidA = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
const char* const kGuidB = "{FEDCBA98-7654-3210-FEDC-BA9876543210}";

std::string Hex(const std::string& hex)
{
    std::string bytes;
    for (size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    return bytes;
}

// The record of kGuidA at `start` holding `data` with the key flag `flag`.
std::string ExpectedRecord(const std::string& data, uint32_t start, char flag)
{
    std::string record = Hex("67452301AB89EFCD0123456789ABCDEF") + Hex("0100") + std::string(1, flag)
                         + std::string(9, '\0');
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 0; shift < 32; shift += 8)
        record.push_back(static_cast<char>((length >> shift) & 0xFF));
    record += data;
    for (int shift = 0; shift < 32; shift += 8)
        record.push_back(static_cast<char>((start >> shift) & 0xFF));
    return record + Hex("40F8BABD3458914B93FE36B4A2EF3474");
}

Variant Bytes(const std::string& bytes)
{
    std::vector<Variant> elements;
    for (char byte : bytes)
        elements.push_back(Variant::FromUI1(static_cast<uint8_t>(byte)));
    return Variant::FromTypedArray(VT_UI1, std::move(elements));
}

std::string BytesOf(const Variant& array)
{
    std::string bytes;
    for (const Variant& element : array.Array())
        bytes.push_back(static_cast<char>(element.Int64()));
    return bytes;
}

class FakeSceneClipboard : public ISceneClipboard
{
public:
    bool SetSceneData(const std::vector<uint8_t>& bytes) override
    {
        scene = bytes;
        return true;
    }
    bool SetSceneDataWithPicture(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>&) override
    {
        return SetSceneData(bytes);
    }
    bool HasSceneData() const override { return !scene.empty(); }
    bool GetSceneData(std::vector<uint8_t>* bytes) const override
    {
        if (scene.empty())
            return false;
        *bytes = scene;
        return true;
    }
    bool SetText(const QString&) override { return false; }
    bool HasText() const override { return false; }
    bool GetText(QString*) const override { return false; }

    std::vector<uint8_t> scene;
};

class SerializedRecordsTest : public ::testing::Test
{
protected:
    ~SerializedRecordsTest() override { root->Release(); }

    Variant Call(const char* name, std::vector<Variant> arguments)
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static Variant Text(const std::string& text) { return Variant::FromString(QString::fromStdString(text)); }
    bool Save(const std::string& file, const char* guid, const std::string& data, const Variant& key)
    {
        return Call("SaveSerialized", {Text(file), Text(guid), Bytes(data), key}).Int64() != 0;
    }
    // The data of the last record of `guid`; "<none>" when GetSerialized fails.
    std::string Get(const std::string& file, const char* guid, const Variant& key = Variant())
    {
        Variant out;
        const Variant found = Call("GetSerialized", {Text(file), Text(guid), Variant::FromByRef(&out), key});
        if (found.Int64() == 0)
            return "<none>";
        EXPECT_EQ(out.Type(), VT_ARRAY | VT_I1);
        return BytesOf(out);
    }
    int64_t Has(const std::string& file, const char* guid)
    {
        return Call("HasSerialized", {Text(file), Text(guid)}).Int64();
    }

    test::TempDir dir;
    std::string file = dir.file("message.orv");
    COrviaObject* root = new COrviaObject;
};

TEST_F(SerializedRecordsTest, PlainRecordIsStoredByteForByteAndReadBack)
{
    test::writeFile(file, "CANVAS");
    ASSERT_TRUE(Save(file, kGuidA, "Hello, world", Text("")));
    EXPECT_EQ(test::readFile(file), "CANVAS" + ExpectedRecord("Hello, world", 6, '\0'));
    EXPECT_EQ(Get(file, kGuidA), "Hello, world");
    EXPECT_EQ(Has(file, kGuidA), -1);
    EXPECT_EQ(Has(file, kGuidB), 0);
    EXPECT_EQ(Get(file, kGuidB), "<none>");
}

TEST_F(SerializedRecordsTest, KeyedRecordIsEncipheredAndTheCallersArrayWithIt)
{
    // RC4 under the 40-bit form of the key "secret": the first five bytes of
    // its MD5 digest followed by eleven zero bytes.
    const std::string enciphered = Hex("47af0e9668f602dd67097e17");
    Variant data = Bytes("Hello, world");
    ASSERT_EQ(Call("SaveSerialized", {Text(file), Text(kGuidA), Variant::FromByRef(&data), Text("secret")}),
              Variant::FromBool(true));
    EXPECT_EQ(test::readFile(file), ExpectedRecord(enciphered, 0, '\1')) << "a record at offset 0";
    EXPECT_EQ(BytesOf(data), enciphered);
    EXPECT_EQ(Get(file, kGuidA, Text("secret")), "Hello, world");
    EXPECT_EQ(Get(file, kGuidA), enciphered) << "without the key the stored bytes";
    EXPECT_NE(Get(file, kGuidA, Text("other")), "Hello, world") << "a wrong key is not refused, only wrong";
}

TEST_F(SerializedRecordsTest, TheFullKeyFormIsASetting)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Serialized Key Bits"), kKeyBitsFull);
    ASSERT_TRUE(Save(file, kGuidA, "Hello, world", Text("secret")));
    store.DeleteValue(QStringLiteral("Settings"), QStringLiteral("Serialized Key Bits"));
    EXPECT_EQ(test::readFile(file), ExpectedRecord(Hex("de7994b3d4538ff11267d39d"), 0, '\1'));
}

TEST_F(SerializedRecordsTest, KeyTextsAreTakenInWindows1252)
{
    // Eight characters are eight bytes in Windows-1252 (ten in UTF-8, which
    // the length limit would refuse), and the key is made from those bytes.
    const Variant key = Variant::FromString(QStringLiteral("cl\u00e9s \u20acab"));
    ASSERT_TRUE(Save(file, kGuidA, "Hello, world", key));
    QByteArray enciphered("Hello, world");
    ASSERT_TRUE(EncipherWithKeyText(enciphered, QByteArrayLiteral("cl\xe9s \x80" "ab")));
    EXPECT_EQ(test::readFile(file), ExpectedRecord(enciphered.toStdString(), 0, '\1'));
    EXPECT_EQ(Get(file, kGuidA, key), "Hello, world");
}

TEST_F(SerializedRecordsTest, TheLaterOfTwoRecordsWins)
{
    ASSERT_TRUE(Save(file, kGuidA, "first", Text("")));
    ASSERT_TRUE(Save(file, kGuidB, "other", Text("")));
    ASSERT_TRUE(Save(file, kGuidA, "second", Text("")));
    EXPECT_EQ(Get(file, kGuidA), "second");
    EXPECT_EQ(Get(file, kGuidB), "other");
}

TEST_F(SerializedRecordsTest, RefusalsLeaveTheFileAsItWas)
{
    test::writeFile(file, "CANVAS");
    const struct
    {
        const char* what;
        std::string file;
        const char* guid;
        Variant data;
        Variant key;
    } cases[] = {
        {"a key of nine characters", file, kGuidA, Bytes("data"), Text("123456789")},
        {"a GUID without braces", file, "01234567-89AB-CDEF-0123-456789ABCDEF", Bytes("data"), Text("")},
        {"data that is no array", file, kGuidA, Text("data"), Text("")},
        {"an array of texts", file, kGuidA, Variant::FromArray({Text("d")}), Text("")},
        {"no file name", "", kGuidA, Bytes("data"), Text("")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call("SaveSerialized", {Text(c.file), Text(c.guid), c.data, c.key}), Variant::FromBool(false))
            << c.what;
        EXPECT_EQ(test::readFile(file), "CANVAS") << c.what;
    }
    EXPECT_EQ(Has(dir.file("missing.orv"), kGuidA), 0);
}

// The records are found from the file's end: an append that cannot be
// written whole (no file may grow past what it holds, as on a full disk)
// answers false and leaves the file as it was, its records all found.
TEST_F(SerializedRecordsTest, AnAppendThatCannotFinishKeepsTheFileAndItsRecords)
{
    test::writeFile(file, "CANVAS");
    ASSERT_TRUE(Save(file, kGuidA, "first", Text("")));
    const std::string old = test::readFile(file);
    bool saved = true;
    {
        test::ScopedFileSizeLimit full(static_cast<rlim_t>(old.size()));
        ASSERT_TRUE(full.Held());
        saved = Save(file, kGuidB, "second, longer than the disk holds", Text(""));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(test::readFile(file), old);
    EXPECT_EQ(Get(file, kGuidA), "first");
    EXPECT_EQ(Has(file, kGuidB), 0);
}

TEST_F(SerializedRecordsTest, AnEmptyRecordIsFoundButReadsAsFailure)
{
    ASSERT_TRUE(Save(file, kGuidA, "", Text("")));
    EXPECT_EQ(Has(file, kGuidA), -1);
    EXPECT_EQ(Get(file, kGuidA), "<none>");
}

TEST_F(SerializedRecordsTest, TheOlderFormWithA24BitLengthIsRead)
{
    // GUID, the length 0x000005 as its low 16 bits then its high 8 bits,
    // the data, the start offset and the end marker.
    const std::string older = Hex("67452301AB89EFCD0123456789ABCDEF") + Hex("050000") + "older"
                              + Hex("00000000") + Hex("40F8BABD3458914B93FE36B4A2EF3474");
    test::writeFile(file, older);
    EXPECT_EQ(Get(file, kGuidA), "older");
}

TEST_F(SerializedRecordsTest, DamagedTrailersEndTheSearch)
{
    const std::string marker = Hex("40F8BABD3458914B93FE36B4A2EF3474");
    const std::string good = ExpectedRecord("abc", 0, '\0');
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no trailer at the end", good + "tail"},
        {"a trailer whose start is its own position", std::string(16, 'x') + Hex("10000000") + marker},
        {"a trailer that points past itself", good + Hex("FFFFFF7F") + marker},
        {"a start that points at the next trailer", good + Hex("23000000") + marker},
        {"a length past the trailer", Hex("67452301AB89EFCD0123456789ABCDEF") + Hex("0100") + std::string(10, '\0')
                                          + Hex("FFFFFFFF") + Hex("00000000") + marker},
        {"shorter than one trailer", marker},
    };
    for (const auto& c : cases) {
        test::writeFile(file, c.bytes);
        EXPECT_EQ(Get(file, kGuidA), "<none>") << c.what;
    }
    // A file of the other GUID's records chained back to its start: walked, not found.
    test::writeFile(file, "");
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(Save(file, kGuidB, "x", Text("")));
    EXPECT_EQ(Has(file, kGuidA), 0);
}

TEST_F(SerializedRecordsTest, TheClipboardsSceneDataTakesTheRecord)
{
    FakeSceneClipboard clipboard;
    ScopedService<ISceneClipboard> installed{&clipboard};
    EXPECT_FALSE(Save("CLIPBOARD", kGuidA, "data", Text(""))) << "no scene data on the clipboard";
    clipboard.scene = {'N', 'O', 'D', 'E', 'S'};
    ASSERT_TRUE(Save("CLIPBOARD", kGuidA, "data", Text("")));
    EXPECT_EQ(std::string(clipboard.scene.begin(), clipboard.scene.end()), "NODES" + ExpectedRecord("data", 5, '\0'));
    EXPECT_EQ(Get("CLIPBOARD", kGuidA), "data");
}

TEST_F(SerializedRecordsTest, TheKeyIsNeverLogged)
{
    test::LogCapture log;
    Save(file, kGuidA, "data", Text("hushhush"));
    Get(file, kGuidA, Text("hushhush"));
    for (const char* channel : {"KOVA", "Plugin", "unspecified"})
        for (const std::string& line : log.Lines(channel))
            EXPECT_EQ(line.find("hushhush"), std::string::npos) << line;
    EXPECT_EQ(log.Count("Plugin", "succeeded, 4 bytes read"), 1u);
}

TEST(SerializedRecordKey, DerivedFromTheDigestOfTheKeyText)
{
    // MD5("abc") = 900150983cd24fb0d6963f7d28e17f72.
    EXPECT_EQ(DeriveRecordKey("abc", kKeyBitsBase).toHex(), QByteArray("900150983c0000000000000000000000"));
    EXPECT_EQ(DeriveRecordKey("abc", kKeyBitsFull).toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(SerializedRecordWrite, WritesAtTheCurrentPositionWithThatAsItsStart)
{
    QByteArray memory("HEADER--");
    QBuffer buffer(&memory);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(6);
    QByteArray data("xy");
    ASSERT_TRUE(WriteSerializedRecord(buffer, QString::fromLatin1(kGuidA), data, QByteArray()));
    EXPECT_EQ(memory.toStdString(), "HEADER" + ExpectedRecord("xy", 6, '\0'));
    QByteArray read;
    EXPECT_TRUE(FindSerializedRecord(buffer, QString::fromLatin1(kGuidA), &read, true, QByteArray()));
    EXPECT_EQ(read, QByteArray("xy"));
    EXPECT_EQ(buffer.pos(), 0) << "left at the beginning";
}

} // namespace
