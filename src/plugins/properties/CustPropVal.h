#pragma once

// CCustPropVal: one custom property of a namespace: its value, its full
// name (the key the namespace holds it under), its editor options (the
// choices of a choice property, the name of a script property) and its
// editor type. The value may hold any variant type; the editor type steers
// the property editor and the conversion of version-1 records.
//
// Record: version (32-bit, 3 written, above 3 refused), editor type
// (32-bit), options and name (archive strings), then the value: version 1 a
// text converted by the editor type, version 2 the variant form, version 3
// a type word and either a byte array (kByteArrayType, a 32-bit count, the
// bytes) or the variant form (docs/formats/custom-properties.md).

#include "platform/archive/Object.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>

class CCustPropVal : public CObject
{
    ORVIA_DECLARE_SERIAL(CCustPropVal)

public:
    // Editor types.
    static constexpr uint32_t kText = 0;
    static constexpr uint32_t kInteger = 1;
    static constexpr uint32_t kReal = 2;
    static constexpr uint32_t kChoice = 3;
    static constexpr uint32_t kScript = 4;
    static constexpr uint32_t kProcedureChoice = 5;
    // This type and the ones above are hidden from the editor and the counts.
    static constexpr uint32_t kFirstHiddenType = 10;

    static constexpr uint32_t kStoredVersion = 3;

    CCustPropVal() = default;
    CCustPropVal(const QString& name, uint32_t type);
    CCustPropVal(const CCustPropVal& other);
    CCustPropVal& operator=(const CCustPropVal&) = delete;
    ~CCustPropVal() override = default;

    void Serialize(CArchive& ar) override;

    const orvia::Variant& GetValue() const { return m_value; }
    // Replaces the value by a copy of `value` (a reference is followed to
    // what it refers to); whether the copy succeeded (the old value stays
    // when it did not).
    bool SetValue(const orvia::Variant& value);

    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& GetOptions() const { return m_options; }
    void SetOptions(const QString& options) { m_options = options; }
    uint32_t GetType() const { return m_type; }
    void SetType(uint32_t type) { m_type = type; }

    // The editor type that suits a value of this variant kind.
    static uint32_t EditorTypeOf(const orvia::Variant& value);

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    // The value of a version-1 record from its text, by the editor type.
    orvia::Variant ValueFromText(const QString& text) const;

    orvia::Variant m_value;
    QString m_name;
    QString m_options;
    uint32_t m_type = kText;
};
