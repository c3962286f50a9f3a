#pragma once

// CTemplates3DViews: the 3D text templates as the canvas view reaches them
// (orvia::views::I3DTemplates): the template a node is or belongs to, the
// template's text-frame hit test, a font given to every template of a
// scene whose effect record is the one of the style changed, and the row
// shifts, nudges and typed keys of the template under edit, and a new
// template of a kind inserted at the view's insert point. The
// application installs it at start-up; it keeps no state.

#include "views/ports/Templates3D.h"

namespace orvia {

class CTemplates3DViews : public views::I3DTemplates
{
public:
    C3DTemplate* TemplateOfNode(CNode& node) override;
    // The templates keep no GL objects tied to one view: the characters'
    // buffers go back through the deferred-deletion queue and the quality
    // programs with their last user. Nothing to do.
    void ReleaseCacheResources() override {}
    bool HitTextArea(C3DTemplate& active, int32_t x, int32_t y) override;
    // Every template of the scene whose effect record has the GUID of
    // `effects` takes `font` as its default font (its text laid out again).
    int32_t ReplaceFont(CSceneGraph& scene, const EFFPAR& effects, const LOGFONTA& font) override;
    // The template nudges the caret's line (its line offset keeps the shift).
    bool ShiftTemplateRow(C3DTemplate& active, int32_t direction, bool withFollowingLines) override;
    // The template nudges its selection, or the caret's character or line,
    // by its key step.
    bool NudgeTemplate(C3DTemplate& active, int32_t code) override;
    // The glyph joins the template's selection set or leaves it, and the
    // template selects the characters the set spans (a set left empty
    // leaves the caret at the glyph's character).
    bool PickTemplateGlyph(C3DTemplate& active, CNode& glyph) override;
    // The template takes the key into its text (and its edit into the
    // canvas document's history).
    bool TypeIntoTemplate(C3DTemplate& active, char16_t key) override;
    bool InsertImage(C3DTemplate& active, const QString& path) override;
    bool InsertMovie(C3DTemplate& active, const QString& path, double aspect) override;
    // A template of the kind (its animation mode) through the view's insert
    // of a template object: named, keyed at the insert point, selected.
    bool InsertTemplate(CMfcglView& view, CSceneGraph& scene, int32_t kind) override;
};

} // namespace orvia
