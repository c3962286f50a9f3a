#pragma once

// IElementCanvas: the active canvas view and its document as the element,
// background and text proxies reach them: the view's render context, its
// redraws, the client area, the editor's mouse drag of a node, and the
// canvas background. The application installs one as a service; without one
// there is no active canvas view, and every member that needs one answers
// its empty result.
//
// Implemented by: the application (over the canvas view), not wired yet

#include <QString>

#include <cstdint>
#include <memory>

class CBackground;
class CNode;
class CSceneGraph;
class CPrimitive;
class CWindow2D;
class EFFPAR;

namespace orvia {
struct LogFontA;
}

namespace orvia::automation {

// A drag of a node in the view's pixels, as the canvas mouse tool drags it.
struct ElementDrag
{
    int32_t dx = 0;
    int32_t dy = 0;
    // The frame the keys are set at; ignored with `wholePath`.
    int32_t frame = 0;
    // All keys of the path shift instead of keying one frame.
    bool wholePath = false;
};

class IElementCanvas
{
public:
    virtual ~IElementCanvas() = default;

    // Whether there is an active canvas view.
    virtual bool HasActiveView() const = 0;
    // Whether the program runs without windows (headless, for an automation
    // client): it never has a canvas view, so changes that wait for one
    // would never be applied.
    virtual bool Windowless() const { return false; }
    // Makes the view's render context current on the calling thread; false
    // when it cannot. ReleaseContext undoes one successful MakeCurrent.
    virtual bool MakeCurrent() = 0;
    virtual void ReleaseContext() = 0;
    // Draws the view at once.
    virtual void DrawNow() = 0;
    // Bit 0 of `flags` invalidates the view without erasing; a value above
    // 1 posts the view its refresh message with the flags and the primitive.
    virtual void Redraw(uint32_t flags, CPrimitive* primitive) = 0;
    // The view's client rectangle (left, top, right, bottom); false without a view.
    virtual bool ClientRect(int32_t rect[4]) const = 0;
    // The canvas size the view keeps for the editing system; false without a view.
    virtual bool CanvasSize(int32_t* width, int32_t* height) const = 0;
    // Drags the node by the view's mouse tool; false when it cannot.
    virtual bool DragNode(CNode& node, const ElementDrag& drag) = 0;

    // The canvas background of the view's document (no undo record); false
    // without a document. The document takes the background over.
    virtual bool SetCanvasBackground(std::unique_ptr<CBackground> background) = 0;
    // The image file imported as the canvas background with apply mode
    // `mode` (0 centred, 1 size to fit); false without a view.
    virtual bool ImportBackgroundImage(const QString& file, int32_t mode) = 0;
    // The background image of the document's current frame buffer (null: none).
    virtual CPrimitive* CurrentBackgroundImage() const = 0;

    // The style new text gets: copied into the open style document and the
    // canvas document's current font, whose views are told the current font
    // changed; false when there is neither document.
    virtual bool ApplyCurrentFont(const LogFontA& font, const EFFPAR& effects) = 0;

    // The text window the view edits (null: none), and a window made the
    // edited one (its node selected). Without a view there is none.
    virtual CWindow2D* ActiveTextWindow() const { return nullptr; }
    virtual void ActivateTextWindow(CWindow2D* window) { (void)window; }
    // Selects `node` in the view's document when the node's scene is the
    // document's current one; true when it is then the document's selected
    // node. Without a view nothing is selected.
    virtual bool SelectNode(CNode& node)
    {
        (void)node;
        return false;
    }
    // The scene the active view shows (its current scene); null without a
    // view or a scene.
    virtual CSceneGraph* CurrentScene() const { return nullptr; }
    // The view's document: whether the editor plays out (nothing is
    // pasted into the canvas then), its selected node (null: none), and its
    // views told of a change (hint high << 16 | low, the node as hint
    // object). Without a view: not playing out, no node, nobody told.
    virtual bool IsPlayoutMode() const { return false; }
    virtual CNode* SelectedNode() const { return nullptr; }
    virtual void UpdateDocumentViews(uint32_t hint, CNode* node)
    {
        (void)hint;
        (void)node;
    }
    // The node's 3D model replaced by the model file in the view (which
    // reports a file that gives no model); false without a view.
    virtual bool Replace3DObject(CNode& node, const QString& path)
    {
        (void)node;
        (void)path;
        return false;
    }

    // ---- text-window node fonts ----
    // The font goes to the view's selected objects (the view's apply-font
    // message: text windows always, 3D text when the record's apply mode is
    // 2); false without a view.
    virtual bool ApplyFontToSelection(const LogFontA& font, const EFFPAR& effects)
    {
        (void)font;
        (void)effects;
        return false;
    }
    // The canvas document's current text style; false without a document.
    virtual bool CurrentTextStyle(LogFontA* font, EFFPAR* effects) const
    {
        (void)font;
        (void)effects;
        return false;
    }
};

} // namespace orvia::automation
