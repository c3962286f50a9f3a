// Chains of playback events as the transformation record stores, reads and
// copies them inside PlaybackEvent keys, and the stored form of each kind.

#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEvent.h"
#include "events/chain/PlaybackEventChain.h"
#include "events/chain/PlaybackEventCodec.h"
#include "events/chain/PlaybackEventFactory.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/SimulatedGpiBoard.h"
#include "platform/registry/RegistryStore.h"
#include "events/kinds/PBEActivation.h"
#include "events/kinds/PBEFrameNotify.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/kinds/PBEGlobalActivation.h"
#include "events/kinds/PBEMacro.h"
#include "events/kinds/PBENetworkActivation.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "events/kinds/PBETimerNotify.h"
#include "events/kinds/DataCommandEvent.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <functional>
#include <vector>

namespace {

using namespace orvia::events;
namespace attr = orvia::attr;

std::vector<uint8_t> Write(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void Read(const std::vector<uint8_t>& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    read(ar);
}

template <class T>
void Put(std::vector<uint8_t>& bytes, T value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

void PutText(std::vector<uint8_t>& bytes, const char* text)
{
    bytes.push_back(static_cast<uint8_t>(std::strlen(text)));
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// The common part of version 3 with the trigger and zero words.
void PutCommon(std::vector<uint8_t>& bytes, int32_t trigger = 1)
{
    Put<int32_t>(bytes, 3);
    Put<int32_t>(bytes, trigger);
    for (int i = 0; i < CPlaybackEvent::kParameterCount; ++i) {
        Put<int32_t>(bytes, 0);
    }
}

class PlaybackEventChainTest : public ::testing::Test
{
protected:
    CPlaybackEventCodec codec;
    orvia::ScopedService<orvia::IEventChainCodec> installed{&codec};

    // A transformation of 100 frames whose key at `frame` holds `chain`.
    static double Key(CTransformation& t, int32_t frame, std::unique_ptr<CPlaybackEventChain> chain)
    {
        const double handle = t.AdoptEventChain(std::move(chain));
        EXPECT_TRUE(t.SetKey(attr::PlaybackEvent, frame, handle));
        return handle;
    }
    static CPlaybackEventChain* ChainAt(const CTransformation& t, int32_t frame)
    {
        KeyFrame key;
        if (!t.GetKeyData(attr::PlaybackEvent, frame, key)) {
            return nullptr;
        }
        return dynamic_cast<CPlaybackEventChain*>(t.FindEventChain(key.value));
    }
    static std::unique_ptr<CTransformation> RoundTrip(CTransformation& t)
    {
        const std::vector<uint8_t> bytes = Write([&t](CArchive& ar) { t.Serialize(ar); });
        auto loaded = std::make_unique<CTransformation>(QStringLiteral("Loaded"), nullptr);
        Read(bytes, [&loaded](CArchive& ar) { loaded->Serialize(ar); });
        return loaded;
    }
    // Reads one event of `kind` from the bytes of its record.
    static std::unique_ptr<CPlaybackEvent> ReadEvent(int32_t kind, const std::vector<uint8_t>& record)
    {
        std::unique_ptr<CPlaybackEvent> event = CreatePlaybackEvent(kind, nullptr);
        Read(record, [&event](CArchive& ar) { event->Serialize(ar); });
        return event;
    }
};

TEST_F(PlaybackEventChainTest, KindsAndTriggersAreNamedBothWays)
{
    const struct
    {
        int32_t kind;
        const char* name;
    } kinds[] = {{1, "Activation"},  {2, "Update DB Link"},         {3, "Activation (External)"},
                 {4, "Macro"},       {5, "GPI Out"},                {6, "Frame Notify"},
                 {7, "Conditional Evaluation"}, {8, "Activation (Save As)"}, {9, "Timer"},
                 {11, "Activation (Network)"},  {12, "Data Command"}};
    for (const auto& entry : kinds) {
        EXPECT_EQ(GetEventKindName(entry.kind), QString::fromLatin1(entry.name));
        EXPECT_EQ(GetEventKindFromName(QString::fromLatin1(entry.name)), entry.kind);
        if (std::unique_ptr<CPlaybackEvent> event = CreatePlaybackEvent(entry.kind, nullptr)) {
            EXPECT_EQ(event->GetTypeName(), QString::fromLatin1(entry.name));
            EXPECT_EQ(event->GetTrigger(), 1);
        }
    }
    EXPECT_EQ(GetEventKindName(10), QStringLiteral("Unknown"));
    EXPECT_EQ(GetEventKindFromName(QStringLiteral("Unknown")), 13);
    EXPECT_EQ(CreatePlaybackEvent(10, nullptr), nullptr);
    EXPECT_EQ(CreatePlaybackEvent(13, nullptr), nullptr);
    EXPECT_EQ(GetTriggerName(0), QStringLiteral("Always"));
    EXPECT_EQ(GetTriggerName(2), QStringLiteral("Before Keyframe"));
    EXPECT_EQ(GetTriggerName(14), QStringLiteral("On StopRepeat"));
    EXPECT_EQ(GetTriggerName(15), QString());
}

TEST_F(PlaybackEventChainTest, AChainOfEveryKindSurvivesTheTransformationRecord)
{
    CTransformation t(QStringLiteral("In"), nullptr);
    ASSERT_TRUE(t.Resize(99.0F, false, true));
    auto activation = std::make_unique<CPBEActivation>(&t);
    activation->AddTransition(QStringLiteral("In"));
    activation->AddTransition(QStringLiteral("Loop"));
    auto chain = std::make_unique<CPlaybackEventChain>(std::move(activation));
    auto macro = std::make_unique<CPBEMacro>(&t);
    macro->macroText = QStringLiteral("Orvia.Play {THIS_SCENE_INDEX}");
    macro->firstText = QStringLiteral("first");
    chain->Append(std::move(macro));
    auto external = std::make_unique<CPBEGlobalActivation>(&t);
    external->description = QStringLiteral("News");
    external->transition = QStringLiteral("Out");
    external->descriptionMatch = 1;
    external->transitionMatch = 3;
    external->allOutputs = true;
    chain->Append(std::move(external));
    auto saveAs = std::make_unique<CPBESaveAsActivation>(&t);
    saveAs->AddTransition(QStringLiteral("Out"));
    saveAs->SetHold(25.0F);
    chain->Append(std::move(saveAs));
    auto network = std::make_unique<CPBENetworkActivation>(&t);
    network->host = QStringLiteral("PC2");
    network->targetIndex = 1;
    network->message = QStringLiteral("News");
    network->transition = QStringLiteral("Out");
    chain->Append(std::move(network));
    auto timer = std::make_unique<CPBETimerNotify>(&t);
    timer->action = 5;
    chain->Append(std::move(timer));
    auto notify = std::make_unique<CPBEFrameNotify>(&t);
    notify->SetNotifyId(4711);
    notify->SetTrigger(2);
    chain->Append(std::move(notify));
    for (int32_t kind : {kUpdateDBLink, kConditionalEvaluation, kGpiOut}) {
        chain->Append(CreatePlaybackEvent(kind, &t));
    }
    Key(t, 10, std::move(chain));

    const std::unique_ptr<CTransformation> loaded = RoundTrip(t);
    const CPlaybackEventChain* read = ChainAt(*loaded, 10);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Count(), 10);
    std::vector<int32_t> kinds;
    for (const CPlaybackEvent* event = read->GetHead(); event; event = event->GetNext()) {
        kinds.push_back(event->GetKind());
        EXPECT_EQ(event->GetTransformation(), loaded.get());
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 4, 3, 8, 11, 9, 6, 2, 7, 5}));
    CPlaybackEvent* head = read->GetHead();
    EXPECT_EQ(dynamic_cast<CPBEActivation&>(*head).GetTransitions(), (QStringList{"In", "Loop"}));
    QString description;
    head->GetDescription(description);
    EXPECT_EQ(description, QStringLiteral("Activation (In, Loop)"));
    EXPECT_EQ(head->GetKeyFrame(), 10);
    const auto& readMacro = dynamic_cast<CPBEMacro&>(*head->FindByKind(kMacro));
    EXPECT_EQ(readMacro.macroText, QStringLiteral("Orvia.Play {THIS_SCENE_INDEX}"));
    EXPECT_EQ(readMacro.firstText, QStringLiteral("first"));
    const auto& readExternal = dynamic_cast<CPBEGlobalActivation&>(*head->FindByKind(kGlobalActivation));
    EXPECT_EQ(readExternal.description, QStringLiteral("News"));
    EXPECT_EQ(readExternal.descriptionMatch, 1);
    EXPECT_EQ(readExternal.transitionMatch, 3);
    EXPECT_TRUE(readExternal.allOutputs);
    const auto& readSaveAs = dynamic_cast<CPBESaveAsActivation&>(*head->FindByKind(kSaveAsActivation));
    EXPECT_EQ(readSaveAs.GetTransitions(), QStringList{"Out"});
    EXPECT_EQ(readSaveAs.GetHold(), 25.0F);
    QString address;
    dynamic_cast<CPBENetworkActivation&>(*head->FindByKind(kNetworkActivation)).GetAddress(address);
    EXPECT_EQ(address, QStringLiteral("\\\\PC2\\FB1\\News\\Out"));
    EXPECT_EQ(dynamic_cast<CPBETimerNotify&>(*head->FindByKind(kTimer)).action, 5);
    const auto& readNotify = dynamic_cast<CPBEFrameNotify&>(*head->FindByKind(kFrameNotify));
    EXPECT_EQ(readNotify.GetNotifyId(), 4711);
    EXPECT_EQ(readNotify.GetTrigger(), 2);
    EXPECT_EQ(head->Find(2, kFrameNotify), &readNotify);
    EXPECT_EQ(head->Find(1, kFrameNotify), nullptr);
}

TEST_F(PlaybackEventChainTest, KeyValuesAreHandlesThatSurviveCopiesAndDeletes)
{
    CTransformation t(QStringLiteral("In"), nullptr);
    ASSERT_TRUE(t.Resize(99.0F, false, true));
    const double handle = Key(t, 5, std::make_unique<CPlaybackEventChain>(CreatePlaybackEvent(kMacro, &t)));
    // A small whole number, not an address.
    EXPECT_EQ(handle, 1.0);

    CTransformation copy(t);
    CPlaybackEventChain* copied = ChainAt(copy, 5);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, ChainAt(t, 5));
    EXPECT_EQ(copied->GetHead()->GetTransformation(), &copy);

    EXPECT_TRUE(t.DeleteKey(attr::PlaybackEvent, 5, false));
    EXPECT_EQ(t.FindEventChain(handle), nullptr);
    EXPECT_NE(ChainAt(copy, 5), nullptr);
}

TEST_F(PlaybackEventChainTest, DamagedChainsRefuseTheRecordAndKeepWhatWasThere)
{
    CTransformation t(QStringLiteral("In"), nullptr);
    ASSERT_TRUE(t.Resize(99.0F, false, true));
    auto macro = std::make_unique<CPBEMacro>(&t);
    macro->macroText = QStringLiteral("x");
    Key(t, 3, std::make_unique<CPlaybackEventChain>(std::move(macro)));
    const std::vector<uint8_t> good = Write([&t](CArchive& ar) { t.Serialize(ar); });

    CTransformation target(QStringLiteral("Target"), nullptr);
    ASSERT_TRUE(target.Resize(9.0F, false, true));
    ASSERT_TRUE(target.SetKey(attr::XPosition, 2, 7.0));
    // Cut short at every length: each refuses with an archive exception.
    for (size_t length = 0; length < good.size(); ++length) {
        const std::vector<uint8_t> shortened(good.begin(), good.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_THROW(Read(shortened, [&target](CArchive& ar) { target.Serialize(ar); }), CArchiveException)
            << length;
        EXPECT_EQ(target.GetLength(), 10);
        EXPECT_TRUE(target.GetEventChains().empty());
    }
    // The kind word of the first event (after its 1.0 marker) made unknown.
    std::vector<uint8_t> unknown = good;
    const double one = 1.0;
    const auto marker = std::search(unknown.begin(), unknown.end(), reinterpret_cast<const uint8_t*>(&one),
                                    reinterpret_cast<const uint8_t*>(&one) + sizeof(one));
    ASSERT_NE(marker, unknown.end());
    const int32_t bad = 10;
    std::memcpy(&*(marker + sizeof(one)), &bad, sizeof(bad));
    EXPECT_THROW(Read(unknown, [&target](CArchive& ar) { target.Serialize(ar); }), CArchiveException);

    // Without a codec no chain can be read.
    orvia::ScopedService<orvia::IEventChainCodec> none{nullptr};
    EXPECT_THROW(Read(good, [&target](CArchive& ar) { target.Serialize(ar); }), CArchiveException);
}

TEST_F(PlaybackEventChainTest, OlderAndNewerRecordsOfTheKinds)
{
    // Common part version 2: the trigger is the first parameter word.
    std::vector<uint8_t> v2;
    Put<int32_t>(v2, 2);
    Put<int32_t>(v2, 2);
    for (int i = 1; i < CPlaybackEvent::kParameterCount; ++i) {
        Put<int32_t>(v2, 0);
    }
    EXPECT_EQ(ReadEvent(kUpdateDBLink, v2)->GetTrigger(), 2);

    // Save As version 1: one name, no hold.
    std::vector<uint8_t> saveAs;
    PutCommon(saveAs);
    Put<int32_t>(saveAs, 1);
    PutText(saveAs, "Out");
    const auto readSaveAs = ReadEvent(kSaveAsActivation, saveAs);
    EXPECT_EQ(dynamic_cast<CPBESaveAsActivation&>(*readSaveAs).GetTransitions(), QStringList{"Out"});
    EXPECT_EQ(dynamic_cast<CPBESaveAsActivation&>(*readSaveAs).GetHold(), 0.0F);

    // External activation: version 1 keeps the whole word as the
    // description match; version 3 is refused.
    std::vector<uint8_t> external;
    PutCommon(external);
    Put<int32_t>(external, 1);
    PutText(external, "News");
    PutText(external, "Out");
    Put<int32_t>(external, 2);
    Put<int32_t>(external, 7);
    const auto readExternal = ReadEvent(kGlobalActivation, external);
    EXPECT_EQ(dynamic_cast<CPBEGlobalActivation&>(*readExternal).descriptionMatch, 2);
    EXPECT_TRUE(dynamic_cast<CPBEGlobalActivation&>(*readExternal).allOutputs);
    std::vector<uint8_t> future;
    PutCommon(future);
    Put<int32_t>(future, 3);
    EXPECT_THROW(ReadEvent(kGlobalActivation, future), CArchiveException);

    // Macro and timer version 1: no common part follows.
    std::vector<uint8_t> macro;
    Put<int32_t>(macro, 1);
    PutText(macro, "a");
    PutText(macro, "b");
    PutText(macro, "Run");
    EXPECT_EQ(dynamic_cast<CPBEMacro&>(*ReadEvent(kMacro, macro)).macroText, QStringLiteral("Run"));
    std::vector<uint8_t> macroFuture;
    Put<int32_t>(macroFuture, 3);
    EXPECT_THROW(ReadEvent(kMacro, macroFuture), CArchiveException);

    // Frame notify: a stored id is kept, an older file keeps its counted id;
    // new events count on.
    CPBEFrameNotify first(nullptr);
    CPBEFrameNotify second(nullptr);
    EXPECT_EQ(second.GetNotifyId(), first.GetNotifyId() + 1);
    std::vector<uint8_t> notify;
    PutCommon(notify);
    const auto counted = ReadEvent(kFrameNotify, notify);
    EXPECT_EQ(dynamic_cast<CPBEFrameNotify&>(*counted).GetNotifyId(), second.GetNotifyId() + 1);
}

TEST_F(PlaybackEventChainTest, GpiOutRecordsSkipWhatANewerWriterAdded)
{
    std::vector<uint8_t> longer;
    Put<int32_t>(longer, 3);
    Put<int32_t>(longer, 1);
    Put<uint16_t>(longer, 3);
    Put<int32_t>(longer, 2);
    Put<int32_t>(longer, 16 + 2 + 4); // four bytes more than the fields
    Put<int32_t>(longer, -1);
    PutCommon(longer, 1);
    const auto read = ReadEvent(kGpiOut, longer);
    EXPECT_EQ(dynamic_cast<CPBEGPIOut&>(*read).GetOperation(), 2);
    // Without a GPI manager no pin is present: the number is dropped.
    EXPECT_TRUE(dynamic_cast<CPBEGPIOut&>(*read).GetPins().empty());

    std::vector<uint8_t> beyond;
    Put<int32_t>(beyond, 3);
    Put<int32_t>(beyond, 0);
    Put<int32_t>(beyond, 0);
    Put<int32_t>(beyond, 1 << 30);
    EXPECT_THROW(ReadEvent(kGpiOut, beyond), CArchiveException);

    // Pins 3 and 17 stored, on a machine of one SD board of 16 GPIs: 3 stays.
    std::vector<uint8_t> stored;
    Put<int32_t>(stored, 3);
    Put<int32_t>(stored, 2);
    Put<uint16_t>(stored, 3);
    Put<uint16_t>(stored, 17);
    Put<int32_t>(stored, 0);
    Put<int32_t>(stored, 16 + 4);
    PutCommon(stored, 1);
    {
        orvia::events::SimulatedGpiBoard board;
        board.AddSdBoard(1);
        CDialogLEGpioMgr manager(&board, nullptr);
        orvia::ScopedService<CDialogLEGpioMgr> installedManager{&manager};
        const auto loaded = ReadEvent(kGpiOut, stored);
        EXPECT_EQ(dynamic_cast<CPBEGPIOut&>(*loaded).GetPins(), std::vector<uint16_t>{3});
    }
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("ZarnLE Config"));

    CPBEGPIOut out(nullptr);
    out.AddPin(5);
    out.AddPin(5);
    out.AddPin(0);
    EXPECT_EQ(out.GetPins(), std::vector<uint16_t>{5});
}

TEST_F(PlaybackEventChainTest, RemovingEventsRelinksTheChain)
{
    auto chain = std::make_unique<CPlaybackEventChain>(CreatePlaybackEvent(kActivation, nullptr));
    chain->Append(CreatePlaybackEvent(kMacro, nullptr));
    chain->Append(CreatePlaybackEvent(kGpiOut, nullptr));
    EXPECT_FALSE(chain->Append(nullptr));
    EXPECT_TRUE(chain->Remove(1, kMacro));
    EXPECT_EQ(chain->GetHead()->GetNext()->GetKind(), kGpiOut);
    EXPECT_TRUE(chain->Remove(1, kActivation));
    EXPECT_EQ(chain->GetHead()->GetKind(), kGpiOut);
    EXPECT_FALSE(chain->Remove(1, kActivation));
    EXPECT_EQ(chain->Count(), 1);
}

} // namespace

namespace {

// A data-command record: the common part, then version, commands and (from
// version 2) the repeat.
std::vector<uint8_t> DataCommandRecord(uint32_t version, uint32_t commands, std::optional<int32_t> repeat)
{
    std::vector<uint8_t> bytes;
    PutCommon(bytes);
    Put<uint32_t>(bytes, version);
    Put<uint32_t>(bytes, commands);
    if (repeat) {
        Put<int32_t>(bytes, *repeat);
    }
    return bytes;
}

TEST_F(PlaybackEventChainTest, DataCommandRecordsOfEachVersion)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> record;
        bool read;
        uint32_t commands;
        int32_t repeat;
        const char* description;
    };
    // Commands 1 then 4: byte 0 holds 1, byte 1 holds 4 + 1. Without a data
    // object on the node no command has a name.
    constexpr uint32_t kTwoCommands = 0x0501;
    const Case cases[] = {
        {"version 2 keeps its repeat", DataCommandRecord(2, kTwoCommands, 25), true, kTwoCommands, 25,
         "Data Command (, )"},
        {"version 1 has no repeat", DataCommandRecord(1, 0, std::nullopt), true, 0, 0, "Data Command ()"},
        {"an empty list", DataCommandRecord(2, 0xFF, 0), true, 0xFF, 0, "Data Command"},
        {"a newer version is refused", DataCommandRecord(3, 1, 0), false, 0, 0, ""},
        {"version 2 without its repeat is refused", DataCommandRecord(2, 1, std::nullopt), false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.read) {
            EXPECT_THROW(ReadEvent(kDataCommand, c.record), CArchiveException);
            continue;
        }
        const std::unique_ptr<CPlaybackEvent> event = ReadEvent(kDataCommand, c.record);
        const auto& command = dynamic_cast<DataCommandEvent&>(*event);
        EXPECT_EQ(command.GetCommands(), c.commands);
        EXPECT_EQ(command.GetRepeat(), c.repeat);
        QString description;
        command.GetDescription(description);
        EXPECT_EQ(description, QString::fromLatin1(c.description));
    }
    // A version-2 record cut anywhere is refused.
    const std::vector<uint8_t> whole = DataCommandRecord(2, kTwoCommands, 25);
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        EXPECT_THROW(ReadEvent(kDataCommand, cut), CArchiveException) << length;
    }
}

TEST_F(PlaybackEventChainTest, ADataCommandSurvivesTheTransformationRecordInItsChain)
{
    CTransformation t(QStringLiteral("In"), nullptr);
    ASSERT_TRUE(t.Resize(99.0F, false, true));
    auto chain = std::make_unique<CPlaybackEventChain>(CreatePlaybackEvent(kMacro, &t));
    std::unique_ptr<CPlaybackEvent> command = ReadEvent(kDataCommand, DataCommandRecord(2, 0x0501, 50));
    command->SetTransformation(&t);
    chain->Append(std::move(command));
    Key(t, 20, std::move(chain));

    const std::unique_ptr<CTransformation> loaded = RoundTrip(t);
    const CPlaybackEventChain* read = ChainAt(*loaded, 20);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Count(), 2);
    const auto* readCommand = dynamic_cast<const DataCommandEvent*>(read->GetHead()->FindByKind(kDataCommand));
    ASSERT_NE(readCommand, nullptr);
    EXPECT_EQ(readCommand->GetCommands(), 0x0501u);
    EXPECT_EQ(readCommand->GetRepeat(), 50);
    // A copy of the chain (a copied node) keeps it too.
    const std::unique_ptr<CPlaybackEventChain> copy = read->Copy(*loaded);
    const auto* copied = dynamic_cast<const DataCommandEvent*>(copy->GetHead()->FindByKind(kDataCommand));
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetRepeat(), 50);
}

} // namespace
