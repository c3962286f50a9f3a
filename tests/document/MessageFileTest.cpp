// The message file through the canvas document: the bytes of the header,
// background record and trailer, the round trip by path, the versions the
// reader accepts and refuses, the canvas reconciliation, the restoring of
// the selection, and saves that fail without touching the file on disk.

#include "document/CurrentTime.h"
#include "document/DocumentTestSupport.h"
#include "document/TimelineDoc.h"
#include "models3d/cameras_lights/CameraLightRegistration.h"
#include "objects2d/2DObjectPrimitive.h"
#include "document/message/DocumentStreamSections.h"
#include "platform/services/ServiceSlot.h"
#include "document/message/CustomPrimitive.h"
#include "document/message/CustomPrimitiveArray.h"
#include "document/ports/CustomPrimitiveHost.h"
#include "document/message/MessageEntry.h"
#include "document/message/MessageFrameDefaults.h"
#include "document/message/MessageHeader.h"
#include "document/message/StoredBackground.h"
#include "document/message/ToggleFile.h"
#include "document/ports/OutputChannelControl.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptCollector.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace orvia::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where two byte strings first differ ("same" when they do not).
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i])
            return "offset " + std::to_string(i) + ": " + std::to_string(a[i]) + " vs " + std::to_string(b[i]);
    }
    return a.size() == b.size() ? "same" : "sizes " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
}

void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Put16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

template <class T>
void PutRaw(Bytes& out, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.insert(out.end(), raw, raw + sizeof(T));
}

// A primitive whose record cannot be written: the save fails half-way.
class UnwritablePrimitive : public TestPrimitive
{
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            throw CArchiveException(CArchiveException::genericException, QString(), QStringLiteral("disk gone"));
        TestPrimitive::Serialize(ar);
    }
};

// A primitive whose record asks for more memory than there is when it is read.
class GreedyPrimitive : public TestPrimitive
{
public:
    GreedyPrimitive() : TestPrimitive(ptype::Media) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
            throw std::bad_alloc();
        TestPrimitive::Serialize(ar);
    }
};

class MessageFileTest : public CanvasDocumentTest
{
protected:
    // What the document writes for its current scene.
    Bytes Store()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        m_doc->Serialize(ar);
        ar.Close();
        const auto data = file.GetData();
        return Bytes(data.begin(), data.end());
    }

    // Reads the bytes as a full open of this document; the archive cause, -1 when read.
    int Load(const Bytes& bytes)
    {
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = m_doc.get();
        try {
            m_doc->Serialize(ar);
            return -1;
        } catch (const CArchiveException& e) {
            m_lastError = e.GetErrorMessage().toStdString();
            return e.m_cause;
        }
    }
    std::string m_lastError;

    // The scene's own stream, as the body of a message holds it.
    Bytes SceneStream()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        m_scene->SerializeMessage(ar);
        ar.Close();
        const auto data = file.GetData();
        return Bytes(data.begin(), data.end());
    }

    std::vector<std::string> NodeNames()
    {
        std::vector<std::string> names;
        for (CNode* node = m_scene->GetNextNode(nullptr); node; node = m_scene->GetNextNode(node))
            names.push_back(node->GetName());
        return names;
    }

    TempDir m_dir;
    CDocumentStreamSections m_sections;
    ScopedService<ISceneStreamSections> m_sectionsService{&m_sections};
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(MessageFileTest, WritesTheVersion17HeaderBackgroundRecordAndTrailerByteForByte)
{
    m_doc->SelectNode(m_nodes[2], true, false, false);
    MessageEntry& entry = m_doc->GetMessageEntry();
    entry.canvas = CS(1920, 1080, 1, 1, 0, 0, 25.0f);
    for (std::size_t i = 0; i < MessageEntry::kCounterCount; ++i)
        entry.counters[i] = static_cast<uint16_t>(10 + i);
    m_doc->SetWriterVersion(QStringLiteral("7.1 (test)"));

    const Bytes stream = SceneStream();
    Bytes golden;
    Put32(golden, 17);
    Put32(golden, static_cast<uint32_t>(m_scene->GetMaxEndFrame()));
    Put32(golden, 1920);
    Put32(golden, 1080);
    PutRaw(golden, 1.0);
    PutRaw(golden, 25.0f);
    Put32(golden, static_cast<uint32_t>(m_nodes[2]->GetId()));
    for (uint16_t c = 10; c < 17; ++c) // counter 7 is not stored
        Put16(golden, c);
    Put32(golden, 0);               // no background
    Put32(golden, 1);               // custom objects: version 1,
    Put32(golden, 0);               // none
    golden.insert(golden.end(), stream.begin(), stream.end());
    golden.push_back(10);           // writer version, a counted narrow string
    for (char c : std::string("7.1 (test)"))
        golden.push_back(static_cast<uint8_t>(c));
    Put32(golden, 0);               // preload
    for (int i = 0; i < 10; ++i)
        Put32(golden, 0);           // reserved

    EXPECT_EQ(Store(), golden);
}

TEST_F(MessageFileTest, AStoreRemembersTheEnableAllStateOfEveryLegacyFont)
{
    const std::shared_ptr<BitmapFontRecord> font =
        BitmapFontRecord::GetBitmapFont(QStringLiteral("Store state font"), true);
    ASSERT_NE(font, nullptr);
    for (const bool on : {false, true}) {
        font->SetEnableAll(on);
        const Bytes stored = Store();
        EXPECT_EQ(font->SavedEnableAll(), on);
        // A read leaves the remembered state alone.
        font->SetEnableAll(!on);
        Load(stored);
        EXPECT_EQ(font->SavedEnableAll(), on);
    }
    BitmapFontRecord::RemoveMapping(font.get());
}

TEST_F(MessageFileTest, AnImageBackgroundIsNotStoredAndAColourOneIsByItsKind)
{
    const Bytes without = Store();
    EXPECT_EQ(m_doc->GetBackgroundKind(), CTimelineDoc::kBackgroundNone);
    m_doc->SetBackgroundPrimitive(std::make_unique<C2DObjectPrimitive>(), true);
    EXPECT_EQ(m_doc->GetBackgroundKind(), CTimelineDoc::kBackgroundImage);
    EXPECT_EQ(m_doc->GetCachedBackgroundKind(), CTimelineDoc::kBackgroundImage);
    ASSERT_NE(m_doc->GetBackgroundImage(), nullptr);
    EXPECT_EQ(FirstDifference(Store(), without), "same") << "the image background is the single word 0";

    m_doc->SetBackgroundPrimitive(std::make_unique<CStoredBackground>(CStoredBackground::kRamp, 0x102030u, 1.0f), false);
    EXPECT_EQ(m_doc->GetBackgroundKind(), 3);
    EXPECT_EQ(m_doc->GetCachedBackgroundKind(), CTimelineDoc::kBackgroundImage) << "not cached this time";
    EXPECT_EQ(m_doc->GetBackgroundImage(), nullptr);
    EXPECT_NE(FirstDifference(Store(), without), "same");
    m_doc->SetBackgroundPrimitive(nullptr, true);
    EXPECT_EQ(m_doc->GetBackgroundPrimitive(), nullptr);
    EXPECT_EQ(m_doc->GetCachedBackgroundKind(), CTimelineDoc::kBackgroundNone);
}

TEST_F(MessageFileTest, AColourBackgroundIsStoredWithItsKindAndReadBack)
{
    m_doc->SelectNode(m_nodes[4], true, false, false);
    m_doc->GetMessageEntry().background = std::make_unique<CStoredBackground>(CStoredBackground::kSolid, 0x00336699u, 0.5f);
    const Bytes bytes = Store();
    // The record follows the 36-byte header and 14 counter bytes.
    const std::size_t at = 4 * 7 + 8 + 14 - 4;
    ASSERT_GT(bytes.size(), at + 12);
    EXPECT_EQ(bytes[at], 1u);      // present
    EXPECT_EQ(bytes[at + 4], 0u);  // reserved
    EXPECT_EQ(bytes[at + 8], 2u);  // kind: solid

    m_doc->GetMessageEntry().background.reset();
    ASSERT_EQ(Load(bytes), -1);
    auto* background = dynamic_cast<CStoredBackground*>(m_doc->GetMessageEntry().background.get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetColour(), 0x00336699u);
    EXPECT_FLOAT_EQ(background->GetAlpha(), 0.5f);
    // A read message stores what it read: the second store is the fixed point.
    const Bytes again = Store();
    ASSERT_EQ(Load(again), -1);
    EXPECT_EQ(FirstDifference(Store(), again), "same");
    EXPECT_EQ(Bytes(again.begin(), again.begin() + 80), Bytes(bytes.begin(), bytes.begin() + 80));
}

// The plug-in host of the custom objects: "OrviaMovie" is class 27, the
// interactive-TV engine is loaded or not, and every event is noted.
class ClassHost : public ICustomPrimitiveHost
{
public:
    bool LookupClass(const QString& className, int32_t* classId) const override
    {
        if (className != QStringLiteral("OrviaMovie"))
            return false;
        *classId = 27;
        return true;
    }
    bool IsPluginLoaded(const QString& progId) const override
    {
        return itvEngine && progId == QLatin1String(CCustomPrimitiveArray::kItvEngineProgId);
    }
    void FireObjectEvent(ObjectEvent event, CCustomPrimitive& object) override
    {
        heard.push_back(std::to_string(event) + " " + object.GetClassName().toStdString() + " "
                        + std::to_string(object.GetId()));
    }
    bool itvEngine = true;
    std::vector<std::string> heard;
};

std::unique_ptr<CCustomPrimitive> Custom(const char* className)
{
    return std::make_unique<CCustomPrimitive>(QString::fromLatin1(className));
}

// A counted narrow string as the archive stores it.
void PutText(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

TEST_F(MessageFileTest, CustomObjectsPassThroughOpenAndSaveUnchanged)
{
    m_doc->SelectNode(m_nodes[4], true, false, false);
    m_doc->GetCustomPrimitives().Add(Custom("OrviaMovie"), false);
    m_doc->GetCustomPrimitives().Add(Custom("PluginThing"), false);
    const Bytes bytes = Store();
    m_doc->GetCustomPrimitives().RemoveAll();
    ASSERT_EQ(Load(bytes), -1);
    ASSERT_EQ(m_doc->GetCustomPrimitives().GetSize(), 2u);
    EXPECT_EQ(m_doc->GetCustomPrimitives().At(1)->GetClassName(), QStringLiteral("PluginThing"));
    const Bytes again = Store();
    ASSERT_EQ(Load(again), -1);
    EXPECT_EQ(FirstDifference(Store(), again), "same");
}

TEST_F(MessageFileTest, ReadCustomObjectsAnswerTheirClassIdAndHearOnceTheyWereMade)
{
    ClassHost host;
    ScopedService<ICustomPrimitiveHost> hostService(&host);
    m_doc->GetCustomPrimitives().Add(Custom("OrviaMovie"), false);
    m_doc->GetCustomPrimitives().Add(Custom("PluginThing"), false);
    const Bytes bytes = Store();
    host.heard.clear();
    ASSERT_EQ(Load(bytes), -1);
    EXPECT_EQ(host.heard, (std::vector<std::string>{"3 OrviaMovie 0", "3 PluginThing 1", "1 OrviaMovie 2",
                                                    "1 PluginThing 3"}))
        << "the held objects go once, the read ones are made once";
    const CCustomPrimitiveArray& objects = m_doc->GetCustomPrimitives();
    EXPECT_EQ(objects.At(0)->GetTypeId(), 27);
    EXPECT_EQ(objects.At(1)->GetTypeId(), ptype::CustomObject) << "a class the registry does not know";
    EXPECT_EQ(objects.At(0)->GetRenderPassMask(), ptype::kMaskTimelineControl);

    // A version-1 object record: two words and a text instead of the class
    // name; the primitive base follows.
    Bytes stored;
    Put32(stored, 2);
    PutText(stored, "PluginThing");
    Bytes older;
    Put32(older, 1);
    Put32(older, 7);
    Put32(older, 8);
    PutText(older, "dropped");
    Bytes patched = bytes;
    const auto at = std::search(patched.begin(), patched.end(), stored.begin(), stored.end());
    ASSERT_NE(at, patched.end());
    patched.insert(patched.erase(at, at + static_cast<long>(stored.size())), older.begin(), older.end());
    ASSERT_EQ(Load(patched), -1) << m_lastError;
    ASSERT_EQ(objects.GetSize(), 2u);
    EXPECT_EQ(objects.At(1)->GetClassName(), QString::fromLatin1(CCustomPrimitive::kHotSpotClass));
    EXPECT_EQ(NodeNames().size(), m_nodes.size()) << "the scene after it reads as before";
}

// ---------------------------------------------------------------------------
// Round trip through the program's path

TEST_F(MessageFileTest, ASavedMessageOpensAgainWithItsCanvasCountersSelectionAndWriter)
{
    m_doc->SelectNode(m_nodes[3], true, false, false);
    MessageEntry& entry = m_doc->GetMessageEntry();
    entry.canvas = CS(1280, 720, 1, 1, 0, 0, 59.94f);
    entry.counters = {1, 2, 3, 4, 5, 6, 7, 8};
    m_doc->SetWriterVersion(QStringLiteral("Orvia 9 (round trip)"));
    const std::string path = m_dir.file("00000042.orv");
    ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(path)));
    const Bytes saved = ReadBytes(path);
    const std::vector<std::string> names = NodeNames();

    entry.canvas = CS(1, 1, 1, 1, 0, 0, 30.0f);
    entry.counters = {};
    m_doc->SelectNode(m_nodes[0], true, false, false);
    // The canvas stood at frame 40; the opened message shows from frame 0.
    CCurrentTime time;
    ScopedService<CCurrentTime> timeService(&time);
    time.SetAnimationLength(nullptr, 40, false, nullptr);
    ASSERT_TRUE(m_doc->OpenMessage(QString::fromStdString(path)));
    EXPECT_EQ(time.GetCurrentFrame(), 0);

    const MessageEntry& read = m_doc->GetMessageEntry();
    EXPECT_EQ(read.canvas.width, 1280);
    EXPECT_EQ(read.canvas.height, 720);
    EXPECT_FLOAT_EQ(read.canvas.frameRate, 59.94f);
    EXPECT_EQ(read.changeWord, 0u);
    EXPECT_EQ(read.counters[6], 7);
    EXPECT_EQ(read.counters[7], 0); // counter 7 is not stored
    EXPECT_EQ(NodeNames(), names);
    ASSERT_NE(m_doc->GetSelectedNode(), nullptr);
    EXPECT_EQ(m_doc->GetSelectedNode()->GetName(), "N3");
    EXPECT_EQ(m_scene->GetVersionAndBuild(), QStringLiteral("Orvia 9 (round trip)"));
    EXPECT_EQ(m_doc->GetSerializationState(), CTimelineDoc::kSerialRead);

    // The header is read back exactly; the whole file is a fixed point from the second save on.
    const QString again = QString::fromStdString(m_dir.file("again.orv"));
    const QString third = QString::fromStdString(m_dir.file("third.orv"));
    ASSERT_TRUE(m_doc->SaveMessage(again));
    const Bytes againBytes = ReadBytes(again.toStdString());
    EXPECT_EQ(Bytes(againBytes.begin(), againBytes.begin() + 54), Bytes(saved.begin(), saved.begin() + 54));
    ASSERT_TRUE(m_doc->OpenMessage(again));
    ASSERT_TRUE(m_doc->SaveMessage(third));
    EXPECT_EQ(FirstDifference(ReadBytes(third.toStdString()), againBytes), "same");
}

TEST_F(MessageFileTest, AnEmptyCanvasThatWasSavedOpensAgainWithNothingSelected)
{
    m_scene->Clear(CSceneGraph::kClearAll);
    const std::string path = m_dir.file("empty.orv");
    ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(path)));
    PromptCollector prompts;
    EXPECT_TRUE(m_doc->OpenMessage(QString::fromStdString(path)));
    EXPECT_EQ(m_doc->GetSelectedNode(), nullptr);
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(MessageFileTest, AnEmptyFileOpensAsAnEmptyCanvas)
{
    ASSERT_FALSE(NodeNames().empty());
    const std::string path = m_dir.file("00000007.orv");
    WriteBytes(path, {});
    PromptCollector prompts;
    EXPECT_TRUE(m_doc->OpenMessage(QString::fromStdString(path)));
    EXPECT_TRUE(NodeNames().empty());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->GetMessageFile(), QString::fromStdString(path));
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(MessageFileTest, AMissingSelectedNodeSelectsTheLastTimelineNodeAndSaysSo)
{
    m_doc->SelectNode(m_nodes[1], true, false, false);
    Bytes bytes = Store();
    // Field 7 (selected id) lies at offset 28.
    const uint32_t missing = 9999;
    std::memcpy(&bytes[28], &missing, 4);
    LogCapture log;
    ASSERT_EQ(Load(bytes), -1);
    ASSERT_NE(m_doc->GetSelectedNode(), nullptr);
    EXPECT_EQ(m_doc->GetSelectedNode()->GetName(), "N4");
    EXPECT_EQ(log.Count("Main", "Selected node 9999 not found, selecting last node N4"), 1u);
}

// ---------------------------------------------------------------------------
// Versions

// A message of an older version: its header fields, then the body.
Bytes OlderMessage(uint32_t version, const Bytes& stream, const Bytes& customObjects = {})
{
    Bytes out;
    Put32(out, version);
    if (version > 6) {
        if (version >= 9)
            Put32(out, 100);
        Put32(out, 720);
        Put32(out, 576);
        if (version >= 8) {
            PutRaw(out, 1.067);
            PutRaw(out, 25.0f);
        }
        if (version >= 10)
            Put32(out, 0xFFFFFFFFu);
        if (version >= 11)
            for (uint16_t c = 1; c <= 5; ++c)
                Put16(out, c);
        if (version >= 12) {
            Put16(out, 6);
            Put16(out, 7);
        }
        if (version >= 13)
            Put32(out, 0);
        if (!customObjects.empty() && version >= 14) {
            out.insert(out.end(), customObjects.begin(), customObjects.end());
        } else if (version == 14) {
            Put32(out, 1); // older hot-spot block: version, no records
            Put32(out, 0);
        } else if (version > 14) {
            Put32(out, 1);
            Put32(out, 0);
        }
    }
    out.insert(out.end(), stream.begin(), stream.end());
    if (version >= 16) {
        out.push_back(0); // empty writer version
        Put32(out, 0);
        for (int i = 0; i < 10; ++i)
            Put32(out, 0);
    }
    return out;
}

TEST_F(MessageFileTest, OlderVersionsReadTheFieldsTheirVersionHolds)
{
    const Bytes stream = SceneStream();
    const std::vector<std::string> names = NodeNames();
    // Primitive records of version-14 messages carry an interactive-TV link:
    // that version is read with an empty scene.
    CSceneGraph empty(false);
    CMemFile emptyFile;
    {
        CArchive ar(&emptyFile, CArchive::store);
        empty.SerializeMessage(ar);
        ar.Close();
    }
    const Bytes emptyStream(emptyFile.GetData().begin(), emptyFile.GetData().end());
    struct Case
    {
        uint32_t version;
        int width;
        double aspect;
        float rate;
        uint16_t counter4;
        uint16_t counter6;
    } cases[] = {
        // Legacy: the canvas of the main frame (720 x 486, 0.9, 29.97).
        {6, 720, 0.9, 29.97f, 0, 0},
        // Size only: the built-in standard of 720 x 576.
        {7, 720, CS::ForSize(720, 576).GetPixelAspect(), CS::ForSize(720, 576).frameRate, 0, 0},
        {8, 720, 1.067, 25.0f, 0, 0},
        {11, 720, 1.067, 25.0f, 5, 0},
        {12, 720, 1.067, 25.0f, 5, 7},
        {13, 720, 1.067, 25.0f, 5, 7},
        {14, 720, 1.067, 25.0f, 5, 7},
        {15, 720, 1.067, 25.0f, 5, 7},
        {16, 720, 1.067, 25.0f, 5, 7},
        {17, 720, 1.067, 25.0f, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        m_doc->GetMessageEntry().counters = {};
        const bool itv = c.version == 14;
        ASSERT_EQ(Load(OlderMessage(c.version, itv ? emptyStream : stream)), -1) << m_lastError;
        const MessageEntry& entry = m_doc->GetMessageEntry();
        EXPECT_EQ(entry.canvas.width, c.width);
        EXPECT_NEAR(entry.canvas.GetPixelAspect(), c.aspect, 1e-4);
        EXPECT_FLOAT_EQ(entry.canvas.frameRate, c.rate);
        EXPECT_EQ(entry.counters[4], c.counter4);
        EXPECT_EQ(entry.counters[6], c.counter6);
        EXPECT_EQ(NodeNames(), itv ? std::vector<std::string>{} : names);
    }
}

// The stream of an empty scene: primitive records of version-14 messages
// carry an interactive-TV link, so that version is read with no objects.
Bytes EmptySceneStream()
{
    CSceneGraph empty(false);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    empty.SerializeMessage(ar);
    ar.Close();
    return Bytes(file.GetData().begin(), file.GetData().end());
}

// The hot-spot block of a version-14 message: records of a text, the link
// target, the link kind, four corners and a word.
Bytes HotSpotBlock(uint32_t count, const std::vector<std::string>& kinds)
{
    Bytes out;
    Put32(out, 3);
    Put32(out, count);
    int32_t corner = 0;
    for (const std::string& kind : kinds) {
        PutText(out, "unused");
        PutText(out, "http://orvia.tv/" + kind);
        PutText(out, kind);
        for (int i = 0; i < 4; ++i)
            Put32(out, static_cast<uint32_t>(++corner));
        Put32(out, 0);
    }
    return out;
}

TEST_F(MessageFileTest, Version14HotSpotsBecomeObjectsOfTheItvEngineAndStoreInTheCurrentForm)
{
    ClassHost host;
    ScopedService<ICustomPrimitiveHost> hostService(&host);
    const Bytes block = HotSpotBlock(2, {"href", "Flash"});
    ASSERT_EQ(Load(OlderMessage(14, EmptySceneStream(), block)), -1) << m_lastError;
    const CCustomPrimitiveArray& objects = m_doc->GetCustomPrimitives();
    ASSERT_EQ(objects.GetSize(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(objects.At(i)->GetClassName(), QString::fromLatin1(CCustomPrimitive::kHotSpotClass));
        EXPECT_EQ(objects.At(i)->GetId(), static_cast<int32_t>(i));
    }
    EXPECT_EQ(host.heard, (std::vector<std::string>{"1 ITVHotSpot 0", "1 ITVHotSpot 1"})) << "made once each";

    // Saved in the current form, they open again; from there on every save
    // gives the bytes it read (the primitive base settles in one store).
    ASSERT_EQ(Load(Store()), -1) << m_lastError;
    EXPECT_EQ(objects.GetSize(), 2u);
    const Bytes saved = Store();
    ASSERT_EQ(Load(saved), -1) << m_lastError;
    EXPECT_EQ(FirstDifference(Store(), saved), "same");

    // Without the engine the records are read and dropped; the rest of the message reads.
    host.itvEngine = false;
    ASSERT_EQ(Load(OlderMessage(14, EmptySceneStream(), block)), -1) << m_lastError;
    EXPECT_EQ(objects.GetSize(), 0u);
}

TEST_F(MessageFileTest, ADamagedCustomObjectBlockIsRefusedWithTheArchiveException)
{
    ClassHost host;
    ScopedService<ICustomPrimitiveHost> hostService(&host);
    Bytes cut = HotSpotBlock(2, {"href", "Flash"});
    cut.resize(cut.size() - 6);
    Bytes current;
    Put32(current, 1);
    Put32(current, 100000); // far more objects than bytes follow
    struct Case
    {
        const char* name;
        Bytes message;
        int cause;
    } cases[] = {
        {"hot spots beyond the data", OlderMessage(14, EmptySceneStream(), HotSpotBlock(100000, {"href"})),
         CArchiveException::badSchema},
        {"a hot spot cut short", OlderMessage(14, EmptySceneStream(), cut), CArchiveException::endOfFile},
        {"objects beyond the data", OlderMessage(15, EmptySceneStream(), current), CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.heard.clear();
        EXPECT_EQ(Load(c.message), c.cause);
    }
    // The records read before the damage stay.
    CMemFile file(std::span<const uint8_t>(cut.data(), cut.size()));
    CArchive ar(&file, CArchive::load);
    CCustomPrimitiveArray objects;
    EXPECT_THROW(objects.LoadLegacyHotSpots(ar), CArchiveException);
    ASSERT_EQ(objects.GetSize(), 1u);
    EXPECT_EQ(objects.At(0)->GetClassName(), QString::fromLatin1(CCustomPrimitive::kHotSpotClass));
}

TEST_F(MessageFileTest, DamagedAndNewerFilesAreRefusedWithTheirCause)
{
    const Bytes good = Store();
    Bytes newer = good;
    newer[0] = 18;
    Bytes shortSize;
    Put32(shortSize, 17);
    Put32(shortSize, 0);
    Put32(shortSize, 720); // the height is missing
    struct Case
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"newer", newer, CArchiveException::badSchema},
        {"short size block", shortSize, CArchiveException::endOfFile},
        {"cut in the body", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         CArchiveException::endOfFile},
        {"empty", Bytes{}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), c.cause);
    }
}

TEST_F(MessageFileTest, ANewerFileIsRefusedAfterTheDefaultCamerasAreBack)
{
    RegisterCameraAndLightPrimitives();
    Bytes newer = Store();
    newer[0] = 18;
    EXPECT_EQ(Load(newer), CArchiveException::badSchema);
    EXPECT_NE(m_scene->GetCamera(), nullptr);
    EXPECT_NE(m_scene->GetGlobalLight(), nullptr);
}

TEST_F(MessageFileTest, AFileThatAsksForTooMuchMemoryIsRefusedAndTheCanvasStays)
{
    // A message holding the greedy object, saved.
    auto* greedy = new CNode(new GreedyPrimitive(), m_scene.get(), true);
    ASSERT_GE(m_scene->AddLink(greedy, nullptr, -1, true), 0);
    const std::string path = m_dir.file("greedy.orv");
    ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(path)));
    m_scene->RemoveNode(greedy, true, false);
    m_doc->SelectNode(m_nodes[1], true, false, false);
    const std::vector<std::string> names = NodeNames();

    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::Media, [](int32_t, int32_t) -> std::unique_ptr<CPrimitive> {
        return std::make_unique<GreedyPrimitive>();
    });
    PromptCollector prompts;
    const bool opened = m_doc->OpenMessage(QString::fromStdString(path));
    orvia::ServiceOrDefault<PrimitiveFactory>().Register(ptype::Media, nullptr);
    EXPECT_FALSE(opened);
    EXPECT_EQ(NodeNames(), names);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Not enough memory to open greedy.orv."));
    EXPECT_EQ(m_doc->GetSerializationState(), CTimelineDoc::kSerialIdle);
}

TEST_F(MessageFileTest, ANewerOrDamagedFileLeavesTheOpenCanvasAsItWasAndSaysWhy)
{
    m_doc->SelectNode(m_nodes[2], true, false, false);
    const std::vector<std::string> names = NodeNames();
    const Bytes good = Store();
    Bytes newer = good;
    newer[0] = 18;
    const std::string newerPath = m_dir.file("newer.orv");
    WriteBytes(newerPath, newer);
    const std::string cutPath = m_dir.file("cut.orv");
    WriteBytes(cutPath, Bytes(good.begin(), good.end() - 30));

    for (const std::string& path : {newerPath, cutPath}) {
        SCOPED_TRACE(path);
        PromptCollector prompts;
        EXPECT_FALSE(m_doc->OpenMessage(QString::fromStdString(path)));
        EXPECT_EQ(NodeNames(), names);
        ASSERT_NE(m_doc->GetSelectedNode(), nullptr);
        EXPECT_EQ(m_doc->GetSelectedNode()->GetName(), "N2");
        EXPECT_EQ(m_doc->GetSerializationState(), CTimelineDoc::kSerialIdle);
        ASSERT_EQ(prompts.Count(), 1u);
        // Records() answers a copy: the text is kept, not a reference into it.
        const QString text = prompts.Records()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("Unexpected file format")));
        // Only the read that failed inside the scene names the object it was reading.
        EXPECT_EQ(text.contains(QStringLiteral("\nObject Being Read:\t\"")), path == cutPath) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("\nLast Object Read:\t\"N4\" (")), path == cutPath);
    }
}

// ---------------------------------------------------------------------------
// Toggle between two messages

// One live channel that notes what it was told to erase.
class ErasedChannels : public IOutputChannelControl
{
public:
    int32_t GetLastNumber() const override { return 0; }
    bool Exists(int32_t number) const override { return number == 0; }
    bool IsLiveOutput(int32_t number) const override { return number == 0; }
    bool IsHardwareOutput(int32_t) const override { return false; }
    int32_t CountHardwareOutputs() const override { return 0; }
    int32_t GetInUse(int32_t) const override { return 0; }
    int32_t GetRole(int32_t) const override { return 0; }
    int32_t GetOutputGroup(int32_t) const override { return 0; }
    bool IsBusy(int32_t, int32_t) const override { return false; }
    bool SelectFrameBuffer(int32_t, int32_t, int32_t) override { return true; }
    void Erase(int32_t number, int32_t kind, int32_t) override { erased.push_back({number, kind}); }
    void EraseAllOutputs() override {}
    bool SwapContents(int32_t, int32_t) override { return false; }
    std::vector<std::pair<int32_t, int32_t>> erased;
};

TEST_F(MessageFileTest, TheToggleSwapsTheCanvasWithTheMessageHeldInMemory)
{
    m_doc->SelectNode(m_nodes[4], true, false, false);
    const std::vector<std::string> five = NodeNames();
    // The other message, in memory: the five nodes.
    CToggleFile other(CToggleFile::kAutomationGrowth);
    {
        CArchive ar(&other, CArchive::store);
        m_doc->Serialize(ar);
        ar.Close();
    }
    // The canvas now: three of them.
    m_scene->RemoveNode(m_nodes[4], true, false);
    m_scene->RemoveNode(m_nodes[3], true, false);
    m_doc->SelectNode(m_nodes[2], true, false, false);
    const std::vector<std::string> three = NodeNames();
    ASSERT_EQ(three.size(), 3u);

    ErasedChannels channels;
    ScopedService<IOutputChannelControl> channelService(&channels);
    m_doc->SetMessageFile(QStringLiteral("/m/00000001.orv"));
    m_doc->SetDisplayName(QStringLiteral("/m/00000001.orv"));
    ASSERT_TRUE(m_doc->SwapWithToggleFile(&other));
    EXPECT_EQ(NodeNames(), five);
    ASSERT_TRUE(m_doc->SwapWithToggleFile(&other));
    EXPECT_EQ(NodeNames(), three);
    EXPECT_EQ(m_doc->GetMessageFile(), QStringLiteral("/m/00000001.orv"));
    EXPECT_EQ(m_doc->GetDisplayName(), QStringLiteral("/m/00000001.orv"));
    // Each swap stopped and erased the output before the canvas was read over.
    ASSERT_FALSE(channels.erased.empty());
    for (const auto& [number, kind] : channels.erased) {
        EXPECT_EQ(number, 0);
        EXPECT_EQ(kind, CTimelineDoc::kEraseEverything);
    }
    ASSERT_NE(m_doc->GetToggleFile(), nullptr);
    EXPECT_FALSE(m_doc->ReadFromFile(nullptr, true, nullptr));
}

TEST(ToggleFile, ItGrowsAsWrittenAndWritesAgainAfterItsBufferWasTakenAway)
{
    CToggleFile file(CToggleFile::kAutomationGrowth);
    const std::vector<uint8_t> bytes(3000, 0x5A);
    file.Write(bytes.data(), bytes.size());
    EXPECT_EQ(file.GetLength(), 3000u);
    const uint64_t length = file.GetLength();
    uint8_t* taken = file.Detach();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken[length - 1], 0x5A);
    std::free(taken);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write(bytes.data(), 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetData()[9], 0x5A);
}

TEST_F(MessageFileTest, AReadFromAnOpenFileErasesTheCanvasUnlessItIsTheSameMessage)
{
    CToggleFile held(CToggleFile::kAutomationGrowth);
    {
        CArchive ar(&held, CArchive::store);
        m_doc->Serialize(ar);
        ar.Close();
    }
    const std::vector<std::string> names = NodeNames();
    ErasedChannels channels;
    ScopedService<IOutputChannelControl> channelService(&channels);
    const QString same = QStringLiteral("/m/00000004.orv");
    m_doc->SetDisplayName(same);

    // The same message read again keeps its output going.
    const QString sameInCapitals = same.toUpper();
    ASSERT_TRUE(m_doc->ReadFromFile(&held, true, &sameInCapitals));
    EXPECT_TRUE(channels.erased.empty());
    EXPECT_EQ(NodeNames(), names);

    // Another message, or one without a name, erases first and takes its name.
    const QString another = QStringLiteral("/m/00000005.orv");
    ASSERT_TRUE(m_doc->ReadFromFile(&held, true, &another));
    ASSERT_EQ(channels.erased.size(), 1u);
    EXPECT_EQ(channels.erased[0].second, CTimelineDoc::kEraseEverything);
    EXPECT_EQ(m_doc->GetDisplayName(), another);
    EXPECT_EQ(NodeNames(), names);
    ASSERT_TRUE(m_doc->ReadFromFile(&held, true, nullptr));
    EXPECT_EQ(channels.erased.size(), 2u);
    // A read for someone else (erase off) leaves the output alone.
    ASSERT_TRUE(m_doc->ReadFromFile(&held, false, nullptr));
    EXPECT_EQ(channels.erased.size(), 2u);
}

// ---------------------------------------------------------------------------
// Failing saves

TEST_F(MessageFileTest, ASaveThatFailsHalfWayLeavesThePreviousFileIntactAndSaysRecordFailed)
{
    const std::string path = m_dir.file("00000007.orv");
    ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(path)));
    const Bytes before = ReadBytes(path);

    auto* node = new CNode(new UnwritablePrimitive, nullptr, true);
    ASSERT_GE(m_scene->AddLink(node, nullptr, -1, false), 0);
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->SaveMessage(QString::fromStdString(path)));
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_GE(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, QStringLiteral("Record failed!"));
}

TEST_F(MessageFileTest, ASaveIntoAFolderThatCannotBeWrittenKeepsTheOldFile)
{
    const std::string path = m_dir.file("00000008.orv");
    ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(path)));
    const Bytes before = ReadBytes(path);
    m_scene->Clear(CSceneGraph::kClearAll);
    ::chmod(m_dir.path().c_str(), 0500);
    PromptCollector prompts;
    const bool saved = m_doc->SaveMessage(QString::fromStdString(path));
    ::chmod(m_dir.path().c_str(), 0700);
    if (::geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// A save over an older message leaves the file as open to others as it was
// (a message folder shared by a group, one made read-only for the others);
// a new message is the owner's alone.
TEST_F(MessageFileTest, ASaveOverAnOlderMessageKeepsItsPermissions)
{
    constexpr mode_t kNewMessageMode = 0600;
    const mode_t kept[] = {0644, 0660, 0604};
    for (const mode_t mode : kept) {
        SCOPED_TRACE(mode);
        const std::string path = m_dir.file("00000009.orv");
        std::remove(path.c_str());
        ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(path)));
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, kNewMessageMode);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(m_doc->SaveMessage(QString::fromStdString(path)));
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
}

// A save to a name that is no regular file (here a pipe) is refused: the
// rename that replaces an older message never replaces a pipe or a device.
TEST_F(MessageFileTest, ASaveToAPipeIsRefusedAndThePipeStays)
{
    const std::string path = m_dir.file("00000010.orv");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    PromptCollector prompts;
    EXPECT_FALSE(m_doc->SaveMessage(QString::fromStdString(path)));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_GE(prompts.Count(), 1u);
}

// A read message opens on the preview frame of the output's canvas message
// when the main frame's preview-frame setting asks for it.
TEST_F(MessageFileTest, AReadMessageShowsThePreviewFrameWhenTheMainFrameAsks)
{
    const Bytes stored = Store();
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show);
        CFrameBuffer buffer(nullptr);
        ASSERT_GE(buffer.GetCanvasSceneManager()->AddScene(new CPlayItem(std::make_unique<CSceneGraph>(false)), 0x200,
                                                            true),
                  0);
        buffer.SetCurrentFrame(7);
        m_doc = std::make_unique<CTimelineDoc>(std::make_unique<OneSceneFrameBuffers>(m_scene.get(), &buffer));
        struct PreviewSetting : MessageFrameDefaults
        {
            bool show = false;
            bool GetShowPreviewFrame() const override { return show; }
        } frame;
        frame.show = show;
        ScopedService<IMessageFrame> frameService(&frame);
        ASSERT_EQ(Load(stored), -1) << m_lastError;
        EXPECT_EQ(buffer.GetRestart(), show);
        // The canvas message is empty: its preview frame is its length, 0.
        EXPECT_EQ(buffer.GetCurrentFrame(), show ? 0 : 7);
        m_doc.reset();
    }
}

} // namespace
} // namespace orvia::test
