#pragma once

// IEditorToolWindows: the canvas editor's two small tool windows that the
// canvas view's commands show: "Squeeze/ Expand " (its spin arrows squeeze
// or expand the edited text's words and rows) and "Auto Hide" (the node is
// hidden while a chosen text template is empty).
//
// Implemented by: src/ui/dialogs/CanvasPanels.h, installed at start-up.
// Without it the two commands do nothing.

class CNode;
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
};

} // namespace orvia::views
