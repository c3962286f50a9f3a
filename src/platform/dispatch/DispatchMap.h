#pragma once

// CDispatchMap: the member table of one dispatch class, in the order that
// gives the members their ids, with a link to the table of the class it
// derives from. Names are found without regard to case; a name in a
// derived table hides the same name further up.
//
// Parameter kinds are VARTYPE words: VT_I2 short, VT_I4 long, VT_R4 float,
// VT_R8 double, VT_BOOL BOOL, VT_BSTR BSTR and LPCSTR, VT_DISPATCH an object,
// VT_VARIANT a VARIANT, VT_BYREF | VT_VARIANT a VARIANT*, VT_ERROR an SCODE.
// The result kind VT_EMPTY means void.

#include "platform/dispatch/DispatchCall.h"
#include "platform/dispatch/DispatchTypes.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <functional>
#include <vector>

namespace orvia {

class CDispatchObject;

enum class DispatchMemberKind
{
    Method,
    PropertyGet,      // read-only
    PropertyPut,      // write-only
    Property,         // read and write
    IndexedProperty,  // read and write with index parameters
};

struct DispatchMember
{
    using Getter = std::function<Variant(CDispatchObject&, DispatchCall&)>;
    using Setter = std::function<void(CDispatchObject&, DispatchCall&, const Variant&)>;

    QString name;
    DispatchMemberKind kind = DispatchMemberKind::Method;
    std::vector<VARTYPE> parameters;  // a property's index parameters
    VARTYPE result = VT_EMPTY;        // a property's own kind
    Getter get;                       // the method, or the property's read
    Setter put;                       // the property's write
};

class CDispatchMap
{
public:
    explicit CDispatchMap(const CDispatchMap* base = nullptr) : m_base(base) {}

    CDispatchMap& Add(DispatchMember member);
    // Marks the member `name` (of this table or one further up) as the
    // object's default value, which DISPID_VALUE calls.
    CDispatchMap& SetDefaultMember(const QString& name);
    // Makes the objects of this class collections that For Each walks:
    // `countName` gives how many items there are, `itemName` (one index
    // argument, from 0) each item.
    CDispatchMap& SetEnumeration(const QString& countName, const QString& itemName);
    // The count and item members of the nearest table of the chain that has
    // them, as ids seen from this table; false when none has.
    bool FindEnumeration(DISPID* countId, DISPID* itemId) const;

    const CDispatchMap* Base() const { return m_base; }
    const std::vector<DispatchMember>& Members() const { return m_members; }

    // The id of `name` as seen from this table's class; DISPID_UNKNOWN when
    // no table of the chain has it.
    DISPID FindName(const QString& name) const;
    // The member an id names (DISPID_VALUE: the nearest default member of
    // the chain); null for an id outside the chain.
    const DispatchMember* FindId(DISPID id) const;

private:
    const CDispatchMap* m_base;
    std::vector<DispatchMember> m_members;
    DISPID m_default = DISPID_UNKNOWN; // seen from this table
    DISPID m_countMember = DISPID_UNKNOWN; // seen from this table
    DISPID m_itemMember = DISPID_UNKNOWN;
};

} // namespace orvia
