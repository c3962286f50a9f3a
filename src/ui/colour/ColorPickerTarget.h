#pragma once

// CColorPickerTarget: where the colour picker's colour goes, as set by
// whoever opens the picker. Modes:
// - effect: the corner colours of a 3D edge and border effect (object
//   effect kind 11) follow every edit; an effect of another kind gets nothing;
// - checker: the canvas background colour and checkerboard, through the
//   main frame's sink;
// - fill button: nothing while editing; at OK the colour or ramp goes back to
//   the swatch button (CFillButton::TakeRampFromColorPicker, then
//   CFillButton::OnColorPickerOK, which tells the button's page).
// With no mode set the picker's colour goes nowhere. User-interface thread
// only.

#include "core/types/AnchorInformation.h"

#include <cstdint>
#include <functional>
#include <memory>

class CBackground;
class CFillButton;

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
    // The modes the main frame clears when the picker is done.
    void Clear();

    IObjectEffect* TargetEffect() const { return m_effect; }
    CFillButton* FillButton() const { return m_fillButton; }

    // Sends `colour` to the target of the current mode as the operator
    // edits. Returns true only when a scene was required and there is none
    // (no mode here needs one).
    bool ApplyToTarget(const PickedColour& colour, bool sceneRequired, bool commitUndo);
    // The picker's OK: the last edit goes to the target, and in fill-button
    // mode the button takes the colour or ramp and tells its page. False when
    // a fill button refused it.
    bool FinishAtOk(const PickedColour& colour);

    // A new ramp background (`parameter` its colour, alpha 1.0) holding the
    // picker's ramp.
    static std::unique_ptr<CBackground> MakeBackground(const PickedColour& colour, int32_t parameter);

private:
    void ApplyToEdgeEffect(const PickedColour& colour) const;

    IObjectEffect* m_effect = nullptr; // not owned
    CheckerSink m_checker;
    CFillButton* m_fillButton = nullptr; // not owned
};

} // namespace orvia::ui
