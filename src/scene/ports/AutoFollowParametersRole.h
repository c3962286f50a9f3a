#pragma once

// IAutoFollowParametersRole: a plug-in object (CPluginExObject) as a node
// that follows another node's size sees it. Before the follower's scale is
// worked out, the object is handed the relation's settings and the size it
// is to take (its slot 275); an object that takes them sizes itself in
// scene units, so its X scale value becomes that size rather than a ratio
// to its own extent. The plug-in host implements it on its plug-in objects;
// a primitive without the role does not take them (the ratio is used).
//
// Implemented by: the object libraries' objects (plugins/objects3d/PluginExObject.h)

class CAutoFollowSettings;

namespace orvia {

class IAutoFollowParametersRole
{
public:
    virtual ~IAutoFollowParametersRole() = default;

    // `size` holds the reference's extent plus padding on X, Y and Z. True
    // when the object takes them.
    /* 275 */ virtual bool TakeAutoFollowParameters(const CAutoFollowSettings& settings, const double size[3]) = 0;
};

} // namespace orvia
