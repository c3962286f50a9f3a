#pragma once

// CKeyFrameEntryProxy: a read-only view of one key of a node's animation
// as a key-frames list hands it out: its attribute, value, interpolation
// and frame. It owns a copy of the key taken when it was made, so it stays
// valid after the list that held the key is gone; a proxy made without a
// key reads 0 everywhere.
//
// Members, in map order: Attribute, Value, Interpolation, Frame.

#include "platform/dispatch/DispatchObject.h"

#include <cstdint>
#include <optional>

namespace orvia::automation {

// One key as a key-frames list keeps it.
struct KeyFrameEntry
{
    int32_t frame = 0;
    int32_t attribute = 0;
    double value = 0.0;
    int32_t interpolation = 0;
};

class CKeyFrameEntryProxy : public CDispatchObject
{
public:
    // A copy of `entry` (null: no key).
    explicit CKeyFrameEntryProxy(const KeyFrameEntry* entry = nullptr);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CKeyFrameEntryProxy"; }

    int32_t Attribute() const { return m_entry ? m_entry->attribute : 0; }
    double Value() const { return m_entry ? m_entry->value : 0.0; }
    int32_t Interpolation() const { return m_entry ? m_entry->interpolation : 0; }
    int32_t Frame() const { return m_entry ? m_entry->frame : 0; }

protected:
    ~CKeyFrameEntryProxy() override = default;

private:
    std::optional<KeyFrameEntry> m_entry;
};

} // namespace orvia::automation
