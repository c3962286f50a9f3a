#pragma once

// IOutputEffectEditor: the application's cut-effect editor as the frame
// buffers reach it: a buffer whose GL resources go is dropped from it, and a
// buffer whose effects were made again at a new size is shown anew while
// the editor is open. The application's default-effects editor implements
// it and is installed as a service; without it there is no editor to tell.
//
// Implemented by: ui/effectdialogs/DefaultEffectsEditor.h, installed by the application

namespace orvia {

class CFrameBuffer;

class IOutputEffectEditor
{
public:
    virtual ~IOutputEffectEditor() = default;
    virtual void DropFrameBuffer(CFrameBuffer& buffer) = 0;
    virtual void RefreshFrameBuffer(CFrameBuffer& buffer) = 0;
};

} // namespace orvia
