// CPrimitive's element interface (the primitive acts as one element of its
// own; subclasses with surfaces or text elements list further ones), the
// per-element XMP rule texts, the update hand-over, and copy and clone.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "core/strings/StringConversions.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveFactory.h"

namespace {

const QString kXmpRules = QStringLiteral("XMP Rules");
const QString kRuleSeparator = QStringLiteral("\\\\}}{{^^");
const QString kRuleTerminator = QStringLiteral("((++!!~~");

// Element flag kinds.
enum : int32_t { kExternalUpdate = 1, kRemoteUpdate = 2, kElementData = 3, kShowInAltT = 4 };

// The entry of the key in the rules text: its start and the start of its
// rule text; false when the key has none.
bool FindRuleEntry(const QString& rules, const QString& key, qsizetype* entry, qsizetype* rule)
{
    qsizetype from = 0;
    while (!key.isEmpty()) {
        const qsizetype at = rules.indexOf(key, from);
        if (at < 0) {
            return false;
        }
        const qsizetype after = at + key.size();
        if (at == 0 || rules.mid(after, kRuleSeparator.size()) == kRuleSeparator) {
            *entry = at;
            *rule = rules.mid(after, kRuleSeparator.size()) == kRuleSeparator ? after + kRuleSeparator.size() : after;
            return true;
        }
        from = at + 1;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Elements

// Element kinds of the primitive's own flags: 1 external update, 2 remote
// update, 3 data, 4 show in Alt-T. The base lists no further elements.
void* CPrimitive::GetNextElement(void*, int32_t)
{
    return nullptr;
}

void* CPrimitive::GetFirstElement(int32_t kind)
{
    return GetNextElement(nullptr, kind);
}

void* CPrimitive::FindElementByName(const QString& name)
{
    for (void* element = GetNextElement(nullptr, 0); element; element = GetNextElement(element, 0)) {
        QString elementName;
        if (GetElementName(element, 0, &elementName) && elementName.compare(name, Qt::CaseInsensitive) == 0) {
            return element;
        }
    }
    return nullptr;
}

bool CPrimitive::GetElementData(void*, int32_t, orvia::Variant*)
{
    return false;
}

void* CPrimitive::FindElement(void* element, int32_t index, int32_t kind, QString* name)
{
    if (element || index != 0) {
        return nullptr;
    }
    if (d->m_parentPrimitive) {
        return d->m_parentPrimitive->FindElement(nullptr, 0, kind, name);
    }
    bool found = false;
    switch (kind) {
    case kExternalUpdate:
        found = d->m_externalUpdate != 0;
        break;
    case kRemoteUpdate:
        found = d->m_remoteUpdate != 0 || d->m_externalUpdate != 0;
        break;
    case kShowInAltT:
        found = d->m_showInAltT;
        break;
    default:
        return nullptr;
    }
    if (!found) {
        return nullptr;
    }
    if (name && d->m_ownerNode) {
        *name = d->m_ownerNode->GetNodeName();
    }
    return this;
}

bool CPrimitive::Data::SetOwnElementFlag(int32_t kind, bool set)
{
    switch (kind) {
    case kExternalUpdate:
        m_externalUpdate = set ? 1 : 0;
        if (set) {
            m_remoteUpdate = 1;
        }
        return true;
    case kRemoteUpdate:
        m_remoteUpdate = set ? 1 : 0;
        if (!set) {
            m_externalUpdate = 0;
        }
        return true;
    case kShowInAltT:
        q.SetShowInAltT(set);
        return true;
    default:
        return false;
    }
}

bool CPrimitive::Data::ChangeElementFlags(void* element, int32_t index, int32_t kind, bool set)
{
    if (element) {
        void* found = q.FindElement(element, index, 0, nullptr);
        return found && (set ? q.SetElementFlag(found, kind) : q.ClearElementFlag(found, kind));
    }
    bool any = false;
    bool listed = false;
    for (void* e = q.GetNextElement(nullptr, 0); e; e = q.GetNextElement(e, 0)) {
        listed = true;
        any = (set ? q.SetElementFlag(e, kind) : q.ClearElementFlag(e, kind)) || any;
    }
    if (!listed && index == 0) {
        if (kind == kElementData) {
            if (!set) {
                if (void* first = q.GetFirstElement(0)) {
                    q.SetElementData(first, 0, orvia::Variant());
                }
            }
        } else {
            any = SetOwnElementFlag(kind, set);
        }
    }
    if (m_parentPrimitive) {
        const bool parent = set ? m_parentPrimitive->SetElementFlagAll(nullptr, 0, kind)
                                : m_parentPrimitive->ClearElementFlagAll(nullptr, 0, kind);
        any = parent || any;
    }
    return any;
}

bool CPrimitive::SetElementFlagAll(void* element, int32_t index, int32_t kind)
{
    return d->ChangeElementFlags(element, index, kind, true);
}

bool CPrimitive::ClearElementFlagAll(void* element, int32_t index, int32_t kind)
{
    return d->ChangeElementFlags(element, index, kind, false);
}

bool CPrimitive::SetElementDataAll(const orvia::Variant& value)
{
    bool any = false;
    bool listed = false;
    for (void* e = GetNextElement(nullptr, 0); e; e = GetNextElement(e, 0)) {
        listed = true;
        any = SetElementData(e, 0, value) || any;
    }
    if (!listed && d->m_parentPrimitive) {
        any = d->m_parentPrimitive->SetElementDataAll(value);
    }
    return any;
}

bool CPrimitive::SetElementData(void*, int32_t, const orvia::Variant&)
{
    return false;
}

bool CPrimitive::SetElementFlag(void* element, int32_t kind)
{
    if (d->m_parentPrimitive && (element == this || element == d->m_parentPrimitive)) {
        d->m_parentPrimitive->SetElementFlag(d->m_parentPrimitive, kind);
    }
    if (element != this) {
        return false;
    }
    d->SetOwnElementFlag(kind, true);
    return true;
}

bool CPrimitive::ClearElementFlag(void* element, int32_t kind)
{
    if (d->m_parentPrimitive && (element == this || element == d->m_parentPrimitive)) {
        d->m_parentPrimitive->ClearElementFlag(d->m_parentPrimitive, kind);
    }
    if (element != this) {
        return false;
    }
    d->SetOwnElementFlag(kind, false);
    return true;
}

bool CPrimitive::TestElementFlag(void* element, int32_t kind)
{
    if (!element || (element != this && element != d->m_parentPrimitive)) {
        return false;
    }
    switch (kind) {
    case kExternalUpdate: return d->m_externalUpdate != 0;
    case kRemoteUpdate: return d->m_remoteUpdate != 0;
    case kShowInAltT: return d->m_showInAltT;
    default: return false;
    }
}

// Kind 4 with the show-in-Alt-T flag: the owner node's name; true when
// the name is not empty (the second argument is the element kind).
bool CPrimitive::GetElementName(void*, int32_t kind, QString* name)
{
    if (!name) {
        return false;
    }
    name->clear();
    if (kind == kShowInAltT && d->m_showInAltT && d->m_ownerNode) {
        *name = d->m_ownerNode->GetNodeName();
    }
    return !name->isEmpty();
}

bool CPrimitive::UpdateElementW(void* element, const QString& text)
{
    return UpdateElement(element, WideToAnsi(text));
}

bool CPrimitive::UpdateElement(void*, const std::string&)
{
    return false;
}

std::string CPrimitive::GetElementText(void*)
{
    return {};
}

std::string CPrimitive::GetElementTextByIndex(int32_t index)
{
    void* element = FindElement(nullptr, index, 0, nullptr);
    return element ? GetElementText(element) : std::string();
}

QString CPrimitive::GetElementTextW(void* element)
{
    return AnsiToWide(GetElementText(element));
}

QString CPrimitive::GetElementTextByIndexW(int32_t index)
{
    void* element = FindElement(nullptr, index, 0, nullptr);
    return element ? GetElementTextW(element) : QString();
}

void CPrimitive::RefreshSurface(int32_t, int32_t)
{
}

// ---------------------------------------------------------------------------
// XMP rules: "XMP Rules" holds entries key, separator, rule, terminator.

QString CPrimitive::Data::XmpRuleKey(int32_t surface, int32_t index) const
{
    const QString name = m_ownerNode ? m_ownerNode->GetNodeName() : QString();
    if (name.isEmpty()) {
        return {};
    }
    return name + QStringLiteral("-{%1,%2}").arg(surface).arg(index);
}

// Meshes and 3D text keep one rule per element in "XMP Rules", keyed by
// the node name and "-{surface,index}"; "-1" when the element has none.
// Other primitives use slots 265 and 267.
QString CPrimitive::GetElementXmpRule(int32_t surface, int32_t index)
{
    if (!IsMeshOr3DText()) {
        return GetXmpRule();
    }
    const QString key = d->XmpRuleKey(surface, index);
    orvia::Variant value;
    QString rules;
    qsizetype entry = 0;
    qsizetype rule = 0;
    if (key.isEmpty() || !GetInternalProperty(QStringLiteral("XMP Rules"), &value, -1)
        || value.ChangeTypeToString(&rules) < 0 || !FindRuleEntry(rules, key, &entry, &rule)) {
        return QStringLiteral("-1");
    }
    const qsizetype end = rules.indexOf(kRuleTerminator, rule);
    return rules.mid(rule, end < 0 ? -1 : end - rule);
}

void CPrimitive::SetElementXmpRule(int32_t surface, int32_t index, const QString& text)
{
    if (!IsMeshOr3DText()) {
        SetXmpRule(text);
        return;
    }
    const QString key = d->XmpRuleKey(surface, index);
    if (key.isEmpty()) {
        return;
    }
    orvia::Variant value;
    QString rules;
    if (GetInternalProperty(kXmpRules, &value, -1)) {
        value.ChangeTypeToString(&rules);
    }
    const QString fresh = key + kRuleSeparator + text + kRuleTerminator;
    qsizetype entry = 0;
    qsizetype rule = 0;
    if (FindRuleEntry(rules, key, &entry, &rule)) {
        const qsizetype end = rules.indexOf(kRuleTerminator, rule);
        const qsizetype tail = end < 0 ? rules.size() : end + kRuleTerminator.size();
        rules = rules.left(entry) + fresh + rules.mid(tail);
    } else {
        rules += fresh;
    }
    SetInternalProperty(kXmpRules, orvia::Variant::FromString(rules), -1);
}

// ---------------------------------------------------------------------------
// Updates

// Hands the update to DeferUpdate while the scene holds updates; 0.
int32_t CPrimitive::Update(int32_t region, int32_t source, int32_t operation, void* data)
{
    CSceneGraph* scene = GetSceneGraph();
    if (scene && scene->IsHoldingUpdates()) {
        DeferUpdate(region, source, operation, data);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Copy and clone: the record of this primitive read into the target.

// Stores this primitive's record and loads it into the target (of the
// same class); a target without a scene reaches this one's through the
// embedding link meanwhile. False when the record is refused.
bool CPrimitive::CopyTo(CPrimitive* target)
{
    if (!target || target == this) {
        return false;
    }
    const bool lend = target->GetSceneGraph() == nullptr;
    CPrimitive* previousParent = target->d->m_parentPrimitive;
    if (lend) {
        // The target reaches this primitive's scene and property manager.
        target->d->m_parentPrimitive = this;
    }
    bool copied = false;
    try {
        CMemFile file(1024);
        {
            CArchive store(&file, CArchive::store, 4096);
            Serialize(store);
            store.Close();
        }
        file.SeekToBegin();
        {
            CArchive load(&file, CArchive::load, 4096);
            target->Serialize(load);
            load.Close();
        }
        copied = true;
    } catch (const CArchiveException&) {
        copied = false;
    } catch (const CFileException&) {
        copied = false;
    } catch (...) {
        target->d->m_parentPrimitive = lend ? previousParent : target->d->m_parentPrimitive;
        throw;
    }
    if (lend) {
        target->d->m_parentPrimitive = previousParent;
    }
    return copied;
}

// A new primitive of the same type id with this one's record and owner
// node (the caller links it); null without a scene or a class.
CPrimitive* CPrimitive::Clone()
{
    if (!GetSceneGraph()) {
        return nullptr;
    }
    std::unique_ptr<CPrimitive> copy = orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Create(GetTypeId());
    if (!copy) {
        return nullptr;
    }
    copy->SetOwnerNode(d->m_ownerNode);
    if (!CopyTo(copy.get())) {
        return nullptr;
    }
    return copy.release();
}
