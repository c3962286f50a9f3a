#include "ui/effectdialogs/ImageEffectControls.h"

#include "effects/image/AssembleParams.h"
#include "effects/image/CrumbleParams.h"
#include "effects/image/CurtainParams.h"
#include "effects/image/DetonateParams.h"
#include "effects/image/ExplosionParams.h"
#include "effects/image/FlagParams.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/FocusParams.h"
#include "effects/image/GlobeParams.h"
#include "effects/image/ImageEffect.h"
#include "effects/image/LeafParams.h"
#include "effects/image/MatrixParams.h"
#include "effects/image/RippleParams.h"
#include "effects/image/RollPageParams.h"
#include "effects/image/SlideParams.h"
#include "effects/image/TurnPageParams.h"
#include "effects/image/VenetianParams.h"
#include "effects/image/WipePageParams.h"
#include "effects/image/ZoomParams.h"

namespace orvia::ui {

namespace {

using Control = ImageEffectControl;

// The ranges the dialogs offer (a stored record may hold more).
constexpr int32_t kLeastRollRadius = 1;
constexpr int32_t kMostRollRadius = 10;
constexpr int32_t kLeastFolds = 0;
constexpr int32_t kMostFolds = 999;
constexpr int32_t kLeastSoftness = 0;
constexpr int32_t kMostSoftness = 100;

template <class P, class M>
Control Bind(Control::Type type, const char* label, int32_t minimum, int32_t maximum, M P::*member)
{
    Control control;
    control.type = type;
    control.label = QString::fromUtf8(label);
    control.minimum = minimum;
    control.maximum = maximum;
    control.get = [member](const CEffectParams2D& p) { return static_cast<int32_t>(static_cast<const P&>(p).*member); };
    control.set = [member](CEffectParams2D& p, int32_t value) {
        if constexpr (std::is_same_v<M, bool>)
            static_cast<P&>(p).*member = value != 0;
        else
            static_cast<P&>(p).*member = value;
    };
    return control;
}

template <class P, class M>
Control CheckOf(const char* label, M P::*member)
{
    return Bind(Control::Check, label, 0, 1, member);
}

template <class P, class M>
Control SpinOf(const char* label, int32_t minimum, int32_t maximum, M P::*member)
{
    return Bind(Control::Spin, label, minimum, maximum, member);
}

template <class P, class M>
Control SliderOf(const char* label, int32_t minimum, int32_t maximum, M P::*member)
{
    return Bind(Control::Slider, label, minimum, maximum, member);
}

template <class P, class M>
Control RadiosOf(const char* label, QStringList choices, M P::*member)
{
    Control control = Bind(Control::Radios, label, 0, static_cast<int32_t>(choices.size()) - 1, member);
    control.choices = std::move(choices);
    return control;
}

Control Hidden(Control control)
{
    control.hidden = true;
    return control;
}

Control Disabled(Control control)
{
    control.disabled = true;
    return control;
}

Control EnabledBy(Control control, int32_t check)
{
    control.enabledBy = check;
    return control;
}

Control ShownBy(Control control, int32_t check)
{
    control.shownBy = check;
    return control;
}

const QStringList kNinePlaces = {QStringLiteral("LTo&p"),    QStringLiteral("&Top"),     QStringLiteral("&RTop"),
                                 QStringLiteral("Le&ft"),    QStringLiteral("Ce&nter"),  QStringLiteral("Rig&ht"),
                                 QStringLiteral("&LBottom"), QStringLiteral("&Bottom"), QStringLiteral("RBotto&m")};

std::vector<Control> AssembleControls()
{
    using P = CAssembleParams;
    const QStringList x = {QStringLiteral("From Left"), QStringLiteral("From Right"), QStringLiteral("Both")};
    const QStringList y = {QStringLiteral("From Top"), QStringLiteral("From Bottom"), QStringLiteral("Both")};
    const QStringList z = {QStringLiteral("From Far"), QStringLiteral("From Near"), QStringLiteral("Both")};
    return {SpinOf("Rows", 1, P::kMaxCount, &P::m_nRows),
            SpinOf("Columns", 1, P::kMaxCount, &P::m_nColumns),
            CheckOf("On X-Axis", &P::m_bOnXAxis),             // 2
            ShownBy(RadiosOf("", x, &P::m_nFromX), 2),
            CheckOf("On Y-Axis", &P::m_bOnYAxis),             // 4
            ShownBy(RadiosOf("", y, &P::m_nFromY), 4),
            CheckOf("On Z-Axis", &P::m_bOnZAxis),             // 6
            ShownBy(RadiosOf("", z, &P::m_nFromZ), 6),
            CheckOf("Alpha Build", &P::m_bAlphaBuild),        // 8
            CheckOf("Synchronized", &P::m_bSynchronized),
            CheckOf("About X Axis", &P::m_bAboutXAxis),       // 10
            CheckOf("About Y Axis", &P::m_bAboutYAxis),
            CheckOf("About Z Axis", &P::m_bAboutZAxis),
            CheckOf("None", &P::m_bNoRotation)};              // 13
}

} // namespace

std::vector<ImageEffectControl> ImageEffectControls(int32_t kind)
{
    switch (kind) {
    case 2: {
        using P = CExplosionParams;
        return {SpinOf("Layers", 5, P::kMaxCount, &P::m_nLayers), SpinOf("Sections", 5, P::kMaxCount, &P::m_nSections),
                SliderOf("Translation Speed", 1, 10, &P::m_nTranslationSpeed),
                SliderOf("Rotation Speed", 1, 10, &P::m_nRotationSpeed)};
    }
    case 3: return {SliderOf("Leaf Coverage", 0, 99, &CLeafParams::m_nCoverage)};
    case 6: {
        using P = CRollPageParams;
        const QStringList side = {QStringLiteral("Le&ft"), QStringLiteral("&Top"), QStringLiteral("Rig&ht"),
                                  QStringLiteral("&Bottom")};
        return {RadiosOf("Roll Page From Side", side, &P::m_nSide),
                SpinOf("Radi&us", kLeastRollRadius, kMostRollRadius, &P::m_nRadiusPercent)};
    }
    case 7: {
        using P = CTurnPageParams;
        const QStringList corner = {QStringLiteral("LTo&p"),    QStringLiteral("&Top"),     QStringLiteral("&RTop"),
                                    QStringLiteral("Rig&ht"),   QStringLiteral("RBotto&m"), QStringLiteral("&Bottom"),
                                    QStringLiteral("&LBottom"), QStringLiteral("Le&ft")};
        const QStringList orientation = {QStringLiteral("&Inside"), QStringLiteral("Out&side")};
        return {RadiosOf("Lift Corner of Page", corner, &P::m_nDirection),
                RadiosOf("Turn Orientation", orientation, &P::m_nOrientation)};
    }
    case 8: {
        using P = CVenetianParams;
        const QStringList orientation = {QStringLiteral("Vertical"), QStringLiteral("Horizontal")};
        return {RadiosOf("Orientation of Folds", orientation, &P::m_nOrientation),
                SpinOf("Folds", kLeastFolds, kMostFolds, &P::m_nFolds)};
    }
    case 9: {
        using P = CZoomParams;
        const QStringList from = {QStringLiteral("Ce&nter"), QStringLiteral("&RTop"),   QStringLiteral("RBotto&m"),
                                  QStringLiteral("&LBottom"), QStringLiteral("LTo&p"),   QStringLiteral("&Top"),
                                  QStringLiteral("&Bottom"), QStringLiteral("Le&ft"),    QStringLiteral("Rig&ht")};
        return {RadiosOf("Zoom Out From", from, &P::m_nAnchor)};
    }
    case 4: {
        using P = CMatrixParams;
        return {Disabled(CheckOf("Add Rotation", &P::m_bAddRotation)), Disabled(CheckOf("Random", &P::m_bRandom)),
                SpinOf("Row", 1, P::kMaxCount, &P::m_nRows), SpinOf("Column", 1, P::kMaxCount, &P::m_nColumns),
                SliderOf("Effect Speed", 1, 100, &P::m_nSpeed)};
    }
    case 5: {
        using P = CRippleParams;
        return {SpinOf("Cycles", 1, 20, &P::m_nCycles), SpinOf("Amplitude", 1, 10, &P::m_nAmplitude),
                SliderOf("Ripple Speed", 1, 100, &P::m_nSpeed), Hidden(SpinOf("Row", 8, 12, &P::m_nRows)),
                Hidden(SpinOf("Column", 8, 12, &P::m_nColumns))};
    }
    case 10: {
        using P = CFocusParams;
        const QStringList from = {QStringLiteral("Ce&nter"), QStringLiteral("&RTop"),   QStringLiteral("RBotto&m"),
                                  QStringLiteral("&LBottom"), QStringLiteral("LTo&p"),   QStringLiteral("&Top"),
                                  QStringLiteral("&Bottom"), QStringLiteral("Le&ft"),    QStringLiteral("Rig&ht")};
        return {SpinOf("Length", 1, 100, &P::m_nFocusLength), RadiosOf("Focus From", from, &P::m_nFocusFrom)};
    }
    case 11: {
        using P = CSlideParams;
        const QStringList to = {QStringLiteral("Rig&ht"),   QStringLiteral("Le&ft"),    QStringLiteral("&Top"),
                                QStringLiteral("&Bottom"),  QStringLiteral("RBotto&m"), QStringLiteral("&LBottom"),
                                QStringLiteral("LTo&p"),    QStringLiteral("&RTop")};
        return {RadiosOf("Slide To", to, &P::m_nDirection)};
    }
    case 12: {
        using P = CCurtainParams;
        const QStringList to = {QStringLiteral("Rig&ht"), QStringLiteral("Le&ft"), QStringLiteral("&Top"),
                                QStringLiteral("&Bottom"), QStringLiteral("Ce&nter")};
        return {Hidden(SpinOf("&Row", 8, 12, &P::m_nRows)), Hidden(SpinOf("&Column", 8, 12, &P::m_nColumns)),
                SpinOf("C&ycles", 1, 20, &P::m_nCycles), SpinOf("&Amplitude", 1, 10, &P::m_nAmplitude),
                SliderOf("Curtain Ripple Spee&d", 1, 100, &P::m_nSpeed),
                RadiosOf("Curtain Moving To", to, &P::m_nDirection)};
    }
    case 13: {
        using P = CWipePageParams;
        const QStringList side = {QStringLiteral("Le&ft"), QStringLiteral("&Top"), QStringLiteral("Rig&ht"),
                                  QStringLiteral("&Bottom")};
        return {RadiosOf("Wipe Page From Side", side, &P::m_nSide),
                SpinOf("&Size", kLeastSoftness, kMostSoftness, &P::m_nSoftness)};
    }
    case 14: {
        using P = CGlobeParams;
        const QStringList axes = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
        return {SpinOf("Radius:", 1, 10, &P::m_nRadius), SpinOf("Speed:", 0, 10, &P::m_nSpeed),
                RadiosOf("About Axis", axes, &P::m_nAxis), CheckOf("Clockwise", &P::m_bClockwise),
                CheckOf("Enable Culling", &P::m_bCulling)};
    }
    case 15: {
        using P = CCrumbleParams;
        return {SpinOf("Row", 1, P::kMaxCount, &P::m_nRows), SpinOf("Column", 1, P::kMaxCount, &P::m_nColumns),
                CheckOf("Progressive Crumble", &P::m_bProgressive),
                EnabledBy(RadiosOf("Crumble Control", kNinePlaces, &P::m_nDirection), 2)};
    }
    case 16: {
        using P = CFlipboardParams;
        const QStringList from = kNinePlaces + QStringList{QStringLiteral("All at once")};
        const QStringList orientation = {QStringLiteral("&Horizontal"), QStringLiteral("&Vertical"),
                                         QStringLiteral("Rando&m")};
        return {SpinOf("Ro&w:", 1, P::kMaxCount, &P::m_nRows), SpinOf("&Column:", 1, P::kMaxCount, &P::m_nColumns),
                RadiosOf("&Flip From", from, &P::m_nFlipFrom), RadiosOf("&Orientation", orientation, &P::m_nOrientation),
                CheckOf("Synchroni&zed", &P::m_bSynchronized)};
    }
    case 17: return AssembleControls();
    case 18: {
        using P = CDetonateParams;
        return {SpinOf("&Row", 1, P::kMaxCount, &P::m_nRows), SpinOf("&Column", 1, P::kMaxCount, &P::m_nColumns)};
    }
    case 19: {
        using P = CFlagParams;
        const QStringList direction = {QStringLiteral("Horizontal"), QStringLiteral("Vertical")};
        return {SliderOf("Wind Speed", 0, 10, &P::m_nWindSpeed), RadiosOf("Wind Dir: ", direction, &P::m_nWindDirection),
                CheckOf("X-Axis", &P::m_bWaveX), CheckOf("Y-Axis", &P::m_bWaveY), CheckOf("Z-Axis", &P::m_bWaveZ)};
    }
    default: return {};
    }
}

QString ImageEffectDialogTitle(int32_t kind)
{
    return CImageEffect::GetKindName(kind) + QStringLiteral(" Effect");
}

} // namespace orvia::ui
