#pragma once

// ISpellCheck: the canvas view's Spell Check command (F7): the 3D template
// under edit is checked in the "Spelling" dialog, else the 2D text windows
// of the current scene are checked one word at a time.
//
// Implemented by: src/ui/spelling/CanvasSpellCheck.h, installed by the
// application; without it the command does nothing.

class C3DTemplate;
class CMfcglView;

namespace orvia::views {

class ISpellCheck
{
public:
    virtual ~ISpellCheck() = default;
    // Every 2D text window of the view's current scene.
    virtual void CheckTextWindows(CMfcglView& view) = 0;
    // The template under edit in the view.
    virtual void CheckTemplate(CMfcglView& view, C3DTemplate& active) = 0;
};

} // namespace orvia::views
