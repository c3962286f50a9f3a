#pragma once

// CUndoAttributeChange: a parameter of a primitive (a 3D font, texture or
// surface parameter, or the colour) or its visibility, changed on a
// property page, the scene tree or the colour picker. Built before the
// change (the value before is read then); Finish reads the value after and
// answers whether it differs. Undo writes the value before back, Redo the
// value after; the views hear of the attribute ((id << 16) | 11).
//
// The value before, the value after and the value written back all use one
// channel: the surface current when the event was built. Reading the two
// values on different channels would compare two surfaces, and undoing after
// the operator picked another surface would write onto the wrong one.
//
// Parameters outside the known groups record and apply nothing.

#include "document/undo/UndoEvent.h"

#include <variant>

class CUndoAttributeChange : public CUndoEvent
{
public:
    static constexpr int32_t kVisibility = -1;

    CUndoAttributeChange(int32_t parameter, int32_t subIndex, CNode* node);

    bool Undo() override { return ApplyValue(m_before); }
    bool Redo() override { return ApplyValue(m_after); }
    bool Finish() override;
    void UpdateName() override;
    bool Matches(int32_t categories) const override { return (categories & kCategoryOrdinary) != 0; }

private:
    // Empty, a byte, a 32-bit integer or a double, as the parameter reads.
    using Value = std::variant<std::monostate, uint8_t, int32_t, double>;
    enum class ValueKind
    {
        None,
        Byte,
        Long,
        Double,
        Visibility
    };
    struct Group
    {
        const char* operation;
        ValueKind kind;
    };
    static Group GroupOf(int32_t parameter);
    // The value as read now on the channel; empty when it cannot be read.
    Value Read(int32_t channel) const;
    bool ApplyValue(const Value& value);

    int32_t m_subIndex;
    int32_t m_parameter;
    int32_t m_channel;
    QString m_operation;
    Value m_before;
    Value m_after;
};
