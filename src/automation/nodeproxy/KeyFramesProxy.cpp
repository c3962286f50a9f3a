// The key-frames list of a node: building the list once, reading and
// deleting its keys, adding one key or many, and the key-frames-changed
// notice that SuppressUpdates holds back.

#include "automation/nodeproxy/KeyFramesProxy.h"

#include "automation/AutomationMember.h"
#include "automation/AutomationWaits.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/MemberTable.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>

namespace orvia::automation {

namespace {

using KeysP = CKeyFramesProxy;

// The notice of a change of the node's keys: code 11, no single attribute.
constexpr uint32_t kKeysChangedCode = 11;
constexpr uint32_t kKeysChangedNoAttribute = 54;
// Interpolation codes: -1 not given, 0..6 the kinds, 3..6 the ease kinds.
constexpr int32_t kKeysNoInterpolation = -1;
constexpr int32_t kKeysLastInterpolation = 6;
constexpr int32_t kKeysFirstEase = 3;
// The replace-an-existing-key flag of CNode::SetKeyFrame.
constexpr uint32_t kKeysReplace = 1;

bool KeysIsEase(int32_t kind) { return kind >= kKeysFirstEase && kind <= kKeysLastInterpolation; }

QString KeysLogText(const Variant& value) { return QString::fromStdString(VariantToLogString(value)); }

// A value the client gave: neither empty nor a missing optional argument
// (references followed).
bool KeysGiven(const Variant& value, Variant* plain)
{
    if (Failed(value.CopyDeref(plain)))
        return false;
    return !plain->IsMissing() && plain->BaseType() != VT_EMPTY;
}

// The elements of a one-dimensional array argument (references followed).
bool KeysArrayOf(const Variant& value, std::vector<Variant>* elements)
{
    Variant plain;
    if (Failed(value.CopyDeref(&plain)) || !plain.IsArray() || plain.Dimensions() != 1)
        return false;
    *elements = plain.Array();
    return true;
}

// The numbers of a required array: typed with `typedKind`, or VARIANTs
// that each convert (`convert` is Variant::ChangeTypeToI4 or ToR8); false
// for any other element kind.
template <class Number>
bool KeysNumbers(const Variant& value, VARTYPE typedKind, HRESULT (Variant::*convert)(Number*) const,
                 std::vector<Number>* out)
{
    std::vector<Variant> elements;
    if (!KeysArrayOf(value, &elements))
        return false;
    Variant plain;
    value.CopyDeref(&plain);
    const VARTYPE kind = plain.BaseType();
    if (kind != typedKind && kind != VT_VARIANT)
        return false;
    out->resize(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        Variant element;
        if (Failed(elements[i].CopyDeref(&element)) || element.IsArray() || Failed((element.*convert)(&(*out)[i])))
            return false;
    }
    return true;
}

bool KeysIntegers(const Variant& value, std::vector<int32_t>* out)
{
    return KeysNumbers<int32_t>(value, VT_I4, &Variant::ChangeTypeToI4, out);
}

bool KeysDoubles(const Variant& value, std::vector<double>* out)
{
    return KeysNumbers<double>(value, VT_R8, &Variant::ChangeTypeToR8, out);
}

// An optional array: its elements when it has exactly `count` of them,
// else none (every key then takes an empty value).
std::vector<Variant> KeysOptional(const Variant& value, size_t count)
{
    std::vector<Variant> elements;
    if (!KeysArrayOf(value, &elements) || elements.size() != count)
        elements.clear();
    return elements;
}

CDispatchMap MakeKeyFramesMap()
{
    CDispatchMap map;
    AddReadOnly<KeysP>(map, "Count", VT_I4, [](KeysP& p) { return Variant::FromI4(p.Count()); });
    AddMethod<KeysP>(map, "KeyFrame", {VT_I4}, VT_DISPATCH,
                     [](KeysP& p, DispatchCall& c) { return DispatchValue(p.KeyFrame(c.Long(0))); });
    // For Each walks the key frames in their order.
    map.SetEnumeration(QStringLiteral("Count"), QStringLiteral("KeyFrame"));
    AddMethod<KeysP>(map, "Delete", {VT_VARIANT}, VT_BOOL,
                     [](KeysP& p, DispatchCall& c) { return Variant::FromBool(p.Delete(c.Arg(0))); });
    AddMethod<KeysP>(map, "DeleteTrack", {VT_I4}, VT_BOOL,
                     [](KeysP& p, DispatchCall& c) { return Variant::FromBool(p.DeleteTrack(c.Long(0))); });
    AddMethod<KeysP>(map, "Add", {VT_I4, VT_I4, VT_R8, VT_VARIANT}, VT_I4, [](KeysP& p, DispatchCall& c) {
        return Variant::FromI4(p.Add(c.Long(0), c.Long(1), c.Double(2), c.Arg(3)));
    });
    AddMethod<KeysP>(map, "SuppressUpdates", {VT_BOOL}, VT_EMPTY, [](KeysP& p, DispatchCall& c) {
        p.SuppressUpdates(c.Bool(0));
        return Variant();
    });
    AddMethod<KeysP>(map, "AddMany", {VT_VARIANT, VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_I4,
                     [](KeysP& p, DispatchCall& c) {
                         return Variant::FromI4(p.AddMany(c.Arg(0), c.Arg(1), c.Arg(2), c.Arg(3)));
                     });
    AddMethod<KeysP>(map, "IsOnActiveTransition", {}, VT_BOOL,
                     [](KeysP& p, DispatchCall&) { return Variant::FromBool(p.IsOnActiveTransition()); });
    AddMethod<KeysP>(map, "GetKeyFrameValue", {VT_I4, VT_I4, VT_BYREF | VT_VARIANT}, VT_BOOL,
                     [](KeysP& p, DispatchCall& c) {
                         Variant& out = c.MutableArg(2);
                         Variant* target = out.IsMissing() ? nullptr : &out;
                         return Variant::FromBool(p.GetKeyFrameValue(c.Long(0), c.Long(1), target));
                     });
    AddMethod<KeysP>(map, "DeleteKeyframe", {VT_I4, VT_I4}, VT_BOOL,
                     [](KeysP& p, DispatchCall& c) { return Variant::FromBool(p.DeleteKeyframe(c.Long(0), c.Long(1))); });
    AddMethod<KeysP>(map, "AddEx", {VT_I4, VT_I4, VT_R8, VT_VARIANT, VT_VARIANT}, VT_I4, [](KeysP& p, DispatchCall& c) {
        return Variant::FromI4(p.AddEx(c.Long(0), c.Long(1), c.Double(2), c.Arg(3), c.Arg(4)));
    });
    AddMethod<KeysP>(map, "AddManyEx", {VT_VARIANT, VT_VARIANT, VT_VARIANT, VT_VARIANT, VT_VARIANT}, VT_I4,
                     [](KeysP& p, DispatchCall& c) {
                         return Variant::FromI4(p.AddManyEx(c.Arg(0), c.Arg(1), c.Arg(2), c.Arg(3), c.Arg(4)));
                     });
    return map;
}

} // namespace

CKeyFramesProxy::CKeyFramesProxy() = default;

CKeyFramesProxy::CKeyFramesProxy(CNode& node, const QString* transformName, bool dbLinkedOnly)
    : m_node(&node), m_dbLinkedOnly(dbLinkedOnly)
{
    if (transformName)
        m_transformName = *transformName;
    BuildList();
}

const CDispatchMap& CKeyFramesProxy::Map()
{
    static const CDispatchMap map = MakeKeyFramesMap();
    return map;
}

bool CKeyFramesProxy::WithTarget(const std::function<void(CNode&, CTransformation*)>& body) const
{
    bool reached = false;
    m_node.Reach([&](CNode& node) {
        CTransformation* fixed = nullptr;
        if (m_transformName) {
            fixed = node.FindTransformation(*m_transformName);
            if (!fixed)
                return;
        }
        reached = true;
        body(node, fixed);
    });
    return reached;
}

void CKeyFramesProxy::BuildList()
{
    WithTarget([&](CNode& node, CTransformation* fixed) {
        CTransformation* transformation = fixed ? fixed : node.GetTransformation();
        if (!transformation)
            return;
        const int32_t start = transformation->GetStart();
        const int32_t length = transformation->GetLength();
        for (int32_t relative = transformation->GetNextKeyFrameAny(-1); relative >= 0 && relative < length;
             relative = transformation->GetNextKeyFrameAny(relative)) {
            const int32_t frame = start + relative;
            // One evaluation of the frame serves every attribute keyed there.
            CAnimationState* state = fixed ? node.EvaluateFrame(fixed, frame, 0) : node.GetAnimationState(frame, 0);
            for (int32_t attribute = transformation->GetNextKeyedAttribute(-1, relative); attribute >= 0;
                 attribute = transformation->GetNextKeyedAttribute(attribute, relative)) {
                if (m_dbLinkedOnly && !transformation->GetKeyDBLink(attribute, relative, false))
                    continue;
                KeyFrameEntry entry;
                entry.frame = frame;
                entry.attribute = attribute;
                entry.value = state ? state->GetAttribute(attribute, true) : 0.0;
                entry.interpolation = kKeysNoInterpolation;
                transformation->GetKeyParams(relative, attribute, nullptr, &entry.interpolation, nullptr);
                m_entries.push_back(entry);
            }
        }
    });
}

void CKeyFramesProxy::NotifyKeysChanged()
{
    if (m_suppressCount > 0) {
        m_notificationPending = true;
        return;
    }
    m_node.Reach([](CNode& node) { NotifyNodeChanged(&node, kKeysChangedCode, kKeysChangedNoAttribute); });
}

int32_t CKeyFramesProxy::Count()
{
    return RunMember(this, "CKeyFramesProxy::Count", EntryLine("CKeyFramesProxy::Count", this),
                     [&] { return static_cast<int32_t>(m_entries.size()); });
}

CDispatchObject* CKeyFramesProxy::KeyFrame(int32_t index)
{
    return RunMember(this, "CKeyFramesProxy::Get",
                     EntryLine("CKeyFramesProxy::Get", this, QString::asprintf(",index=%d", index)),
                     [&]() -> CDispatchObject* {
                         if (index < 0)
                             ThrowMacroError(kErrInvalidItem, QStringLiteral("Invalid key frame index"));
                         if (static_cast<size_t>(index) >= m_entries.size())
                             return nullptr;
                         return new CKeyFrameEntryProxy(&m_entries[static_cast<size_t>(index)]);
                     });
}

bool CKeyFramesProxy::Delete(const Variant& index)
{
    return RunMember(this, "CKeyFramesProxy::Delete",
                     EntryLine("CKeyFramesProxy::Delete", this, QStringLiteral(",index=\"%1\"").arg(KeysLogText(index))),
                     [&] {
                         bool result = false;
                         // Nothing given: every key goes, the defaults stay at the start.
                         if (index.IsMissing() || index.Type() == VT_EMPTY) {
                             WithTarget([&](CNode& node, CTransformation* fixed) {
                                 CTransformation* transformation = fixed ? fixed : node.GetTransformation();
                                 if (CPrimitive* primitive = node.GetPrimitive(); primitive && transformation)
                                     primitive->ResetTransformationKeys(transformation);
                                 node.RefreshStateCache(fixed);
                                 result = true;
                             });
                             if (result)
                                 NotifyKeysChanged();
                             return result;
                         }
                         Variant plain;
                         if (Failed(index.CopyDeref(&plain)))
                             return false;
                         if (plain.Type() == VT_DISPATCH) {
                             auto* entry = dynamic_cast<CKeyFrameEntryProxy*>(DispatchOf(plain));
                             if (!entry)
                                 return false;
                             WithTarget([&](CNode& node, CTransformation* fixed) {
                                 result = node.DeleteKey(entry->Attribute(), entry->Frame(), fixed);
                             });
                             return result;
                         }
                         int32_t position = 0;
                         if (Failed(plain.ChangeTypeToI4(&position)))
                             return false;
                         if (position < 0)
                             ThrowMacroError(kErrInvalidItem, QStringLiteral("Invalid key frame index"));
                         if (static_cast<size_t>(position) >= m_entries.size())
                             return false;
                         if (position == 0) {
                             // The first entry stands for the defaults: they are set again.
                             WithTarget([&](CNode& node, CTransformation* fixed) {
                                 if (CPrimitive* primitive = node.GetPrimitive())
                                     primitive->AddDefaultKeysTo(fixed);
                             });
                             return false;
                         }
                         const KeyFrameEntry entry = m_entries[static_cast<size_t>(position)];
                         WithTarget([&](CNode& node, CTransformation* fixed) {
                             result = node.DeleteKey(entry.attribute, entry.frame, fixed);
                         });
                         if (result)
                             m_entries.erase(m_entries.begin() + position);
                         return result;
                     });
}

bool CKeyFramesProxy::DeleteTrack(int32_t attribute)
{
    return RunMember(this, "CKeyFramesProxy::DeleteTrack",
                     EntryLine("CKeyFramesProxy::DeleteTrack", this, QString::asprintf(",attribute=%d", attribute)),
                     [&] {
                         bool removed = false;
                         WithTarget([&](CNode& node, CTransformation* fixed) {
                             removed = node.RemoveAttributeKeys(attribute, fixed);
                         });
                         return removed;
                     });
}

int32_t CKeyFramesProxy::Add(int32_t frame, int32_t attribute, double value, const Variant& interpolation)
{
    return RunMember(this, "CKeyFramesProxy::Add",
                     EntryLine("CKeyFramesProxy::Add", this,
                               QString::asprintf(",frame=%d,attribute=%d,value=%lf,vIntrpl=\"", frame, attribute, value)
                                   + KeysLogText(interpolation) + QLatin1Char('"')),
                     [&] { return AddEx(frame, attribute, value, interpolation, Variant()); });
}

void CKeyFramesProxy::SuppressUpdates(bool suppress)
{
    RunMember(this, "CKeyFramesProxy::SuppressUpdates",
              EntryLine("CKeyFramesProxy::SuppressUpdates", this, QString::asprintf(",bValue=%u", suppress ? 1u : 0u)),
              [&] {
                  if (suppress) {
                      ++m_suppressCount;
                      return;
                  }
                  if (m_suppressCount > 0)
                      --m_suppressCount;
                  if (m_suppressCount == 0 && m_notificationPending) {
                      m_notificationPending = false;
                      NotifyKeysChanged();
                  }
              });
}

int32_t CKeyFramesProxy::AddMany(const Variant& frames, const Variant& attributes, const Variant& values,
                                 const Variant& interpolations)
{
    return RunMember(this, "CKeyFramesProxy::AddMany",
                     EntryLine("CKeyFramesProxy::AddMany", this,
                               QStringLiteral(",frames=\"%1\",attributes=\"%2\",values=\"%3\",interpolations=\"%4\"")
                                   .arg(KeysLogText(frames), KeysLogText(attributes), KeysLogText(values),
                                        KeysLogText(interpolations))),
                     [&] { return AddManyChecked(frames, attributes, values, interpolations, Variant()); });
}

int32_t CKeyFramesProxy::AddManyEx(const Variant& frames, const Variant& attributes, const Variant& values,
                                   const Variant& interpolations, const Variant& easeTimes)
{
    return RunMember(
        this, "CKeyFramesProxy::AddManyEx",
        EntryLine("CKeyFramesProxy::AddManyEx", this,
                  QStringLiteral(",frames=\"%1\",attributes=\"%2\",values=\"%3\",interpolations=\"%4\",interpValues=\"%5\"")
                      .arg(KeysLogText(frames), KeysLogText(attributes), KeysLogText(values),
                           KeysLogText(interpolations), KeysLogText(easeTimes))),
        [&] { return AddManyChecked(frames, attributes, values, interpolations, easeTimes); });
}

int32_t CKeyFramesProxy::AddManyChecked(const Variant& frames, const Variant& attributes, const Variant& values,
                                        const Variant& interpolations, const Variant& easeTimes)
{
    std::vector<int32_t> keyFrames;
    std::vector<int32_t> keyAttributes;
    std::vector<double> keyValues;
    if (!KeysIntegers(frames, &keyFrames) || keyFrames.empty())
        return 0;
    const size_t count = keyFrames.size();
    if (!KeysIntegers(attributes, &keyAttributes) || keyAttributes.size() != count)
        return 0;
    if (!KeysDoubles(values, &keyValues) || keyValues.size() != count)
        return 0;
    const std::vector<Variant> kinds = KeysOptional(interpolations, count);
    const std::vector<Variant> eases = KeysOptional(easeTimes, count);
    const Variant none;
    SuppressUpdates(true);
    int32_t added = 0;
    for (size_t i = 0; i < count; ++i) {
        // Each key as AddEx adds it, its ease time from the fifth array.
        added += AddEx(keyFrames[i], keyAttributes[i], keyValues[i], kinds.empty() ? none : kinds[i],
                       eases.empty() ? none : eases[i]);
    }
    SuppressUpdates(false);
    return added;
}

bool CKeyFramesProxy::IsOnActiveTransition()
{
    return RunMember(this, "CKeyFramesProxy::IsOnActiveTransition",
                     EntryLine("CKeyFramesProxy::IsOnActiveTransition", this),
                     [&] { return !m_transformName.has_value(); });
}

bool CKeyFramesProxy::GetKeyFrameValue(int32_t frame, int32_t attribute, Variant* value)
{
    return RunMember(this, "CKeyFramesProxy::GetKeyFrameValue",
                     EntryLine("CKeyFramesProxy::GetKeyFrameValue", this,
                               QString::asprintf(",iFrame=%d,attribute=%d,dValue=%p", frame, attribute,
                                                 static_cast<void*>(value))),
                     [&] {
                         bool found = false;
                         if (!value)
                             return found;
                         WithTarget([&](CNode& node, CTransformation* fixed) {
                             CPrimitive* primitive = node.GetPrimitive();
                             if (primitive && !primitive->IsAttributeAvailable(attribute, nullptr))
                                 return;
                             double keyValue = 0.0;
                             found = node.GetKey(attribute, frame, &keyValue, nullptr, fixed);
                             if (found) {
                                 Variant* target = value->IsByRef() && value->ByRef() ? value->ByRef() : value;
                                 *target = Variant::FromR8(keyValue);
                             }
                         });
                         return found;
                     });
}

bool CKeyFramesProxy::DeleteKeyframe(int32_t frame, int32_t attribute)
{
    return RunMember(this, "CKeyFramesProxy::DeleteKeyFrame",
                     EntryLine("CKeyFramesProxy::DeleteKeyFrame", this,
                               QString::asprintf(",lFrame=%d,attribute=%d", frame, attribute)),
                     [&] {
                         if (!m_node.Get())
                             return false;
                         const auto listed = std::find_if(m_entries.begin(), m_entries.end(), [&](const KeyFrameEntry& e) {
                             return e.frame == frame && e.attribute == attribute;
                         });
                         if (listed != m_entries.end())
                             m_entries.erase(listed);
                         bool deleted = false;
                         SuppressUpdates(true);
                         WithTarget([&](CNode& node, CTransformation* fixed) {
                             deleted = node.DeleteKey(attribute, frame, fixed);
                         });
                         SuppressUpdates(false);
                         return deleted;
                     });
}

int32_t CKeyFramesProxy::AddEx(int32_t frame, int32_t attribute, double value, const Variant& interpolation,
                               const Variant& easeTime)
{
    return RunMember(this, "CKeyFramesProxy::AddEx",
                     EntryLine("CKeyFramesProxy::AddEx", this,
                               QString::asprintf(",frame=%d,attribute=%d,value=%lf,vIntrpl=\"", frame, attribute, value)
                                   + KeysLogText(interpolation) + QStringLiteral("\",vInterpValue=\"")
                                   + KeysLogText(easeTime) + QLatin1Char('"')),
                     [&] {
                         int32_t kind = kKeysNoInterpolation;
                         Variant plain;
                         if (KeysGiven(interpolation, &plain)) {
                             int32_t given = 0;
                             if (Failed(plain.ChangeTypeToI4(&given)))
                                 return 0;
                             if (given >= kKeysNoInterpolation && given <= kKeysLastInterpolation)
                                 kind = given;
                         }
                         int32_t ease = 0;
                         const bool easeGiven = KeysGiven(easeTime, &plain);
                         if (easeGiven && Failed(plain.ChangeTypeToI4(&ease)))
                             return 0;
                         if (attribute == attr::PlaybackEvent)
                             return 0;
                         bool set = false;
                         KeyFrameEntry entry{frame, attribute, value, kind};
                         WithTarget([&](CNode& node, CTransformation* fixed) {
                             CPrimitive* primitive = node.GetPrimitive();
                             if (primitive && !primitive->IsAttributeAvailable(attribute, nullptr))
                                 return;
                             set = node.SetKeyFrame(attribute, frame, value, kind, kKeysReplace, fixed, false);
                             if (!set)
                                 return;
                             int32_t actual = kind;
                             node.GetKeyParams(frame, attribute, nullptr, &actual, nullptr, fixed);
                             // The ease time goes with an ease kind: the one asked for, or
                             // the node's choice when an ease time was given.
                             if (KeysIsEase(kind) || (kind == kKeysNoInterpolation && easeGiven && KeysIsEase(actual)))
                                 node.SetKeyParams(frame, attribute, std::max(0, ease), kKeysNoInterpolation, false, fixed);
                             entry.interpolation = kind == kKeysNoInterpolation ? actual : kind;
                         });
                         if (!set)
                             return 0;
                         m_entries.push_back(entry);
                         return 1;
                     });
}

} // namespace orvia::automation
