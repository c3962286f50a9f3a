#pragma once

// IEditorToolWindows: the canvas editor's small tool windows that the
// canvas view's commands show: "Squeeze/ Expand " (its spin arrows squeeze
// or expand the edited text's words and rows), "Auto Hide" (the node is
// hidden while a chosen text template is empty) and "Auto Follow and Size"
// (the node follows another node's place and size).
//
// Implemented by: src/ui/dialogs/CanvasPanels.h, installed at start-up.
// Without it the commands do nothing.

class CNode;
class CTimelineDoc;
class QWidget;

namespace orvia::views {

class IEditorToolWindows
{
public:
    virtual ~IEditorToolWindows() = default;
    // Shows the squeeze panel beside the canvas view `view`.
    virtual void ShowSqueezePanel(QWidget* view) = 0;
    // Shows the auto-hide panel for `node` (null: none chosen).
    virtual void ShowAutoHidePanel(QWidget* view, CNode* node) = 0;
    // Shows the auto-follow window for `node` of `document` (null: none),
    // the canvas running at `framesPerSecond`.
    virtual void ShowAutoFollowPanel(QWidget* view, CTimelineDoc* document, CNode* node, double framesPerSecond) = 0;
};

} // namespace orvia::views
