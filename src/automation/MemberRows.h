#pragma once

// CMemberRows: the members of one proxy class gathered by name from the
// files that build them (one file per group of members), then laid out in
// the class's fixed member order, which gives the members their ids. A
// group not built yet adds its members as neutral rows: each logs its entry
// line and answers its empty result (0, FALSE, an empty text or VARIANT,
// Nothing); a write changes nothing.

#include "platform/dispatch/DispatchMap.h"

#include <QString>

#include <map>
#include <vector>

namespace orvia::automation {

class CMemberRows
{
public:
    // `className` names the neutral rows' log lines ("CSceneProxy").
    explicit CMemberRows(const char* className) : m_className(className) {}

    void Add(DispatchMember member);
    // Every member of `group` (a table filled with the MemberTable helpers).
    void AddFrom(const CDispatchMap& group);
    // A neutral row of that shape.
    void AddNeutral(const char* name, DispatchMemberKind kind, std::vector<VARTYPE> parameters, VARTYPE result);

    // The table in `order` (a name may stand twice: both entries are that
    // member). A name no group added becomes a neutral method, and is listed
    // by Missing().
    CDispatchMap Build(const std::vector<const char*>& order, const CDispatchMap* base = nullptr);
    const std::vector<QString>& Missing() const { return m_missing; }
    // Names added that the order does not list.
    std::vector<QString> Unplaced(const std::vector<const char*>& order) const;

    // The empty result of a result kind.
    static Variant NeutralValue(VARTYPE result);

private:
    const char* m_className;
    std::map<QString, DispatchMember> m_rows; // by lower-case name
    std::vector<QString> m_missing;
};

} // namespace orvia::automation
