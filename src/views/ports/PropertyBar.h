#pragma once

// IPropertyBar: the canvas view's editing bars, made by the property-bar
// subsystem: the template bar of 2D templates (document and view), the
// template bar of 3D templates (no parent window; view), the 2D object
// dialog (document and view) and the 3D object dialog (view), and the
// property bar's animation dialog that keeps a pointer to the view.
//
// A service of that subsystem; without it the view has none of these bars:
// nothing is made, shown, targeted or hidden, and the view's template-bar
// operations answer as for a view without bars.
//
// Implemented by: ui/properties/CPropertyBars (installed with the main window)

#include <cstdint>

class C3DTemplate;
struct tagTemplate0;
class CMfcglView;
class CNode;
class CPrimitive;
class CSceneGraph;
class CTimelineDoc;

namespace orvia::views {

enum class EditingBar
{
    TemplateBar,
    Template3DBar,
    Object2DDialog,
    Object3DDialog,
};

class IPropertyBar
{
public:
    virtual ~IPropertyBar() = default;
    // Makes the view's four bars (hidden) at the view's creation.
    virtual void CreateBars(CMfcglView& view, CTimelineDoc* document) = 0;
    // The bar's window exists and is visible.
    virtual bool IsBarShown(const CMfcglView& view, EditingBar bar) const = 0;
    // Hides the bar, keeping its placement for the next show.
    virtual void HideBar(CMfcglView& view, EditingBar bar) = 0;
    // The 2D template bar reads its template again.
    virtual void RefreshTemplateBar(CMfcglView& view) = 0;
    // The 2D template bar takes the settings of the field under the caret:
    // the record (its string list fills the bar's list) and its
    // justification as the bar shows it (horizontal value, page centre).
    virtual void LoadTemplateRecord(CMfcglView& view, const tagTemplate0& record, int32_t horizontal,
                                    bool pageCentre) = 0;
    // Shows the bar (and draws it again).
    virtual void ShowBar(CMfcglView& view, EditingBar bar) = 0;
    // The 2D template bar edits the template fields of this text window's node.
    virtual void SetTemplateBarTarget(CMfcglView& view, CNode& window) = 0;
    // The 3D template bar shows the node's template (null: the node has none).
    virtual void Set3DTemplateBarTarget(CMfcglView& view, CNode& node, C3DTemplate* active) = 0;
    // The 2D or 3D object dialog, or the 3D template bar, edits this
    // primitive from now on and reads it again; null lets go of the one it
    // edits.
    virtual void SetDialogTarget(CMfcglView& view, EditingBar dialog, CPrimitive* primitive) = 0;
    // The application's setting that the dialog shows itself when an
    // object of its kind is clicked.
    virtual bool ShowsOnClick(EditingBar dialog) const = 0;
    // The main frame shows the template properties (the property bar's template page).
    virtual bool AreTemplatePropertiesShown() const = 0;
    // The animation dialog (when the bar has one) takes the canvas's rate.
    virtual void SetAnimationFrameRate(double rate) = 0;
    // The bar lays its frame out again and shows its template page.
    virtual void ShowTemplatePage() = 0;
    // The 2D template bar's settings for the next field lose their update
    // switches ("&VL Update", "&Ext. Update" and the copies the bar keeps)
    // when `updates`, else its data-link options.
    virtual void ClearTemplateBarLinks(CMfcglView& view, bool updates) = 0;
    // After a change of the canvas: the property bar's animation, message
    // and masks pages read the document again (scene: the scene of the
    // change, null for none).
    virtual void RefreshPages(CTimelineDoc* document, CSceneGraph* scene) = 0;
    // The 2D template bar's definition of the next field (its settings,
    // choices, name, default text and length) into `field`; false (the
    // field as it was) for a bar without one.
    virtual bool GetFieldDefinition(CMfcglView& view, tagTemplate0* field) = 0;
    // The view goes: the animation dialog and the bars forget it.
    virtual void DetachView(const CMfcglView& view) = 0;
};

} // namespace orvia::views
