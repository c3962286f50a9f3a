#pragma once

// CAnimationStateProxy: the evaluated attribute values of one node at one
// frame and field, read-only: where the node is, its rotation, scale,
// colour, transparency, loop and pause values, and any attribute by id or
// display name.
//
// It keeps a copy of the state taken when it was made (so a later
// evaluation of the node does not change what it reads) and reaches its
// node through the node's liveness token at each call: once the node is
// gone every member answers 0.0 or the empty text.
//
// Members, in map order: XPosition .. ITVEventType (24 properties, the
// attribute ids 0-24 without Unused, 18), AttributeValue, AttributeNames.

#include "automation/appproxies/LiveTarget.h"
#include "platform/dispatch/DispatchObject.h"
#include "scene/animation/AnimationState.h"

#include <QString>

#include <cstdint>
#include <optional>

class CNode;

namespace orvia::automation {

class CAnimationStateProxy : public CDispatchObject
{
public:
    // The dynamically created form: no state.
    CAnimationStateProxy();
    // A copy of `state`, which `node` evaluated.
    CAnimationStateProxy(const CAnimationState& state, CNode& node);

    static const CDispatchMap& Map();
    const CDispatchMap& DispatchMap() const override { return Map(); }
    const char* ClassName() const override { return "CAnimationStateProxy"; }

    // The value of one attribute (the property members); `logName` names
    // the member in its entry line.
    double Attribute(int32_t id, const char* logName);
    double AttributeValue(const Variant& attribute);
    QString AttributeNames();

protected:
    ~CAnimationStateProxy() override = default;

private:
    // The value while the node lives; 0.0 otherwise.
    double ValueOf(int32_t id);

    std::optional<CAnimationState> m_state;
    CLiveTarget<CNode> m_node;
};

} // namespace orvia::automation
