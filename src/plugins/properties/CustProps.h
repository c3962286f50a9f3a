#pragma once

// CCustProps: one namespace of custom properties: the map from full
// property name (compared exactly) to its CCustPropVal, owned.
//
// Names: a plain name, or a conditional one *P.v.Leaf*, shown as *Leaf*
// after two spaces and only while the property *P* of the namespace holds
// the text *v*; conditions nest (*P.v.Q.w.Leaf*, the second condition
// property looked up under its full name *P.v.Q*). A name that begins with
// "_" is hidden from the editor and from the counts unless hidden names are
// asked for; editor types from CCustPropVal::kFirstHiddenType up are never
// counted.
//
// Record: version (32-bit, 2 written, above 2 refused before anything else
// is read), the count (archive count), then per property its name (archive
// string) and its record in the archive's object form. After a version-1
// namespace is read every "|" in the names becomes "." and the map is keyed
// by the new names. A record that cannot be read is logged ("Archive
// Exception %d reading KOVAlet Properties") and refused; the namespace
// keeps what it held before.

#include "platform/archive/Object.h"
#include "plugins/properties/CustPropVal.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class CCustProps : public CObject
{
    ORVIA_DECLARE_SERIAL(CCustProps)

public:
    static constexpr uint32_t kStoredVersion = 2;

    CCustProps() = default;
    // A namespace with a copy of every record.
    CCustProps(const CCustProps& other);
    CCustProps& operator=(const CCustProps&) = delete;
    ~CCustProps() override;

    void Serialize(CArchive& ar) override;

    int32_t GetCount() const { return static_cast<int32_t>(m_properties.size()); }
    // The record of the name, or null.
    CCustPropVal* Find(const QString& name) const;
    // Takes the record under its name, replacing a record of that name.
    CCustPropVal* AddProperty(std::unique_ptr<CCustPropVal> property);

    // False when no property has the name or its value is empty; else the
    // value, converted to the kind `value` arrived with when that is not
    // empty (then whether the conversion succeeded). `value` is left as it
    // was when the answer is false for a missing or empty value.
    bool GetPropertyValue(const QString& name, orvia::Variant* value) const;
    // The value as text; false when there is none or it has no text form.
    bool GetPropertyText(const QString& name, QString* text) const;
    // Replaces the value of an existing property; never makes one.
    bool SetPropertyValue(const QString& name, const orvia::Variant& value);
    bool RemoveProperty(const QString& name);
    // The record at a position of the map's order (its full name into
    // `name`), or null outside 0 .. count - 1.
    CCustPropVal* GetPropertyAt(int32_t index, QString* name) const;
    // Whether the property is shown under its conditions; its shown name
    // (two spaces for each met condition, then the last segment).
    bool GetDisplayName(const QString& fullName, QString* displayName) const;
    int32_t CountVisibleProperties(bool includeHidden) const;

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    std::map<QString, std::unique_ptr<CCustPropVal>> ReadProperties(CArchive& ar, uint32_t version) const;
    // Whether the condition property holds exactly the text.
    bool ConditionHolds(const CCustPropVal& condition, const QString& text) const;

    std::map<QString, std::unique_ptr<CCustPropVal>> m_properties;
};
