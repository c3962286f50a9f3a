#pragma once

// IImportedAnimation: a live binding of a transformation to an animation
// imported from a model file (its takes and curves live in the importer).
// Several transformations of a node share one binding; the model keeps it
// through a shared pointer. Not stored in the transformation record: the
// importer binds it again when the scene is loaded.
//
// Implemented by: the FBX scene layer's node binding (src/models3d/fbx/).

#include <cstdint>

class IImportedAnimation
{
public:
    virtual ~IImportedAnimation() = default;

    // The imported value of an attribute at a relative frame and field
    // (0 frame, 1 or 2 a field); false when the binding has no curve for it.
    virtual bool GetValue(int32_t attributeId, int32_t frame, int32_t field, double& value) const = 0;
    // Removes the imported key of an attribute at a relative frame, if any.
    virtual void DeleteKey(int32_t attributeId, int32_t frame) = 0;
    // A key written into the transformation, mirrored into the imported
    // curve of the attribute (changed, or added with `create`); false when
    // the binding keeps no curve for it or does not take key edits now.
    virtual bool WriteKey(int32_t attributeId, int32_t frame, double value, bool create)
    {
        (void)attributeId;
        (void)frame;
        (void)value;
        (void)create;
        return false;
    }
};

// IImportedScene: an imported scene that a canvas scene keeps alive for the
// nodes bound to it (the scene holds it through a shared pointer; every
// binding holds it too). Its owner finds its own type with dynamic_cast.
class IImportedScene
{
public:
    virtual ~IImportedScene() = default;
};

// IImportedNodeTransform: the transform of the imported node a binding
// follows, for a primitive drawn by the imported animation instead of its
// keys. The importer's binding derives from it beside IImportedAnimation;
// the primitive finds it with dynamic_cast and draws nothing of the import
// without it.
class IImportedNodeTransform
{
public:
    virtual ~IImportedNodeTransform() = default;
    // The node's matrix (16 doubles, column-major) at a time of the imported
    // scene in seconds: its local translation, rotation and scaling with its
    // pivot and offset transforms, or with `global` its transform in the
    // imported scene. False when the bound node is missing.
    virtual bool GetNodeMatrix(double seconds, bool global, double matrix[16]) const = 0;
};
