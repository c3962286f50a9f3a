#include "automation/MemberRows.h"

#include "automation/AutomationMember.h"
#include "platform/dispatch/DispatchObject.h"

#include <utility>

namespace orvia::automation {

namespace {

QString MemberRowKey(const QString& name)
{
    return name.toLower();
}

// The log name of a neutral row: a property's accessors carry "Get"/"Set".
QByteArray NeutralRowLogName(const char* className, const char* name, bool write)
{
    return QByteArray(className) + "::" + (write ? "Set" : "") + name;
}

} // namespace

void CMemberRows::Add(DispatchMember member)
{
    const QString key = MemberRowKey(member.name);
    m_rows[key] = std::move(member);
}

void CMemberRows::AddFrom(const CDispatchMap& group)
{
    for (const DispatchMember& member : group.Members())
        Add(member);
}

Variant CMemberRows::NeutralValue(VARTYPE result)
{
    switch (result) {
    case VT_I2:
        return Variant::FromI2(0);
    case VT_I4:
    case VT_ERROR:
        return Variant::FromI4(0);
    case VT_R4:
        return Variant::FromR4(0.0f);
    case VT_R8:
        return Variant::FromR8(0.0);
    case VT_BOOL:
        return Variant::FromBool(false);
    case VT_BSTR:
        return Variant::FromString(QString());
    case VT_DISPATCH:
        return DispatchValue(nullptr);
    default:
        return Variant();
    }
}

void CMemberRows::AddNeutral(const char* name, DispatchMemberKind kind, std::vector<VARTYPE> parameters,
                             VARTYPE result)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = kind;
    member.parameters = std::move(parameters);
    member.result = result;
    const QByteArray getName = NeutralRowLogName(m_className, name, false);
    const QByteArray putName = NeutralRowLogName(m_className, name, true);
    if (kind != DispatchMemberKind::PropertyPut) {
        member.get = [getName, result](CDispatchObject& self, DispatchCall&) {
            return RunMember(&self, getName.constData(), EntryLine(getName.constData(), &self),
                             [result] { return NeutralValue(result); });
        };
    }
    if (kind == DispatchMemberKind::Property || kind == DispatchMemberKind::PropertyPut
        || kind == DispatchMemberKind::IndexedProperty) {
        member.put = [putName](CDispatchObject& self, DispatchCall&, const Variant&) {
            RunMember(&self, putName.constData(), EntryLine(putName.constData(), &self), [] {});
        };
    }
    Add(std::move(member));
}

CDispatchMap CMemberRows::Build(const std::vector<const char*>& order, const CDispatchMap* base)
{
    CDispatchMap map(base);
    m_missing.clear();
    for (const char* name : order) {
        const QString key = MemberRowKey(QString::fromLatin1(name));
        auto found = m_rows.find(key);
        if (found == m_rows.end()) {
            m_missing.push_back(QString::fromLatin1(name));
            AddNeutral(name, DispatchMemberKind::Method, {}, VT_EMPTY);
            found = m_rows.find(key);
        }
        map.Add(found->second);
    }
    return map;
}

std::vector<QString> CMemberRows::Unplaced(const std::vector<const char*>& order) const
{
    std::vector<QString> unplaced;
    for (const auto& [key, member] : m_rows) {
        bool placed = false;
        for (const char* name : order)
            placed = placed || MemberRowKey(QString::fromLatin1(name)) == key;
        if (!placed)
            unplaced.push_back(member.name);
    }
    return unplaced;
}

} // namespace orvia::automation
