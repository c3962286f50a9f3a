#pragma once

// ISceneStreamSections: the sections of a scene's node streams whose records
// belong to subsystems above the scene: the texture pool's section, the
// document's background image and the transition-rules manager's record.
// The subsystem that owns them registers one implementation at start-up
// (SetSceneStreamSections); without one, the message stream cannot be
// stored and a stream that carries these sections cannot be read, and both
// say so with the archive's exception.

#include <cstdint>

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
};

// Registers the process's sections (null withdraws them); not owned.
void SetSceneStreamSections(ISceneStreamSections* sections);
ISceneStreamSections* GetSceneStreamSections();

} // namespace orvia
