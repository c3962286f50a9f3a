#pragma once

// IImportedAnimation: a live binding of a transformation to an animation
// imported from a model file (its takes and curves live in the importer).
// Several transformations of a node share one binding; the model keeps it
// through a shared pointer. Not stored in the transformation record: the
// importer binds it again when the scene is loaded.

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
};
