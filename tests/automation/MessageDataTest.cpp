// The root object's message members as a client calls them, by name through
// the dispatch table: the type of a stored message, the canvas as a message
// data block and back, and the blocks that must load nothing.

#include "automation/ports/MessageHost.h"
#include "automation/root/MessageDataBlock.h"
#include "automation/root/OrviaObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"
#include "support/LogCapture.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <zlib.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace orvia;
using namespace orvia::automation;

// A canvas behind the message host: its stored form is `canvas`; a load
// takes the bytes as the new canvas.
class FakeCanvas : public IMessageHost
{
public:
    bool HasCanvasDocument() const override { return document; }
    bool StoreMessageData(QByteArray* bytes) override
    {
        ++stores;
        *bytes = canvas;
        return true;
    }
    bool LoadMessageData(const QByteArray& bytes, const QString& guid) override
    {
        ++loads;
        if (refusesData)
            return false;
        canvas = bytes;
        if (!guid.isEmpty())
            this->guid = guid;
        return true;
    }
    // The main frame's end of the read, with the message it names.
    void FinishMessageDataRead() override
    {
        finishedReads.push_back(guid);
        steps.push_back("read finished");
    }
    void ActivateStoredTransition() override { steps.push_back("stored transition"); }
    void ClearForNoMessageData(const QString& guid) override
    {
        ++clears;
        canvas.clear();
        if (!guid.isEmpty())
            this->guid = guid;
    }
    std::optional<QByteArray>* MessageDataCache() override { return document ? &cache : nullptr; }
    QString MessageGUID() const override { return guid; }
    void SetMessageGUID(const QString& guid) override { this->guid = guid; }
    int32_t ShownMessageNumber() const override { return 42; }
    QString MessageFilePath(int32_t number, const QString& extension) const override
    {
        const auto found = files.find(number);
        return found == files.end() ? QStringLiteral("/no/such/message") + extension : found->second;
    }
    QString AssetDirectory(const QString& kind) const override { return QStringLiteral("/data/") + kind; }

    bool document = true;
    QByteArray canvas = QByteArrayLiteral("canvas A: a title, a crawl and a clock");
    std::optional<QByteArray> cache;
    QString guid;
    std::map<int32_t, QString> files;
    int stores = 0;
    int loads = 0;
    int clears = 0;
    bool refusesData = false;
    std::vector<QString> finishedReads;
    std::vector<std::string> steps;
};

// The plug-in events in the order they fire, among the canvas's steps.
class StepEvents : public IPluginEvents
{
public:
    explicit StepEvents(std::vector<std::string>& steps) : m_steps(steps) {}
    void FireEventEx(int32_t event, const Variant&) override { m_steps.push_back("event " + std::to_string(event)); }

private:
    std::vector<std::string>& m_steps;
};

class MessageDataTest : public ::testing::Test
{
protected:
    MessageDataTest() : m_service(&canvas) {}
    ~MessageDataTest() override { root->Release(); }

    Variant Method(const char* name, std::vector<Variant> arguments = {})
    {
        Variant result;
        EXPECT_EQ(root->InvokeByName(QString::fromLatin1(name), DISPATCH_METHOD, std::move(arguments), &result), S_OK)
            << name;
        return result;
    }
    static QByteArray Bytes(const Variant& array)
    {
        QByteArray bytes;
        for (const Variant& element : array.Array())
            bytes.append(static_cast<char>(element.Int64()));
        return bytes;
    }
    static Variant ByteArray(const QByteArray& bytes, VARTYPE kind = VT_I1)
    {
        std::vector<Variant> elements;
        for (char byte : bytes)
            elements.push_back(kind == VT_I1 ? Variant::FromI1(static_cast<int8_t>(byte))
                                             : Variant::FromUI1(static_cast<uint8_t>(byte)));
        return Variant::FromTypedArray(kind, std::move(elements));
    }
    static QByteArray Block(uint32_t stated, const QByteArray& stream)
    {
        QByteArray block;
        for (int i = 0; i < 4; ++i)
            block.append(static_cast<char>((stated >> (8 * i)) & 0xFF));
        return block + stream;
    }
    static QByteArray Deflated(const QByteArray& data)
    {
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        QByteArray out(static_cast<qsizetype>(size), '\0');
        compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                 static_cast<uLong>(data.size()));
        out.resize(static_cast<qsizetype>(size));
        return out;
    }

    FakeCanvas canvas;
    COrviaObject* root = new COrviaObject;

private:
    ScopedService<IMessageHost> m_service;
};

TEST_F(MessageDataTest, MessageTypeReadsTheFirstBytes)
{
    test::TempDir dir;
    struct Case
    {
        const char* name;
        QByteArray head;
        int32_t type;
    };
    const Case cases[] = {
        {"own format version 7", QByteArray::fromHex("07000000"), 0},
        {"structured storage", QByteArray::fromHex("D0CF11E0A1B11AE1000000"), 5},
        {"2-byte file", QByteArray::fromHex("0700"), -1},
        {"high word 0x1200", QByteArray::fromHex("01000012"), 1},
        {"low word 19751", QByteArray::fromHex("274D9999"), 3},
        {"whole word 0x42000000", QByteArray::fromHex("00000042"), 8},
        {"unknown code", QByteArray::fromHex("0100EEEE"), -1},
    };
    int32_t number = 1;
    for (const Case& c : cases) {
        const QString path = QString::fromStdString(dir.file(std::to_string(number) + ".orv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.head);
        file.close();
        canvas.files[number] = path;
        EXPECT_EQ(Method("MessageType", {Variant::FromI4(number)}), Variant::FromI4(c.type)) << c.name;
        ++number;
    }
    EXPECT_EQ(Method("MessageType", {Variant::FromI4(999)}), Variant::FromI4(-1)) << "missing number";
    canvas.document = false;
    EXPECT_EQ(Method("MessageType", {Variant::FromI4(1)}), Variant::FromI4(-1)) << "no document";
}

TEST_F(MessageDataTest, GetMessageDataIsTheCachedBlockUntilRefreshed)
{
    const Variant first = Method("GetMessageData", {Variant::Missing()});
    ASSERT_EQ(first.Type(), VT_ARRAY | VT_I1);
    const QByteArray block = Bytes(first);
    EXPECT_EQ(CMessageDataBlock::StatedLength(block), static_cast<uint32_t>(canvas.canvas.size()));
    QByteArray data;
    ASSERT_EQ(CMessageDataBlock::Unpack(block, &data), CMessageDataBlock::Unpacked::kComplete);
    EXPECT_EQ(data, canvas.canvas);

    canvas.canvas = QByteArrayLiteral("canvas A, edited since");
    EXPECT_EQ(Bytes(Method("GetMessageData", {Variant::Missing()})), block) << "the cache answers";
    EXPECT_EQ(canvas.stores, 1);
    const QByteArray refreshed = Bytes(Method("GetMessageData", {Variant::FromBool(true)}));
    EXPECT_EQ(canvas.stores, 2);
    ASSERT_EQ(CMessageDataBlock::Unpack(refreshed, &data), CMessageDataBlock::Unpacked::kComplete);
    EXPECT_EQ(data, canvas.canvas);

    canvas.document = false;
    EXPECT_EQ(Method("GetMessageData", {Variant::Missing()}), Variant());
}

TEST_F(MessageDataTest, BlockLoadsTheSameMessageOnAnotherCanvas)
{
    const QByteArray message = canvas.canvas;
    const Variant block = Method("GetMessageData", {Variant::FromBool(true)});

    FakeCanvas other;
    other.canvas = QByteArrayLiteral("canvas B");
    ScopedService<IMessageHost> onOther(&other);
    for (VARTYPE kind : {VT_I1, VT_UI1}) {
        other.canvas = QByteArrayLiteral("canvas B");
        Method("SetMessageData", {ByteArray(Bytes(block), kind), Variant::FromString(QStringLiteral("{B-GUID}"))});
        EXPECT_EQ(other.canvas, message) << kind;
        EXPECT_EQ(other.cache, message) << "the cache holds the data received";
        EXPECT_EQ(other.guid, QStringLiteral("{B-GUID}"));
    }
    EXPECT_EQ(other.loads, 2);
    EXPECT_EQ(other.finishedReads, std::vector<QString>(2, QStringLiteral("{B-GUID}")))
        << "each load ends as a read of the message it names";

    // Around a load: events 3 and 4, the main frame's end of the read,
    // event 0, then the transition the message stored.
    other.steps.clear();
    StepEvents events(other.steps);
    ScopedService<IPluginEvents> eventService(&events);
    Method("SetMessageData", {block, Variant::Missing()});
    EXPECT_EQ(other.steps, (std::vector<std::string>{"event 3", "event 4", "read finished", "event 0",
                                                     "stored transition"}));

    // Data the document refuses to load is no read.
    other.refusesData = true;
    other.steps.clear();
    Method("SetMessageData", {block, Variant::FromString(QStringLiteral("{REFUSED}"))});
    EXPECT_EQ(other.loads, 4);
    EXPECT_EQ(other.finishedReads.size(), 3u);
    EXPECT_EQ(other.steps, (std::vector<std::string>{"event 3", "event 5"}));
}

TEST_F(MessageDataTest, WriteMessageDataWritesTheBlockAlone)
{
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("block.bin"));
    EXPECT_EQ(Method("WriteMessageData", {Variant::FromString(path)}), Variant::FromBool(true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray data;
    ASSERT_EQ(CMessageDataBlock::Unpack(file.readAll(), &data), CMessageDataBlock::Unpacked::kComplete);
    EXPECT_EQ(data, canvas.canvas);
    EXPECT_FALSE(canvas.cache.has_value()) << "written afresh, not through the cache";
    EXPECT_EQ(Method("WriteMessageData", {Variant::FromString(QStringLiteral("/no/such/folder/block.bin"))}),
              Variant::FromBool(false));
}

// A block over an older one that cannot be written whole (no file may grow
// past a few bytes, as on a full disk) answers false and keeps the old file.
TEST_F(MessageDataTest, WriteMessageDataThatCannotFinishKeepsTheOldFile)
{
    test::TempDir dir;
    const QString path = QString::fromStdString(dir.file("block.bin"));
    ASSERT_EQ(Method("WriteMessageData", {Variant::FromString(path)}), Variant::FromBool(true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    canvas.canvas = QByteArray(4096, 'x');
    {
        test::ScopedFileSizeLimit full(8);
        ASSERT_TRUE(full.Held());
        EXPECT_EQ(Method("WriteMessageData", {Variant::FromString(path)}), Variant::FromBool(false));
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("block.bin")});
}

TEST_F(MessageDataTest, DamagedBlocksLoadNothing)
{
    const QByteArray data = QByteArrayLiteral("the message a client sent, long enough to compress well well well");
    const QByteArray stream = Deflated(data);
    QByteArray flipped = stream;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    struct Case
    {
        const char* name;
        QByteArray block;
        CMessageDataBlock::Unpacked expected;
    };
    const Case cases[] = {
        {"three bytes", QByteArray("\x01\x02\x03", 3), CMessageDataBlock::Unpacked::kTooShort},
        {"length without a stream", Block(10, QByteArray()), CMessageDataBlock::Unpacked::kTooShort},
        {"stated length of 4 GiB", Block(0xFFFFFFFFu, stream), CMessageDataBlock::Unpacked::kLengthTooLarge},
        {"stated beyond what the stream can hold", Block(static_cast<uint32_t>(stream.size()) * 2000, stream),
         CMessageDataBlock::Unpacked::kLengthTooLarge},
        {"stream cut in half", Block(static_cast<uint32_t>(data.size()), stream.left(stream.size() / 2)),
         CMessageDataBlock::Unpacked::kDamaged},
        {"stream shorter than stated", Block(static_cast<uint32_t>(data.size()) + 5, stream),
         CMessageDataBlock::Unpacked::kShort},
        {"stream longer than stated", Block(static_cast<uint32_t>(data.size()) - 5, stream),
         CMessageDataBlock::Unpacked::kDamaged},
        {"damaged stream", Block(static_cast<uint32_t>(data.size()), flipped), CMessageDataBlock::Unpacked::kDamaged},
        {"no zlib stream", Block(static_cast<uint32_t>(data.size()), data), CMessageDataBlock::Unpacked::kDamaged},
    };
    canvas.cache = QByteArrayLiteral("cached before");
    for (const Case& c : cases) {
        QByteArray out = QByteArrayLiteral("left over");
        EXPECT_EQ(CMessageDataBlock::Unpack(c.block, &out), c.expected) << c.name;
        EXPECT_TRUE(out.isEmpty()) << c.name;
        Method("SetMessageData", {ByteArray(c.block), Variant::Missing()});
        EXPECT_EQ(canvas.loads, 0) << c.name;
        EXPECT_EQ(canvas.cache, QByteArrayLiteral("cached before")) << c.name;
    }
    EXPECT_TRUE(canvas.finishedReads.empty());
    QByteArray out;
    EXPECT_EQ(CMessageDataBlock::Unpack(Block(static_cast<uint32_t>(data.size()), stream), &out),
              CMessageDataBlock::Unpacked::kComplete);
    EXPECT_EQ(out, data);
}

TEST_F(MessageDataTest, SetMessageDataWithoutData)
{
    test::LogCapture log;
    Method("SetMessageData", {Variant::Missing(), Variant::Missing()});
    EXPECT_EQ(log.Count("KOVA", "SetMessageData rcvd empty array"), 1u);
    EXPECT_EQ(canvas.clears, 0);

    Method("SetMessageData", {Variant(), Variant::FromString(QStringLiteral("{NEW}"))});
    EXPECT_EQ(canvas.clears, 1);
    EXPECT_EQ(canvas.guid, QStringLiteral("{NEW}"));
    EXPECT_EQ(canvas.loads, 0);

    // A value that is no array of integers is the invalid-argument error,
    // which the method frame logs (and hands on only to a running macro).
    for (const Variant& value : {Variant::FromI4(5), Variant::FromString(QStringLiteral("bytes")),
                                 Variant::FromArray({Variant::FromI4(1)})}) {
        test::LogCapture raised;
        Method("SetMessageData", {value, Variant::Missing()});
        EXPECT_EQ(raised.Count("KOVA", "\"COrviaObject::SetMessageData\" caught exception"), 1u);
    }
    EXPECT_EQ(canvas.loads, 0);
    EXPECT_EQ(canvas.clears, 1);
}

TEST_F(MessageDataTest, MessageNumberGuidAndFolder)
{
    Variant result;
    ASSERT_EQ(root->InvokeByName(QStringLiteral("Message"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result, Variant::FromI4(42));
    ASSERT_EQ(root->InvokeByName(QStringLiteral("DefaultPath"), DISPATCH_PROPERTYGET,
                                 {Variant::FromString(QStringLiteral("messages"))}, &result),
              S_OK);
    EXPECT_EQ(result, Variant::FromString(QStringLiteral("/data/MESSAGES")));
    ASSERT_EQ(root->InvokeByName(QStringLiteral("MessagePath"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result, Variant::FromString(QStringLiteral("/data/MESSAGES")));
    ASSERT_EQ(root->InvokeByName(QStringLiteral("MessageGUID"), DISPATCH_PROPERTYPUT,
                                 {Variant::FromString(QStringLiteral("{G}"))}, &result),
              S_OK);
    EXPECT_EQ(canvas.guid, QStringLiteral("{G}"));
    ASSERT_EQ(root->InvokeByName(QStringLiteral("MessageGUID"), DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result, Variant::FromString(QStringLiteral("{G}")));
}

} // namespace
