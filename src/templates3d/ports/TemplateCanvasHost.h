#pragma once

// ITemplateCanvasView: the canvas view as the 3D templates reach it: it
// makes a template's character nodes with its render context current, holds
// its redraw while a template builds them, lends its context to a template
// that inserts pictures, and says whether it shows a scene.
//
// A service: the canvas view installs itself while it exists. Without it (a
// template in a test, in a scene without a document) a template makes its
// nodes itself in its scene and hands the nodes it lets go of to its
// scene's release queue (CNodeReleaseQueue).
//
// Implemented by: CTemplateCanvasView (src/app/), over the canvas view; the
// view takes released characters out of their scene on its own thread.

#include <cstdint>
#include <vector>

class C3DTemplate;
class CCharacterPrimitive;
class CFontData;
class CSceneGraph;

namespace orvia {

// What the view is asked to make: the glyph constructor's arguments of a
// template's character.
struct TemplateCharRequest
{
    int32_t code = 0;
    uint32_t flags = 0;
    uint16_t glyphId = 0;
    CFontData* font = nullptr;
    int32_t secondIndex = 0;
    double scale = 1.0;
};

class ITemplateCanvasView
{
public:
    virtual ~ITemplateCanvasView() = default;

    // Makes the character and its node with the view's context current and
    // lets the template attach it (C3DTemplate::AttachCharacter); null on
    // failure, the reason logged.
    virtual CCharacterPrimitive* CreateTemplateChar(const TemplateCharRequest& request, C3DTemplate& owner) = 0;
    // Holds (true) or releases (false) the view's redraw; the nesting count.
    virtual int32_t LockRedraw(bool lock) = 0;
    // Makes the view's context current unless one is current on the calling
    // thread; true when one is current afterwards. ReleaseContext gives back
    // a context that MakeCurrent made current.
    virtual bool MakeCurrent() = 0;
    virtual void ReleaseContext() = 0;
    // Whether the view shows the scene (its current frame buffer's).
    virtual bool ShowsScene(const CSceneGraph* scene) const = 0;
    // The template the view edits (its template under edit), null when none.
    virtual const C3DTemplate* TemplateUnderEdit() const = 0;
    // Hands the characters a template let go of to the view, which takes
    // their nodes out of the scene on its own thread; the template's node
    // and theirs stay alive until then. With `wait` the caller waits until
    // the view has done so. False when the view cannot take them (the
    // caller then releases them itself).
    virtual bool ReleaseCharacters(C3DTemplate* owner, const std::vector<CCharacterPrimitive*>& characters,
                                   bool wait) = 0;
};

} // namespace orvia
