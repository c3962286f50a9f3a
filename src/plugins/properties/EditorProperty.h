#pragma once

// CEditorProperty: one property of the object's namespace an editor
// component works on (CEditorProperties' "ByIndex" and "ByName"). It holds
// a reference to its CEditorProperties and finds the property by name at
// each call.
//
// Members: "Default" (the property's name as text: the object's record
// keeps no default of its own), "Type", "Options", "Name", and "Value" (get:
// the value as text in the C locale; put: a copy of the value given).

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>

class CCustPropVal;

namespace orvia::plugins {

class CEditorProperties;

class CEditorProperty : public CDispatchObject
{
public:
    CEditorProperty(CEditorProperties* owner, QString name);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CEditorProperty"; }

    Variant GetDefault();
    int32_t GetType();
    Variant GetOptions();
    Variant GetName();
    Variant GetValue();
    void SetValue(const Variant& value);

protected:
    ~CEditorProperty() override;

private:
    // Runs read(record) on the property while its object lives (nothing
    // when the property is gone).
    template <class Read>
    void WithRecord(Read&& read) const;

    CEditorProperties* m_owner; // one reference of its own
    QString m_name;
};

} // namespace orvia::plugins
