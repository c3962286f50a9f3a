// Fuzz target: the values automation callers hand to members: random variant
// trees (nested arrays, references, typed arrays, texts, numbers, objects)
// through the list conversions and the value conversions of the dispatch
// layer, and random D-Bus value trees (nested variants, basic values, object
// paths, text and byte lists, kinds the server does not take) through the
// server's reader and back. None may crash or hang; a typed array of several
// dimensions is the one shape the integer list refuses by raising.
//
// The same bytes also drive GetSerialized in the form a D-Bus client gets
// it, its record as the reply's out value (COutArguments): a file of random
// bytes (random records), a GUID text (a braced GUID or random text), a
// record appended with SaveSerialized and a key text. A record saved under
// a braced GUID with a usable key comes back whole, byte for byte; any
// record HasSerialized finds comes back as the reader reads it; a call that
// answers FALSE leaves the client's value as it was.
//
// And they drive the server's own calls as a client sends them to "/Orvia":
// a member the bytes name (Shutdown, CreateObject or a near miss, under the
// server's interface or another) with up to two random arguments. Shutdown
// without arguments reaches the program's lifetime exactly once (here a
// counter: the real one closes the program, and the fuzzer's process must
// go on) and answers no value; CreateObject answers one object path; any
// argument, another name or another interface is refused and reaches
// nothing.
//
// And they name nodes of a small scene (a group "Lower Third" with a child
// "Title", a node "Logo" whose object is "Station Bug") the ways scripts
// do: the scene proxy's NodeFromVariant over the random value (a node it
// answers is one of the scene's), Element and Exists over a random name
// (both agree), and Select with random node and flag values, which never
// raises to its caller, and they are the key-frame arrays of AddMany.
//
// And they are the arguments of the conditional-transition objects: a rule
// selector over a rule set of three rules (GetRule answers one of them or
// nothing, RemoveRule -1 or a position the set had, the count falls by at
// most one), objects of other classes handed to AddRule and AddCondition
// (both answer -1 and change nothing), and the list of ActivateTransitions
// on a scene with two transitions (never more activations than names, and
// none for a value that is no list of texts).

#include "FuzzSupport.h"

#include "automation/appproxies/ValueConversions.h"
#include "automation/dispparams/VariantLists.h"
#include "automation/root/OrviaObject.h"
#include "automation/root/SerializedRecord.h"
#include "automation/ports/ServerLifetime.h"
#include "automation/server/AutomationServer.h"
#include "automation/server/DBusValues.h"
#include "automation/server/OutArguments.h"
#include "automation/nodeproxy/KeyFramesProxy.h"
#include "automation/transitionproxies/TransitionConditionProxy.h"
#include "automation/transitionproxies/TransitionRuleProxy.h"
#include "automation/transitionproxies/TransitionRulesMgrProxy.h"
#include "document/transformevents/TransformEventsFactory.h"
#include "transitions/TransitionCondition.h"
#include "transitions/rules/TransitionRulesMgr.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "platform/codepages/CodePage.h"
#include "platform/dispatch/DispatchMap.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <QByteArray>
#include <QDBusObjectPath>
#include <QFile>
#include <QUuid>
#include <QDBusVariant>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <span>
#include <vector>

namespace {

using orvia::Variant;

constexpr int kMaxDepth = 12;
constexpr size_t kMaxElements = 64;

// Reference targets live here for the whole input.
std::deque<Variant>* g_targets = nullptr;

Variant ReadTree(orvia::fuzz::ByteReader& in, int depth);

Variant ReadScalar(orvia::fuzz::ByteReader& in, uint8_t kind)
{
    switch (kind % 12) {
    case 0: return Variant();
    case 1: return Variant::Null();
    case 2: return Variant::FromI2(static_cast<int16_t>(in.Byte() | (in.Byte() << 8)));
    case 3: return Variant::FromI4(static_cast<int32_t>(in.Byte() | (in.Byte() << 8) | (in.Byte() << 16) | (uint32_t(in.Byte()) << 24)));
    case 4: return Variant::FromR8((static_cast<int8_t>(in.Byte()) * 1e6) / (in.Byte() + 1));
    case 5: return Variant::FromBool(in.Byte() & 1);
    case 6: {
        const size_t length = in.Byte() % 24;
        const auto bytes = in.Take(length);
        return Variant::FromString(QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<qsizetype>(bytes.size())));
    }
    case 7: return Variant::Missing();
    case 8: return Variant::FromUI2(static_cast<uint16_t>(in.Byte() << 8));
    case 9: return Variant::FromR4(static_cast<float>(static_cast<int8_t>(in.Byte())) / 3.0f);
    case 10: return Variant::FromError(static_cast<int32_t>(in.Byte()));
    default: return Variant::FromUI8(static_cast<uint64_t>(in.Byte()) << 56);
    }
}

Variant ReadTree(orvia::fuzz::ByteReader& in, int depth)
{
    const uint8_t kind = in.Byte();
    if (depth >= kMaxDepth || in.Left() == 0)
        return ReadScalar(in, kind);
    switch (kind % 5) {
    case 0: {
        std::vector<Variant> elements(in.Byte() % kMaxElements);
        for (Variant& element : elements)
            element = ReadTree(in, depth + 1);
        return Variant::FromArray(std::move(elements));
    }
    case 1: {
        g_targets->push_back(ReadTree(in, depth + 1));
        return (kind & 0x10) ? Variant::FromTypedByRef(&g_targets->back()) : Variant::FromByRef(&g_targets->back());
    }
    case 2: {
        const uint8_t elementKind = in.Byte();
        std::vector<Variant> elements(in.Byte() % kMaxElements);
        for (Variant& element : elements)
            element = ReadScalar(in, elementKind);
        const orvia::VARTYPE type = elements.empty() ? orvia::VT_R8 : elements.front().Type();
        return Variant::FromTypedArray(type, std::move(elements), static_cast<uint16_t>(1 + (kind >> 7)));
    }
    default:
        return ReadScalar(in, kind);
    }
}

// A D-Bus value as QtDBus hands it to the server, nested up to past the
// reader's own depth limit.
QVariant ReadDBusTree(orvia::fuzz::ByteReader& in, int depth)
{
    const uint8_t kind = in.Byte();
    if (depth < 40 && in.Left() > 0 && kind % 9 == 0)
        return QVariant::fromValue(QDBusVariant(ReadDBusTree(in, depth + 1)));
    switch (kind % 9) {
    case 1: return QVariant(static_cast<int>(in.Byte()) - 128);
    case 2: {
        const auto bytes = in.Take(in.Byte() % 16);
        return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size())));
    }
    case 3: return QVariant::fromValue(QDBusObjectPath(in.Byte() & 1 ? QStringLiteral("/Orvia/Object/1")
                                                                     : QStringLiteral("/")));
    case 4: {
        QStringList texts;
        for (int i = in.Byte() % 8; i > 0; --i)
            texts << QString::number(in.Byte());
        return QVariant(texts);
    }
    case 5: return QVariant(QByteArray(in.Byte() % 32, 'x'));
    case 6: return QVariant(static_cast<double>(in.Byte()) / 7.0);
    case 7: return QVariant(QDate(2000, 1, 1));
    default: return QVariant(in.Byte() & 1);
    }
}

QString LatinText(std::span<const uint8_t> bytes)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// One root object member called as the server calls it for a client: the
// by-reference parameters held, the values they were left with returned.
Variant InvokeAsServer(orvia::automation::COrviaObject& root, const QString& name, std::vector<Variant> arguments,
                       std::vector<Variant>* outs)
{
    const orvia::CDispatchMap& map = root.DispatchMap();
    const orvia::automation::COutArguments held(map.FindId(map.FindName(name)), false, arguments);
    Variant result;
    root.InvokeByName(name, orvia::DISPATCH_METHOD, std::move(arguments), &result);
    *outs = held.Values();
    return result;
}

// The bytes of a VT_ARRAY | VT_I1 value; false for any other value.
bool SignedBytes(const Variant& value, QByteArray* bytes)
{
    if (value.Type() != (orvia::VT_ARRAY | orvia::VT_I1))
        return false;
    bytes->clear();
    for (const Variant& element : value.Array())
        bytes->append(static_cast<char>(element.Int64()));
    return true;
}

void CheckSerializedOutValue(std::span<const uint8_t> data)
{
    orvia::fuzz::ByteReader in(data);
    const std::string file = orvia::fuzz::PrivatePath("records.dat");
    orvia::fuzz::WriteFile(file, in.Take(static_cast<size_t>(in.Byte()) * 4));
    const QString path = QString::fromStdString(file);
    const uint8_t guidKind = in.Byte();
    QString guid;
    if ((guidKind & 1) == 0) {
        const auto raw = in.Take(16);
        QByteArray rfc(reinterpret_cast<const char*>(raw.data()), static_cast<qsizetype>(raw.size()));
        rfc.resize(16, '\0');
        guid = QUuid::fromRfc4122(rfc).toString(QUuid::WithBraces);
        if (guidKind & 2)
            guid = guid.toLower();
    } else {
        guid = LatinText(in.Take((guidKind >> 1) % 40));
    }
    const auto recordRaw = in.Take(in.Byte());
    const QByteArray record(reinterpret_cast<const char*>(recordRaw.data()), static_cast<qsizetype>(recordRaw.size()));
    const uint8_t keyLength = in.Byte() % 11;
    const QString keyText = LatinText(in.Take(keyLength));
    const Variant key = keyLength == 0 ? Variant::Missing() : Variant::FromString(keyText);
    // The key's bytes as the members take them: its Windows-1252 ones.
    const QByteArray keyBytes = QByteArray::fromStdString(orvia::Utf16ToCp1252(keyText));

    auto* root = new orvia::automation::COrviaObject;
    std::vector<Variant> elements;
    for (const char byte : record)
        elements.push_back(Variant::FromUI1(static_cast<uint8_t>(byte)));
    std::vector<Variant> outs;
    Variant saved;
    root->InvokeByName(QStringLiteral("SaveSerialized"), orvia::DISPATCH_METHOD,
                       {Variant::FromString(path), Variant::FromString(guid),
                        Variant::FromTypedArray(orvia::VT_UI1, std::move(elements)), key},
                       &saved);
    const Variant placeholder = Variant::FromI4(in.Byte());
    const Variant got = InvokeAsServer(*root, QStringLiteral("GetSerialized"),
                                       {Variant::FromString(path), Variant::FromString(guid), placeholder, key}, &outs);
    Variant found;
    root->InvokeByName(QStringLiteral("HasSerialized"), orvia::DISPATCH_METHOD,
                       {Variant::FromString(path), Variant::FromString(guid)}, &found);
    root->Release();

    if (outs.size() != 1)
        orvia::fuzz::Fail("%zu out values for one by-reference parameter", outs.size());
    orvia::automation::ToDBusValue(outs.front(), {});
    QByteArray back;
    const bool answered = got.Type() == orvia::VT_BOOL && got.Bool() != orvia::VARIANT_FALSE;
    if (!answered) {
        if (!(outs.front() == placeholder))
            orvia::fuzz::Fail("GetSerialized answered FALSE and changed the client's value");
    } else if (!SignedBytes(outs.front(), &back) || back.isEmpty()) {
        orvia::fuzz::Fail("GetSerialized answered TRUE without bytes");
    }
    const bool savedTrue = saved.Type() == orvia::VT_BOOL && saved.Bool() != orvia::VARIANT_FALSE;
    orvia::fuzz::Note("GUID \"%s\": saved %d (%lld bytes), GetSerialized %d with %lld bytes, HasSerialized %lld",
                      guid.toUtf8().constData(), savedTrue, static_cast<long long>(record.size()), answered,
                      static_cast<long long>(back.size()), static_cast<long long>(found.Int64()));
    if (savedTrue && !record.isEmpty() && (!answered || back != record))
        orvia::fuzz::Fail("a record of %lld bytes saved under %s came back as %lld bytes", static_cast<long long>(record.size()),
                          guid.toUtf8().constData(), static_cast<long long>(back.size()));
    if (found.Int64() != 0) {
        QFile stored(path);
        QByteArray read;
        const bool readable = stored.open(QIODevice::ReadOnly)
                              && orvia::automation::FindSerializedRecord(stored, guid, &read, true, keyBytes);
        if (readable && !read.isEmpty() && (!answered || back != read))
            orvia::fuzz::Fail("the record HasSerialized finds did not come back whole");
    }
}

// The program's side of Shutdown: counted, nothing closes.
class CountedLifetime : public orvia::automation::IServerLifetime
{
public:
    void ShutdownRequested() override { ++shutdowns; }
    void LastObjectReleased() override {}
    int shutdowns = 0;
};

void CheckServerCalls(std::span<const uint8_t> data)
{
    orvia::fuzz::ByteReader in(data);
    static const char* const kMembers[] = {"Shutdown", "CreateObject", "shutdown", "Shutdown ", "", "Release"};
    const uint8_t pick = in.Byte();
    const QString member = QString::fromLatin1(kMembers[pick % std::size(kMembers)]);
    const QString interface = (pick & 0x80) ? QStringLiteral("Orvia.Dispatch") : QStringLiteral("Orvia.Server");
    QVariantList arguments;
    for (int i = in.Byte() % 3; i > 0; --i)
        arguments.push_back(ReadDBusTree(in, 0));
    CountedLifetime lifetime;
    orvia::ScopedService<orvia::automation::IServerLifetime> service(&lifetime);
    orvia::automation::CAutomationServer server;
    const orvia::automation::CAutomationServer::ServerAnswer answer =
        server.AnswerServerCall(interface, member, arguments, QStringLiteral(":1.7"));
    const bool serverCall = interface == QLatin1String("Orvia.Server") && arguments.isEmpty();
    const bool shutdown = serverCall && member == QLatin1String("Shutdown");
    const bool create = serverCall && member == QLatin1String("CreateObject");
    orvia::fuzz::Note("%s.%s with %lld arguments: %s", interface.toUtf8().constData(), member.toUtf8().constData(),
                      static_cast<long long>(arguments.size()),
                      answer.IsError() ? answer.errorName.toUtf8().constData() : "answered");
    if (lifetime.shutdowns != (shutdown ? 1 : 0))
        orvia::fuzz::Fail("%d shutdowns for %s", lifetime.shutdowns, member.toUtf8().constData());
    if ((shutdown || create) == answer.IsError())
        orvia::fuzz::Fail("%s answered %s", member.toUtf8().constData(), answer.errorName.toUtf8().constData());
    if (shutdown && !answer.values.isEmpty())
        orvia::fuzz::Fail("Shutdown answered %lld values", static_cast<long long>(answer.values.size()));
    if (create && (answer.values.size() != 1 || server.ObjectCount() != 1))
        orvia::fuzz::Fail("CreateObject answered %lld values and made %zu objects",
                          static_cast<long long>(answer.values.size()), server.ObjectCount());
    if (!create && server.ObjectCount() != 0)
        orvia::fuzz::Fail("%s made an object", member.toUtf8().constData());
}

CNode* AddFuzzNode(CSceneGraph& scene, const char* name, CNode* parent)
{
    auto* node = new CNode(new CPrimitive(false), &scene, true);
    node->SetName(QString::fromLatin1(name));
    scene.AddLink(node, parent, -1, true);
    return node;
}

void CheckSceneNodeArguments(const Variant& value, std::span<const uint8_t> data)
{
    CSceneGraph scene(false);
    CNode* group = AddFuzzNode(scene, "Lower Third", nullptr);
    AddFuzzNode(scene, "Title", group);
    CNode* logo = AddFuzzNode(scene, "Logo", nullptr);
    if (logo->GetPrimitive())
        logo->GetPrimitive()->SetObjectName(QStringLiteral("Station Bug"));
    auto* proxy = new orvia::automation::CSceneProxy(scene, static_cast<orvia::CDispatchObject*>(nullptr));
    CNode* found = proxy->NodeFromVariant(value);
    if (found && !scene.ContainsNode(found))
        orvia::fuzz::Fail("NodeFromVariant answered a node of no scene");
    const QString name = LatinText(data);
    orvia::CDispatchObject* element = proxy->GetElement(name);
    if ((element != nullptr) != proxy->Exists(name))
        orvia::fuzz::Fail("Element and Exists disagree on \"%s\"", name.toUtf8().constData());
    if (element)
        element->Release();
    orvia::fuzz::ByteReader in(data);
    const Variant flags = ReadTree(in, 0);
    proxy->Select(value, flags);
    proxy->Select(flags, value);
    proxy->Release();
}

// And they are the arrays of AddMany and AddManyEx on a node's key frames:
// five random trees (any kinds, lengths and nesting). Each call answers 0
// unless the frames are a one-dimensional array, and never more keys than
// the frames array holds; the list grows by exactly the keys answered.
void CheckKeyFrameArrays(std::span<const uint8_t> data)
{
    orvia::fuzz::ByteReader in(data);
    std::vector<Variant> arrays;
    for (int i = 0; i < 5; ++i)
        arrays.push_back(ReadTree(in, 0));
    CSceneGraph scene(false);
    CNode* node = AddFuzzNode(scene, "Logo", nullptr);
    auto* keys = new orvia::automation::CKeyFramesProxy(*node, nullptr, false);
    const Variant& frames = arrays[0];
    Variant plain;
    frames.CopyDeref(&plain);
    const bool usable = plain.IsArray() && plain.Dimensions() == 1;
    const size_t most = usable ? plain.Array().size() : 0;
    for (const bool withEases : {false, true}) {
        const int32_t before = keys->Count();
        const int32_t added = withEases ? keys->AddManyEx(frames, arrays[1], arrays[2], arrays[3], arrays[4])
                                        : keys->AddMany(frames, arrays[1], arrays[2], arrays[3]);
        orvia::fuzz::Note("AddMany%s over %zu frames: %d keys", withEases ? "Ex" : "", most, added);
        if (added < 0 || static_cast<size_t>(added) > most)
            orvia::fuzz::Fail("%d keys from %zu frames", added, most);
        if (keys->Count() != before + added)
            orvia::fuzz::Fail("the list grew by %d for %d keys", keys->Count() - before, added);
    }
    keys->Release();
}

void CheckRuleArguments(const Variant& value, std::span<const uint8_t> data)
{
    CSceneGraph scene(false);
    CTransitionRulesMgr rules(&scene);
    for (const char* name : {"Sport", "2", ""})
        rules.GetRuleAt(rules.AddEmptyRule(-1, false))->SetName(name);
    rules.GetRuleAt(0)->AddEmptyCondition(CTransitionCondition::kKindContent, -1, false);
    auto* proxy = new orvia::automation::CTransitionRulesMgrProxy(rules, scene.GetLivenessToken());
    if (orvia::CDispatchObject* rule = proxy->GetRule(value)) {
        auto* ruleProxy = dynamic_cast<orvia::automation::CTransitionRuleProxy*>(rule);
        bool ofTheSet = false;
        if (ruleProxy)
            ruleProxy->Reach([&](CTransitionRule& r) { ofTheSet = rules.FindRulePosition(&r) >= 0; });
        if (!ofTheSet)
            orvia::fuzz::Fail("GetRule answered a rule of no rule set");
        // A rule object is no condition object.
        if (ruleProxy && ruleProxy->AddCondition(rule, 0, (data.size() & 1) != 0) != -1)
            orvia::fuzz::Fail("a rule object was taken as a condition");
        rule->Release();
    }
    orvia::CDispatchObject* condition =
        orvia::automation::CreateConditionProxy(rules.GetRuleAt(0)->GetConditionAt(0));
    const int32_t count = rules.GetRuleCount();
    if (proxy->AddRule(condition, value, (data.size() & 2) != 0) != -1 || rules.GetRuleCount() != count)
        orvia::fuzz::Fail("a condition object was taken as a rule");
    if (condition)
        condition->Release();
    const int32_t removed = proxy->RemoveRule(value);
    if (removed < -1 || removed >= count || rules.GetRuleCount() < count - 1)
        orvia::fuzz::Fail("RemoveRule answered %d of %d rules, %d left", removed, count, rules.GetRuleCount());
    proxy->TestRule(value);
    proxy->Release();
}

void CheckTransitionLists(const Variant& value)
{
    CTransformEventsFactory events;
    const orvia::ScopedService<orvia::ITransformEventsFactory> installed(&events);
    CSceneGraph scene(false);
    AddFuzzNode(scene, "Logo", nullptr);
    auto* proxy = new orvia::automation::CSceneProxy(scene, static_cast<orvia::CDispatchObject*>(nullptr));
    for (const char* name : {"Wipe", "Push"}) {
        if (orvia::CDispatchObject* transition = proxy->AddTransition(QString::fromLatin1(name), Variant()))
            transition->Release();
    }
    std::vector<QString> names;
    if (orvia::Failed(orvia::automation::VariantToStringArray(value, &names, -1)))
        names.clear();
    const int32_t activated = proxy->ActivateTransitions(value);
    if (activated < 0 || static_cast<size_t>(activated) > names.size())
        orvia::fuzz::Fail("%d activations of %zu names", activated, names.size());
    proxy->Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader in({data, size});
    std::deque<Variant> targets;
    g_targets = &targets;
    const int32_t required = static_cast<int8_t>(in.Byte()) % 5;
    const Variant value = ReadTree(in, 0);

    std::vector<QString> texts;
    const orvia::HRESULT textResult = orvia::automation::VariantToStringArray(value, &texts, required);
    if (orvia::Succeeded(textResult) && required >= 0 && texts.size() > static_cast<size_t>(required))
        orvia::fuzz::Fail("%zu texts taken with a required count of %d", texts.size(), required);
    std::vector<int32_t> values;
    try {
        orvia::automation::VariantToIntArray(value, &values, required);
    } catch (const orvia::CDispatchException& raised) {
        if (raised.Code() != orvia::E_INVALIDARG)
            orvia::fuzz::Fail("the integer list raised %x", static_cast<unsigned>(raised.Code()));
    }
    for (const orvia::VARTYPE type : {orvia::VT_I2, orvia::VT_I4, orvia::VT_R8, orvia::VT_BOOL, orvia::VT_BSTR}) {
        Variant converted;
        value.ChangeType(type, &converted);
    }
    // A frame count (an effect's duration) from the same value at a rate
    // the bytes choose, 1 to 256.
    int32_t frames = 0;
    orvia::automation::VariantToFrames(&frames, value, static_cast<int32_t>(in.Byte()) + 1);
    // The same bytes as D-Bus values.
    orvia::fuzz::ByteReader dbusIn({data, size});
    orvia::automation::DBusValueReader reader([](const QString&) { return nullptr; });
    Variant read;
    if (orvia::Succeeded(reader.Read(ReadDBusTree(dbusIn, 0), &read)))
        orvia::automation::ToDBusValue(read, {});
    orvia::automation::ToDBusValue(value, {});
    CheckSceneNodeArguments(value, {data, size});
    CheckKeyFrameArrays({data, size});
    CheckRuleArguments(value, {data, size});
    CheckTransitionLists(value);
    g_targets = nullptr;
    CheckSerializedOutValue({data, size});
    CheckServerCalls({data, size});
    return 0;
}
