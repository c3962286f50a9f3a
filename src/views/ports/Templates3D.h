#pragma once

// I3DTemplates: the 3D text templates, as the canvas view reaches them: the
// template of a node (the node's own object when it is a template, else the
// template it belongs to), the shared template cache's GL resources, and a
// font replaced in the templates of a scene, a template's rows shifted, its
// characters nudged.
//
// Implemented by the application over the 3D text subsystem
// (src/app/Templates3DViews.h); without it no node has a template: the
// view's active template is only the one set explicitly and no template
// font is replaced.

#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <cstdint>

class C3DTemplate;
class CMfcglView;
class QString;
class CNode;
class CSceneGraph;

namespace orvia::views {

class I3DTemplates
{
public:
    virtual ~I3DTemplates() = default;
    // The template of the node, or null.
    virtual C3DTemplate* TemplateOfNode(CNode& node) = 0;
    // The shared template cache drops its GL resources (the view's context
    // is current).
    virtual void ReleaseCacheResources() = 0;
    // The template's text-area hit test at a point of its view angle (x from
    // the viewport's left, y from its bottom); true when the point falls in
    // a text area (the template then edits there).
    virtual bool HitTextArea(C3DTemplate& active, int32_t x, int32_t y) = 0;
    // Every template of the scene that uses the font of `effects` takes
    // `font` (its character cache cleared when needed); how many changed.
    virtual int32_t ReplaceFont(CSceneGraph& scene, const EFFPAR& effects, const LOGFONTA& font) = 0;
    // The row-shift commands on a template: the caret's line (with the
    // lines after it when `withFollowingLines`) moves in `direction` (1
    // left, 2 right, 3 up, 4 down; 10 to 13 the same ten times as far);
    // true when something moved. Without the 3D text subsystem nothing does.
    virtual bool ShiftTemplateRow(C3DTemplate& active, int32_t direction, bool withFollowingLines)
    {
        (void)active;
        (void)direction;
        (void)withFollowingLines;
        return false;
    }
    // The nudge keys on a template: its selected characters (without a
    // selection the caret's character, or its line for 3 and 4) move a
    // small step in `code` (1 left, 2 right, 3 up, 4 down; 10 to 13 the
    // same ten times as far); true when something moved. Without the 3D
    // text subsystem nothing does.
    virtual bool NudgeTemplate(C3DTemplate& active, int32_t code)
    {
        (void)active;
        (void)code;
        return false;
    }
    // A Shift+press on a glyph node of the template under edit: the glyph
    // joins the template's selection (or leaves it when it was in it) and
    // the selection becomes the characters the picked glyphs span; false
    // when the template keeps its selection (the press goes on as any
    // other). Without the 3D text subsystem no glyph is picked.
    virtual bool PickTemplateGlyph(C3DTemplate& active, CNode& glyph)
    {
        (void)active;
        (void)glyph;
        return false;
    }
    // A key typed into the template under edit: a character (Backspace 8,
    // Enter 13 and Delete 127 among them) goes into its text; true when the
    // text changed. Without the 3D text subsystem nothing is typed.
    virtual bool TypeIntoTemplate(C3DTemplate& active, char16_t key)
    {
        (void)active;
        (void)key;
        return false;
    }
    // An image file embedded into the template's text at its caret (one
    // placeholder character as wide as the picture's width over height);
    // false when it was not. Without the 3D text subsystem none is.
    virtual bool InsertImage(C3DTemplate& active, const QString& path)
    {
        (void)active;
        (void)path;
        return false;
    }
    // A movie file embedded into the template's text at its caret (one
    // placeholder character as wide as `aspect`, the frames' width over
    // height, makes it; the character plays the movie); false when it was
    // not. Without the 3D text subsystem none is.
    virtual bool InsertMovie(C3DTemplate& active, const QString& path, double aspect)
    {
        (void)active;
        (void)path;
        (void)aspect;
        return false;
    }
    // A new 3D text template of `kind` (0 text, 1 crawl, 2 roll, 3 type-on)
    // inserted into the scene at the view's insert point; false when none was.
    // Without the 3D text subsystem's answer none is.
    virtual bool InsertTemplate(CMfcglView& view, CSceneGraph& scene, int32_t kind)
    {
        (void)view;
        (void)scene;
        (void)kind;
        return false;
    }
};

} // namespace orvia::views
