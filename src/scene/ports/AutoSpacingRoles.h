#pragma once

// What the scene's auto-follow list build and its auto-spacing group
// operations ask of primitives that the 3D text and 2D object subsystems
// implement next to CPrimitive: a 3D template's pending layout, and an
// auto-spacing group's spacing of its children. The scene finds a role
// with a dynamic_cast; a primitive without it is treated as the comments say.
// C3DTemplate implements ITemplateLayoutRole.

class CNode;
class CSceneGraph;

namespace orvia {

// A 3D text template (type 24) whose text changed since it last laid itself
// out. Without the role a template has no layout pending.
class ITemplateLayoutRole
{
public:
    virtual ~ITemplateLayoutRole() = default;

    virtual bool IsLayoutPending() const = 0;
    // Lays the template's text out again (clears the pending flag).
    virtual void Relayout() = 0;
};

// An auto-spacing group (type 39): a group primitive that places its
// children one after another. Without the role a group spaces nothing.
class IAutoSpacingRole
{
public:
    virtual ~IAutoSpacingRole() = default;

    // Takes the spacing record computed from the scene (a new group).
    virtual void TakeSpacingFrom(CSceneGraph& scene) = 0;
    // Measures the children and places them again. `changed` (may be null)
    // is set when a child moved; `node` is the node whose content changed
    // (null: any).
    virtual void Respace(bool* changed, CNode* node) = 0;
    // The group stops spacing (before its primitive is replaced by a plain
    // group): it moves back to where it was and unlinks its children.
    virtual void StopSpacing() {}
};

} // namespace orvia
