#pragma once

// The text members of a node object, as plain functions over the node that
// the node object wraps (null once the node is gone): for text windows (and
// their crawl, roll, clock and timer kinds) and 3D templates they read and
// set the presentation kind, the scroll direction and rate, whether the
// window draws with the scene's camera, the face and the font, and hand
// out the window's current row. Each answers the value of a gone node or
// of another kind of object (-1, -1.0, TRUE, an empty text, null) and its
// setter then does nothing. The node object's table calls them inside its
// reach of the node.
//
// The members of the text-window node object follow (RowCount, Background,
// Justify, automation/nodeproxy/2DWindowNodeProxy.h), over the window it
// holds, and the names of the scroll directions that scripts know.

#include <QString>

#include <cstdint>

class CNode;
class CWindow2D;

namespace orvia {
class CDispatchObject;
class IAutomationProxy;
}

namespace orvia::automation {

// Style: a window's kind; a 3D template's mode 0, 1, 2, or 6 for Type On.
int32_t TextNodeStyle(CNode* node);
// Only a 3D template changes: 0, 1, 2 and 6 select its modes.
void SetTextNodeStyle(CNode* node, int32_t style);
// 1 left to right (a crawl) or top to bottom (a roll), else 0; -1 for a
// node that does not scroll.
int16_t TextNodeScrollDirection(CNode* node);
void SetTextNodeScrollDirection(CNode* node, int16_t direction);
// A crawl's, roll's or type-on's rate, 0.0 for another window, -1.0 for
// anything but a text window.
double TextNodeRate(CNode* node);
void SetTextNodeRate(CNode* node, double rate);
bool TextNodeUseSceneCamera(CNode* node);
void SetTextNodeUseSceneCamera(CNode* node, bool on);
// A window's face, a 3D template's; empty otherwise. Set: a window only,
// the name cut to the face field (31 bytes of the ANSI page).
QString TextNodeFontName(CNode* node);
void SetTextNodeFontName(CNode* node, const QString& name);
// A font object: a window's font (a copy), a 3D template's font at the end
// of its text (the caret goes there), else the canvas document's current
// style once the node is selected; null otherwise. New reference.
CDispatchObject* TextNodeFont(CNode* node);
// A font object's font goes to the node through the canvas view's
// apply-font message, the node selected first; nothing without a view or
// for anything but a font object.
void SetTextNodeFont(CNode* node, CDispatchObject* font);
// The window's current row as a row element; null for no row or no window.
CDispatchObject* TextNodeSelectedRow(CNode* node);
// The active canvas view's Insert Row command, which adds a row to the
// view's current text window; nothing without a canvas view.
void InsertRowInActiveCanvas();

// ---- the text-window node object's own members ----
// The rows of the window (or of the node's window when none is held); 0 without.
int32_t TextWindowRowCount(CWindow2D* window, CNode* node);
// The background object of the window (of no window once it is gone),
// its element reached through `nodeProxy` (may be null).
CDispatchObject* TextWindowBackground(CWindow2D* window, CNode* node, IAutomationProxy* nodeProxy = nullptr);
// A value above 0 justifies the rows once; the window's view is redrawn.
void SetTextWindowJustify(CWindow2D* window, int32_t justify);

} // namespace orvia::automation
