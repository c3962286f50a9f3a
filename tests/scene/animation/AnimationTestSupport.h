#pragma once

// Helpers shared by the animation model's tests: a node and an imported
// binding that record what the model asks of them, and archive round trips
// through memory.

#include "scene/animation/AnimationNode.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/ports/ImportedAnimation.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace orvia::test {

class FakeNode : public IAnimationNode
{
public:
    bool GetAttributeDefault(int32_t attributeId, double& value) const override
    {
        const auto it = defaults.find(attributeId);
        if (it == defaults.end()) {
            return false;
        }
        value = it->second;
        return true;
    }
    void RefreshAnimationState(const CTransformation&) override { ++refreshes; }
    std::string GetAnimationOwnerName() const override { return "FakeNode"; }

    std::map<int32_t, double> defaults;
    int refreshes = 0;
};

class FakeBinding : public IImportedAnimation
{
public:
    bool GetValue(int32_t attributeId, int32_t frame, int32_t, double& value) const override
    {
        const auto it = values.find(attributeId);
        if (it == values.end()) {
            return false;
        }
        value = it->second + frame;
        return true;
    }
    void DeleteKey(int32_t attributeId, int32_t frame) override { deleted.emplace_back(attributeId, frame); }

    // Value of an attribute at frame 0; the binding adds the frame.
    std::map<int32_t, double> values;
    std::vector<std::pair<int32_t, int32_t>> deleted;
};

// Restores the process-wide defaults that a test changes.
class DefaultsGuard
{
public:
    DefaultsGuard()
        : m_interpolation(CKeyTrack::GetDefaultInterpolation()), m_length(CTransformation::GetDefaultLength())
    {
    }
    ~DefaultsGuard()
    {
        CKeyTrack::SetDefaultInterpolation(m_interpolation);
        CTransformation::SetDefaultLength(m_length);
    }

private:
    int32_t m_interpolation;
    int32_t m_length;
};

using Bytes = std::vector<uint8_t>;

// The record of a transformation as stored.
Bytes StoreRecord(CTransformation& t, CTransformation::FrameRange range = {-1, -1}, bool anotherFollows = false);
// Loads a record into `t`; returns the another-follows flag (throws as the reader does).
bool LoadRecord(CTransformation& t, const Bytes& bytes);

} // namespace orvia::test
