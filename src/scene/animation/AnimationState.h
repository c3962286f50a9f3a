#pragma once

// CAnimationState: the evaluated attribute values of a node at one frame and
// field, with the transformation they were evaluated from.
//
// Frames: the absolute (scene) frame and the frame relative to the
// transformation's start; -1 while the state holds no evaluation. Field 0 is
// a whole frame, 1 and 2 the fields of an interlaced frame.

#include "scene/animation/AttributeMap.h"

#include <cstdint>

class CTransformation;
class IAnimationNode;

class CAnimationState
{
public:
    explicit CAnimationState(IAnimationNode* owner = nullptr);
    CAnimationState(const CAnimationState&) = default;
    CAnimationState& operator=(const CAnimationState&) = default;

    CAttributeMap& GetAttributeMap() { return m_attributes; }
    const CAttributeMap& GetAttributeMap() const { return m_attributes; }

    // The value of an attribute: with `allowImported`, XPosition..ZScale
    // (0-8) and Focus (13) come from the transformation's imported
    // animation when it has a value; else the value held here; else the
    // owner's primitive default; else 1.0 for the scales (6-8, 38-45) and
    // QuaternionRotationW (52), 0.0 for everything else. Never fails.
    double GetAttribute(int32_t id, bool allowImported) const;
    double GetQuaternionRotation() const;
    // Overwrites (or adds) one value.
    bool SetAttribute(int32_t id, double value) { return m_attributes.SetValue(id, value); }
    bool HasAttribute(int32_t id) const { return m_attributes.HasAttribute(id); }
    // The next id held after `id` in ascending order (-1 starts); -1 at the end.
    int32_t GetNextAttribute(int32_t id) const { return m_attributes.GetNextId(id); }
    // The highest id held, -1 when none.
    int32_t GetLastAttribute() const { return m_attributes.GetLastId(); }

    // For every id held by either state, this state takes the other's value
    // (other.GetAttribute(id, true)), and it takes over the other's frames,
    // field, status and transformation. Into an empty state this copies.
    void Blend(const CAnimationState& other);
    // Both hold the same ids with the same values.
    bool Equals(const CAnimationState& other) const;
    // No attributes, frames -1, field 0, status 0, no transformation.
    void Clear();

    int32_t GetFrame() const { return m_frame; }
    int32_t GetRelativeFrame() const { return m_relativeFrame; }
    int32_t GetField() const { return m_field; }
    void SetFrames(int32_t relativeFrame, int32_t frame, int32_t field);
    // Field -1 matches no request: a cache of states uses it to miss.
    void SetField(int32_t field) { m_field = field; }
    // 1 marks a state that does not force its readers to refresh.
    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status) { m_status = status; }

    const CTransformation* GetTransformation() const { return m_transformation; }
    void SetTransformation(const CTransformation* transformation) { m_transformation = transformation; }
    IAnimationNode* GetOwner() const { return m_owner; }
    void SetOwner(IAnimationNode* owner) { m_owner = owner; }
    // Set while the state is being written back as keys: evaluation leaves
    // it alone.
    bool IsApplying() const { return m_applying; }
    void SetApplying(bool applying) { m_applying = applying; }

private:
    CAttributeMap m_attributes;
    const CTransformation* m_transformation = nullptr;
    IAnimationNode* m_owner;
    int32_t m_relativeFrame = -1;
    int32_t m_frame = -1;
    int32_t m_field = 0;
    int32_t m_status = 0;
    bool m_applying = false;
};
