#pragma once

// CColorPickerTarget: where the colour picker's colour goes, as set by
// whoever opens the picker. Modes:
// - effect: the corner colours of a 3D edge and border effect (object
//   effect kind 11) follow every edit; an effect of another kind gets nothing;
// - checker: the canvas background colour and checkerboard, through the
//   main frame's sink;
// - attribute: the colour attribute a property page's swatch edits (surface
//   colour 10 or 11 of every node of the current scene), as one compound
//   undo step opened by the first edit and filed when the edit commits;
// - fill button: nothing while editing; at OK the colour or ramp goes back to
//   the swatch button (CFillButton::TakeRampFromColorPicker, then
//   CFillButton::OnColorPickerOK, which tells the button's page).
// With no mode set the picker's colour goes nowhere; the text style bar's
// apply to text is chosen by RouteToTextStyle. User-interface thread only.

#include "core/types/AnchorInformation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBackground;
class CFillButton;
class CTimelineDoc;
class CUndoList;

namespace orvia {
class IObjectEffect;
}

namespace orvia::ui {

// What the picker holds: a solid colour (0x00BBGGRR) with its transparency
// in percent (0 opaque, 100 clear), or a ramp of twelve anchors (a solid
// colour also fills the four corner anchors).
struct PickedColour
{
    bool solid = true;
    uint32_t bgr = 0;
    float transparency = 0.0f;
    AnchorRamp anchors{};
};

// The colour attribute a property page's swatch edits: kind 1 the surface
// colour (attribute 10), 2 the second surface colour (attribute 11), any
// other kind nothing; on `surface` and texture `channel`. `show` is the
// swatch's own display of the colour (may be empty).
struct ColourAttributeTarget
{
    static constexpr int32_t kSurfaceColour = 1;
    static constexpr int32_t kSecondSurfaceColour = 2;
    int32_t kind = 0;
    int32_t surface = 0;
    int32_t channel = 0;
    std::function<void(uint32_t bgr)> show;
};

// What the apply to text asks of the text style bar. `colourTarget` is the
// canvas document's (0 face, 1 edge, 2 third colour, 3 the 3D template's
// edge, 4 and up another; negative nothing), `page` the picker's palette
// page, `entry` the entry index handed on (-1 a direct colour, 16 the
// working ramp), `pageTargetOption` the document's colour-target option 1.
struct TextStyleChoice
{
    bool solid = true;
    int32_t colourTarget = 0;
    int32_t page = 0;
    int32_t entry = -1;
    bool pageTargetOption = false;
};

struct TextStyleRoute
{
    enum class Via
    {
        Nothing,
        PlainColour,      // the bar's colour of `kind`, the colour word as its value
        PaletteEntry,     // the bar's palette entry of `kind`
        RampOfKind,       // the bar's ramp of `kind`, pointing at the entry index
        TemplateEdge,     // the 3D template's edge takes the colour; then `kind` with the entry
        TemplateEdgeRamp, // the 3D template's edge corners take the ramp; then `kind`
        Document,         // the canvas document is told (change code 12, `kind` as argument)
    };
    Via via = Via::Nothing;
    int32_t kind = 0;
};

class CColorPickerTarget
{
public:
    // The object effect kind of the 3D edge and border effect.
    static constexpr int32_t kEdgeBorderEffectKind = 11;
    // The canvas background takes the colour and the checkerboard flag.
    using CheckerSink = std::function<void(uint32_t bgr)>;

    void SetTargetEffect(IObjectEffect* effect) { m_effect = effect; }
    void SetCheckerMode(CheckerSink sink) { m_checker = std::move(sink); }
    void SetFillButton(CFillButton* button) { m_fillButton = button; }
    // Attribute mode on `document`'s current scene (null: the program's
    // canvas document). A compound still open is dropped.
    void SetAttributeTarget(ColourAttributeTarget target, CTimelineDoc* document = nullptr);
    bool HasAttributeTarget() const { return m_attribute.kind != 0; }
    // The modes the main frame clears when the picker is done (an attribute
    // compound not committed is dropped).
    void Clear();
    ~CColorPickerTarget();
    CColorPickerTarget();
    CColorPickerTarget(const CColorPickerTarget&) = delete;
    CColorPickerTarget& operator=(const CColorPickerTarget&) = delete;

    IObjectEffect* TargetEffect() const { return m_effect; }
    CFillButton* FillButton() const { return m_fillButton; }

    // Sends `colour` to the target of the current mode as the operator
    // edits. Returns true only when attribute mode finds no current scene
    // and `sceneRequired` is set. `commitUndo` files attribute mode's
    // compound step.
    bool ApplyToTarget(const PickedColour& colour, bool sceneRequired, bool commitUndo);
    // The picker's OK: the last edit goes to the target, and in fill-button
    // mode the button takes the colour or ramp and tells its page. False when
    // a fill button refused it.
    bool FinishAtOk(const PickedColour& colour);

    // A new ramp background (`parameter` its colour, alpha 1.0) holding the
    // picker's ramp.
    static std::unique_ptr<CBackground> MakeBackground(const PickedColour& colour, int32_t parameter);

    // The text style bar's operation the apply to text takes for `choice`.
    static TextStyleRoute RouteToTextStyle(const TextStyleChoice& choice);

    // After an edit ended (a drag in the field or the bar, a swatch chosen,
    // a transparency change): the kind-11 effect's colour elements are
    // announced to the canvas views (change code 11 with the element's
    // number) so that they draw it again. `side` 0 to 3 gives one corner's
    // pair, -1 all sixteen; a `step` of 0 or more starts at the third and
    // takes every fourth. The numbers announced (none without an effect of
    // kind 11 on a node).
    std::vector<int32_t> RefreshTargetElements(int32_t side, int32_t step) const;

private:
    void ApplyToEdgeEffect(const PickedColour& colour) const;
    void ApplyToAttribute(const PickedColour& colour, bool commitUndo, bool* noScene);

    IObjectEffect* m_effect = nullptr; // not owned
    CheckerSink m_checker;
    CFillButton* m_fillButton = nullptr; // not owned
    ColourAttributeTarget m_attribute;
    CTimelineDoc* m_attributeDocument = nullptr; // not owned
    // Attribute mode's open compound step (the values before the first edit).
    std::unique_ptr<CUndoList> m_compound;
};

} // namespace orvia::ui
