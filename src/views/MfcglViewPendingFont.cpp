// The canvas view's fonts for 3D text: the pending font request a font edit
// leaves, realised on demand, and the view's current font, which a 3D
// character made without a font of its own takes.

#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

CFontData* CMfcglViewCommands::CreatePendingFont(CMfcglView& view, uint32_t flags)
{
    QString missing;
    CFontData* font = view.m_state->viewFonts.CreatePending(flags, &missing);
    if (!font && !missing.isEmpty())
        NoteMissingFont(view, missing);
    return font;
}

bool CMfcglViewCommands::SetCurrentFont(CMfcglView& view, CFontData* font)
{
    return view.m_state->viewFonts.SetCurrent(font);
}

CFontData* CMfcglViewCommands::GetPendingFont(CMfcglView& view, bool bold)
{
    using orvia::views::ViewFontList;
    return view.m_state->viewFonts.Keep(
        CreatePendingFont(view, bold ? ViewFontList::kPendingRealiseBold : ViewFontList::kPendingRealise));
}

CFontData* CMfcglViewCommands::CurrentFont(const CMfcglView& view)
{
    return view.m_state->viewFonts.Current();
}
