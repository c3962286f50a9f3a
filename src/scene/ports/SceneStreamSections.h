#pragma once

// ISceneStreamSections: the sections of a scene's node streams whose records
// belong to subsystems above the scene: the texture pool's section, the
// document's background image and the transition-rules manager's record.
// Beside the sections, the document's side of a stream: the thumbnail
// rendering of the node-tree stream and the progress texts the document
// shows when a load fails; those have defaults (no view, no texts).
// The subsystem that owns them installs one implementation at start-up as
// the ISceneStreamSections service; without one, the message stream cannot be
// stored and a stream that carries these sections cannot be read, and both
// say so with the archive's exception.

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <vector>

class CArchive;
class CSceneGraph;

namespace orvia {

class ISceneStreamSections
{
public:
    virtual ~ISceneStreamSections() = default;
    // The texture pool's section (flag 0 in message streams, 1 in node trees).
    virtual void SerializeTextures(CSceneGraph& scene, CArchive& ar, int32_t flag) = 0;
    // Store: whether the document's background is an image (its record then
    // follows through SerializeBackground).
    virtual bool HasBackgroundImage(CSceneGraph& scene) = 0;
    virtual void SerializeBackground(CSceneGraph& scene, CArchive& ar) = 0;
    // The rules manager's record; false when the scene has no rules manager
    // (the writer then puts the empty form DWORD 1, DWORD 0).
    virtual bool SerializeTransitionRules(CSceneGraph& scene, CArchive& ar) = 0;

    // The node-tree stream's thumbnail: the canvas view's rendering of the
    // scene, kThumbnailSize x kThumbnailSize pixels of 4 bytes (RGBA), into
    // `pixels` (already sized); false without a view (the pixels stay 0).
    static constexpr int32_t kThumbnailSize = 256;
    virtual bool RenderThumbnail(CSceneGraph& scene, std::vector<uint8_t>& pixels)
    {
        (void)scene;
        (void)pixels;
        return false;
    }
    // The document's progress texts while a stream is read or written: the
    // item (node name or section marker) in hand, the last one completed,
    // and the type names of the primitive in hand and the last completed.
    enum class Progress : int32_t { CurrentItem, LastItem, CurrentType, LastType };
    virtual void SetProgress(CSceneGraph& scene, Progress which, const QString& text)
    {
        (void)scene;
        (void)which;
        (void)text;
    }
    // Set for the whole of a node-tree store or load.
    virtual void SetSerializing(CSceneGraph& scene, bool on)
    {
        (void)scene;
        (void)on;
    }
};

} // namespace orvia
