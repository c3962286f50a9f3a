#pragma once

// CFontEdgeProxy: the automation object of one edge of a text style (a
// border, drop shadow or offset): one edge slot of its font object's effect
// record. It shares the font object's records (FontRecords.h), so it keeps
// an owned copy alive and refuses to reach a source that is gone.
//
// Members, in map order: EdgeSize, RotationAngle, Blur, Type, Color,
// Transparency, Softness, HasTexture, TexturePath, HasRamp. Type takes 0 to
// 3 only; Color clears the edge's ramp and texture switches; TexturePath
// keeps at most 254 characters and switches the texture on when not empty.
// An index outside the record's six slots (a border beyond them) reads
// empty values and writes nothing.

#include "platform/dispatch/DispatchObject.h"

#include <QString>

#include <cstdint>
#include <memory>

class EFFPAR;

namespace orvia::automation {

class CFontRecords;

class CFontEdgeProxy : public CDispatchObject
{
public:
    static constexpr int32_t kTypeNone = 0;
    static constexpr int32_t kTypeOffset = 3;

    CFontEdgeProxy(std::shared_ptr<CFontRecords> records, int32_t index);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CFontEdgeProxy"; }

    virtual int32_t Type();
    virtual void SetType(int32_t type);
    virtual int32_t Color();
    virtual void SetColor(int32_t color);
    QString GetTexturePath();
    void SetTexturePath(const QString& path);

    // Runs body(effects, slot) on the edge slot; `empty` when the slot is
    // outside the record. Raises "invalid item" once the records are gone.
    template <class Result, class Body>
    Result WithSlot(const char* member, Result empty, Body&& body);
    template <class Body>
    void WithSlot(const char* member, Body&& body);

protected:
    ~CFontEdgeProxy() override;

    std::shared_ptr<CFontRecords> m_records;
    int32_t m_index;
};

} // namespace orvia::automation

#include "automation/AutomationMember.h"
#include "automation/textproxies/FontRecords.h"
#include "text/engine2d/effectparams/EffparRecord.h"

template <class Result, class Body>
Result orvia::automation::CFontEdgeProxy::WithSlot(const char* member, Result empty, Body&& body)
{
    return RunMember(this, member, EntryLine(member, this), [&] {
        Result result = empty;
        m_records->Reach([&](auto&, auto& effects, auto*) {
            if (m_index >= 0 && m_index < kEdgeSlots)
                result = body(effects, static_cast<size_t>(m_index));
        });
        return result;
    });
}

template <class Body>
void orvia::automation::CFontEdgeProxy::WithSlot(const char* member, Body&& body)
{
    RunMember(this, member, EntryLine(member, this), [&] {
        m_records->Reach([&](auto&, auto& effects, auto*) {
            if (m_index >= 0 && m_index < kEdgeSlots)
                body(effects, static_cast<size_t>(m_index));
        });
    });
}
