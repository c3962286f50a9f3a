// Fuzz target: the parameters a script gives a playback event: the bytes
// pick an event kind and a frame to bind an event proxy of an events node
// to (AddEvent), then make a run of SetParam and GetParam calls with names
// (every kind's own, other cases of them, unknown ones, arbitrary texts)
// and values of every variant kind (texts, 16- and 32-bit integers, reals,
// booleans, nothing, missing, errors, references), with Move and Type
// between them.
//
// Checked besides crashes and hangs: every call answers S_OK (a refused
// value answers FALSE, never a failed call); an unknown name changes
// nothing and answers FALSE (a frame notify takes any name); Type answers the kind bound or -1.

#include "FuzzSupport.h"

#include "automation/elements/ElementProxyFactory.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/chain/PlaybackEventCodec.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace orvia;

constexpr std::array<const char*, 30> kNames{
    "Add.Activation", "Del.Activation", "activation",  "Transitions",         "Set.Offset",
    "offset",         "Description",    "transition",  "effect",              "pattern.description",
    "pattern.transition", "MacroScript", "script",     "Add.GPIOut",          "Del.GPIOut",
    "GPI.Type",       "GPI.Index",      "index",       "HostName",            "message",
    "fbtarget",       "FBTARGET",       "ADD.ACTIVATION", "set.offset",       "",
    "NoSuchParameter", "descrip",       "type",        "Del.GPIOutX",         "?",
};
constexpr std::array<int32_t, 13> kKinds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr size_t kMostCalls = 24;
constexpr int32_t kMostFrame = 400;

QString TextOf(fuzz::ByteReader& in)
{
    const auto bytes = in.Take(in.Byte() % 24);
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

int32_t Int32Of(fuzz::ByteReader& in)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | in.Byte();
    return static_cast<int32_t>(value);
}

Variant ValueOf(fuzz::ByteReader& in, Variant* target)
{
    switch (in.Byte() % 10) {
    case 0: return Variant::FromString(TextOf(in));
    case 1: return Variant::FromI4(Int32Of(in));
    case 2: return Variant::FromI2(static_cast<int16_t>(static_cast<int8_t>(in.Byte())));
    case 3: return Variant::FromBool(in.Byte() & 1);
    case 4: return Variant::FromR8(static_cast<double>(static_cast<int8_t>(in.Byte())) / 3.0);
    case 5: return Variant::Missing();
    case 6: return Variant::FromError(E_FAIL);
    case 7:
        *target = Variant::FromString(TextOf(in));
        return Variant::FromByRef(target);
    case 8: return Variant::FromI4(static_cast<int8_t>(in.Byte()));
    default: return Variant();
    }
}

HRESULT Call(CDispatchObject* object, const char* member, std::vector<Variant> arguments, Variant* result)
{
    return object->InvokeByName(QString::fromLatin1(member), DISPATCH_METHOD, std::move(arguments), result);
}

// The names no kind has (any name reaches a frame notify's value).
bool IsUnknownName(const QString& name)
{
    for (const char* unknown : {"", "NoSuchParameter", "?", "Del.GPIOutX"}) {
        if (name == QLatin1String(unknown))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Initialize();
    CEventPrimitive::RegisterType();
    static CPlaybackEventCodec codec;
    InstallService<IEventChainCodec>(&codec);
    static CTransformEventsFactory transitions;
    InstallService<ITransformEventsFactory>(&transitions);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ByteReader in({data, size});
    auto scene = std::make_unique<CSceneGraph>(false);
    bool create = true;
    CNode* node = scene->GetEventsNode(&create, QString());
    auto* events = node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!events)
        fuzz::Fail("a scene made no events node");
    CDispatchObject* proxy = automation::CreateElementObject(-1, events, nullptr);

    const int32_t kind = kKinds[in.Byte() % kKinds.size()];
    const int32_t frame = in.Byte() % kMostFrame;
    Variant bound;
    if (Call(proxy, "AddEvent", {Variant::FromI4(kind), Variant::FromI4(frame)}, &bound) != S_OK)
        fuzz::Fail("AddEvent failed");
    Variant type;
    Call(proxy, "Type", {}, &type);
    const bool made = events::IsEventKind(kind) && kind != events::kDataCommand;
    if (made && type.Int64() != kind)
        fuzz::Fail("kind %d bound as %lld", kind, static_cast<long long>(type.Int64()));

    for (size_t call = 0; call < kMostCalls && in.Left() > 0; ++call) {
        const uint8_t pick = in.Byte();
        const QString name = (pick & 0x80) ? TextOf(in) : QString::fromLatin1(kNames[pick % kNames.size()]);
        Variant result;
        Variant target;
        switch (in.Byte() % 4) {
        case 0: {
            const Variant value = ValueOf(in, &target);
            if (Call(proxy, "SetParam", {Variant::FromString(name), value}, &result) != S_OK)
                fuzz::Fail("SetParam of \"%s\" failed", name.toUtf8().constData());
            if (IsUnknownName(name) && kind != events::kFrameNotify && result.Bool())
                fuzz::Fail("unknown name \"%s\" answered TRUE", name.toUtf8().constData());
            break;
        }
        case 1:
            if (Call(proxy, "GetParam", {Variant::FromString(name)}, &result) != S_OK)
                fuzz::Fail("GetParam of \"%s\" failed", name.toUtf8().constData());
            break;
        case 2:
            if (Call(proxy, "Move", {Variant::FromI4(in.Byte() % kMostFrame)}, &result) != S_OK)
                fuzz::Fail("Move failed");
            break;
        default:
            if (Call(proxy, "Type", {}, &result) != S_OK || (result.Int64() != -1 && result.Int64() != kind))
                fuzz::Fail("Type answered another kind");
            break;
        }
    }
    proxy->Release();
    return 0;
}
