#pragma once

// ISceneBackgroundSource: the background records of the canvas document as
// scene objects read them. A scene's background record names the raster the
// scene is made for (its size and pixel aspect) and, when the background is
// a picture, the 2D image that shows it. The canvas document implements the
// role next to ISceneDocument; scene objects find it on the scene's document
// (or, for the current scene, on the published document) with a
// dynamic_cast. A document without the role, or no document, has no
// background records.
//
// Implemented by: the canvas document (CTimelineDoc)

#include "scene/ports/SceneDocument.h"

#include <cstdint>

class CPrimitive;
class CSceneGraph;

namespace orvia {

struct SceneBackgroundRecord
{
    int32_t number = 0;
    // The raster the record stands for, and its pixel aspect as a fraction.
    int32_t width = 0;
    int32_t height = 0;
    int32_t aspectNumerator = 1;
    int32_t aspectDenominator = 1;
    // The picture shown as the background, null for other kinds.
    const CPrimitive* image = nullptr;

    // Denominator over numerator (1 when the numerator is 0).
    double PixelRatio() const
    {
        return aspectNumerator != 0 ? static_cast<double>(aspectDenominator) / aspectNumerator : 1.0;
    }
};

class ISceneBackgroundSource
{
public:
    virtual ~ISceneBackgroundSource() = default;
    // The background record of the scene (the document's current scene
    // when `scene` is null); false when it has none.
    virtual bool GetSceneBackground(const CSceneGraph* scene, SceneBackgroundRecord* record) const = 0;
};

// The background record of `scene` through `document` (the published
// document when null); false without a document that keeps them.
inline bool FindSceneBackground(ISceneDocument* document, const CSceneGraph* scene, SceneBackgroundRecord* record)
{
    if (!document)
        document = Service<ISceneDocument>();
    const auto* source = dynamic_cast<const ISceneBackgroundSource*>(document);
    return source && record && source->GetSceneBackground(scene, record);
}

} // namespace orvia
