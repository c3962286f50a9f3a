#pragma once

// ITextWindowDocuments: what the text windows' host asks of the documents
// that hold the scenes of its outputs: the file a scene's message was read
// from or saved to, and the document's save range (the frames a save
// writes). The views subsystem implements it over the canvas document and
// hands it to the host (COutputTextWindowHost::SetDocuments); without one
// the host answers no file name and no save range.
//
// Any thread may ask (a text window reports its frame events from the
// output's play thread); an implementation answers without waiting for the
// user-interface thread.

#include <QString>

#include <cstdint>

class CSceneGraph;

namespace orvia {

class ITextWindowDocuments
{
public:
    virtual ~ITextWindowDocuments() = default;
    // The message file of the scene's document entry; empty when the scene
    // belongs to no document or its message was never read or saved.
    virtual QString SceneFileName(const CSceneGraph& scene) const = 0;
    // The first and last frame a save of the scene's document writes (-1
    // each: open); false when the scene belongs to no document.
    virtual bool SaveRange(const CSceneGraph& scene, int32_t* first, int32_t* last) const = 0;
};

} // namespace orvia
