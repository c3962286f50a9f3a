#pragma once

// IAnimationNode: what the animation model asks of the node that owns a
// transformation. The scene node implements it; the model holds it as a plain
// pointer and never owns or deletes it (the node outlives its
// transformations).

#include <cstdint>
#include <string>

class CTransformation;

class IAnimationNode
{
public:
    virtual ~IAnimationNode() = default;

    // The node's primitive's default value of an attribute; false when the
    // primitive has none (or the node has no primitive).
    virtual bool GetAttributeDefault(int32_t attributeId, double& value) const = 0;
    // A key of `transformation` changed: the node evaluates its cached
    // states again. Called without any lock of the transformation held.
    virtual void RefreshAnimationState(const CTransformation& transformation) = 0;
    // The node's name, for log lines.
    virtual std::string GetAnimationOwnerName() const = 0;
};
