#pragma once

// What a primitive's editor drawing (its outline, axis handles and motion
// path) asks of the canvas view that shows its frame buffer, and of the
// main frame and document behind that view. The canvas view implements it;
// a frame buffer hands it out (ISceneOutput::GetEditorView) only while it
// has a main frame and a canvas view.
//
// HandleRequest: what the view asks the axis handles to be.

#include <cstdint>

class C3DMotionPath;
class CNode;
class CPrimitive;
class CSceneGraph;

struct HandleRequest
{
    // Options.
    static constexpr uint32_t kConstantSize = 0x04; // the handles keep their size on screen
    static constexpr uint32_t kGlyphs = 0x08;       // cones, spheres or cubes at the axis ends
    static constexpr uint32_t kSquares = 0x10;      // the plane squares

    // 1 or 0: the primitive's transform places the handles (with this as
    // its third placement flag); another value leaves them unplaced.
    int32_t viewMode = 1;
    // 0 to 3: the block of pick names, and the glyph kind.
    int32_t handleSet = 0;
    // The matrix of the size factor while selecting (16 floats, column-major); may be null.
    const float* matrix = nullptr;
    // The first display list of the view's label font (one list per character code, from 32).
    uint32_t labelListBase = 0;
    uint32_t options = 0;
};

namespace orvia {

class ICanvasEditorView
{
public:
    virtual ~ICanvasEditorView() = default;

    // The main frame's outline setting.
    virtual bool AreOutlinesShown() const = 0;
    // The view draws no outlines now (its suppress flag).
    virtual bool IsOutlineSuppressed() const = 0;
    // The object being edited in the view (its current object), or null.
    virtual const CPrimitive* GetCurrentObject() const = 0;
    // The scene the view's document shows, or null.
    virtual const CSceneGraph* GetDocumentScene() const = 0;
    // The node is a timeline node of the view's document.
    virtual bool IsDocumentTimelineNode(const CNode* node) const = 0;
    // The view's current frame.
    virtual int32_t GetCurrentFrame() const = 0;
    // The view is in LIVE mode: what it edits plays on the output as it
    // changes.
    virtual bool IsLiveRendering() const { return false; }
    // Draws the motion path (its curve through the node's position keys)
    // in the current model-view space.
    virtual void DrawMotionPath(const C3DMotionPath& path, const CNode& node) = 0;
};

} // namespace orvia
