// The colour picker's legal-colour test ("&Hot Color Test").

#include "ui/colour/ColorDlg.h"

#include "core/types/LegalColor.h"
#include "platform/prompt/PromptService.h"
#include "ui/colour/ColorDlgPrivate.h"

#include <QAbstractButton>

namespace {

const QString kLegalQuestion
    = QStringLiteral("Color may be illegal for NTSC or PAL. \nDo you want to automatically adjust the color?");

int32_t LegalAskOperator(const QString& text)
{
    orvia::PromptRequest request = orvia::PromptRequest::FromType(text, orvia::MB_YESNOCANCEL | orvia::MB_ICONQUESTION | orvia::MB_TOPMOST);
    return orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

} // namespace

int32_t CColorDlg::CheckLegalColor(int32_t red, int32_t green, int32_t blue, int32_t transparency, int32_t anchor)
{
    orvia::ui::ColorDlgState& s = *m_state;
    if (!s.hotColourTest)
        return kLegal;
    // The colour as it shows over black at its transparency.
    const double kept = 1.0 - transparency * 0.01;
    const auto dark = [&](int32_t c) { return static_cast<int32_t>(c * kept); };
    const orvia::CLegalColorTables ntsc(orvia::CLegalColorTables::kNtsc);
    const orvia::CLegalColorTables pal(orvia::CLegalColorTables::kPal);
    const bool ntscHot = ntsc.IsHotColor(dark(red), dark(green), dark(blue)) != 0;
    const bool palHot = pal.IsHotColor(dark(red), dark(green), dark(blue)) != 0;
    if (!ntscHot && !palHot)
        return kLegal;
    const int32_t answer = LegalAskOperator(kLegalQuestion);
    if (answer == 0)
        return kNotAsked;
    if (answer == orvia::IDNO)
        return kKept;
    if (answer != orvia::IDYES)
        return kCancelled;
    const orvia::CLegalColorTables& failed = ntscHot ? ntsc : pal;
    const uint32_t fixed = failed.FixHotColor(red, green, blue);
    if (s.solid || anchor < 0) {
        s.red = static_cast<int32_t>(fixed & 0xFF);
        s.green = static_cast<int32_t>((fixed >> 8) & 0xFF);
        s.blue = static_cast<int32_t>((fixed >> 16) & 0xFF);
        s.transparency = 0;
    } else {
        // A tied buddy takes the same colour.
        s.anchors.SetColourAndAlpha(anchor, fixed, 255);
        RepaintRamp();
    }
    RecomputeHsl();
    RefreshEdits();
    RepaintColour();
    return kAdjusted;
}
