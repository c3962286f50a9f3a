// The canvas view's apply-font message (UWM_APPLY_FONT): a font that an
// automation client gives a text-window node goes to the selected objects
// of the current scene. Text windows take it through their engine (a text
// edit step each); 3D templates and 3D characters take it only when the
// effect record asks for 3D text too (its apply mode 2), as the 3D font data
// of it. The 3D work runs with the view's context current. A record that
// applies nothing asks instead for the font of the text at the caret.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "core/types/FontData.h"
#include "document/undo/UndoEditText.h"
#include "platform/log/Logger.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/WindowMessages.h"
#include "scene/node/Node.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/template/Template3D.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/window/2DTextMgr.h"
#include "text/window/Window2D.h"

namespace {

// The record's apply mode that lets 3D text take the font as well.
constexpr int32_t kApplyFontTo3DText = 2;
// No font is being applied.
constexpr int32_t kApplyFontNone = 0;
// A running crawl's or roll's pause that stops it at the end of the frame.
constexpr int32_t kApplyFontStopNow = -1;

// The records from the text at the view's caret: the edited text window's
// caret character, else the edited 3D template's caret character (its
// default font without one) and effect record. 1 when filled, 0 when no text
// is edited.
int32_t FillFontFromViewCaret(const CMfcglView& view, LOGFONTA& font, EFFPAR& effects)
{
    if (auto* window = dynamic_cast<CWindow2D*>(view.GetActiveTextWindow(true))) {
        // The caret takes the character's font and effects, as the canvas's
        // own pick-up does; without a character before it, it keeps its own.
        CPelmar2dCGDLObject& text = window->LegacyWindow().DLObject();
        text.PickupColorFontProperties();
        font = text.CurrentFont();
        effects = text.CurrentEffects();
        effects.applyMode = kApplyFontNone;
        return 1;
    }
    const C3DTemplate* textTemplate = view.GetActiveTemplate();
    if (!textTemplate)
        return 0;
    const CCharacterPrimitive* caret = textTemplate->GetCaretCharacter();
    const CFontData* data = caret ? caret->GetFontData() : nullptr;
    font = data ? data->FDLogFont() : textTemplate->GetDefaultFont();
    effects = textTemplate->GetEffectRecord();
    effects.applyMode = kApplyFontNone;
    return 1;
}

} // namespace

std::optional<intptr_t> CMfcglViewCommands::ServeApplyFontMessage(CMfcglView& view, uint32_t message,
                                                                  uintptr_t wParam, intptr_t lParam)
{
    if (message != orvia::msg::UWM_APPLY_FONT)
        return std::nullopt;
    auto* font = reinterpret_cast<LOGFONTA*>(wParam);
    auto* effects = reinterpret_cast<EFFPAR*>(lParam);
    if (!font || !effects)
        return 0;
    // Whoever applies raises the record's apply mode around the send; a
    // record without it asks for the font at the caret.
    if (effects->applyMode == kApplyFontNone)
        return FillFontFromViewCaret(view, *font, *effects);
    return ApplyFontToSelectedObjects(view, *font, *effects);
}

int32_t CMfcglViewCommands::ApplyFontToSelectedObjects(CMfcglView& view, const LOGFONTA& font, const EFFPAR& effects)
{
    CTimelineDoc* document = view.GetDocument();
    CSceneGraph* scene = view.GetCurrentScene();
    if (!document || !scene)
        return 0;
    const bool to3DText = effects.applyMode == kApplyFontTo3DText;
    const bool madeCurrent = view.EnsureContextCurrent();
    CGlyphFontCache& fonts = orvia::ServiceOrDefault<CGlyphFontCache>();
    int32_t changed = 0;
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (auto* window = dynamic_cast<CWindow2D*>(primitive)) {
            // A running crawl or roll stops before its text changes under it.
            const int32_t kind = window->GetKind();
            C2DTextMgr* running = window->GetTextMgr();
            if ((kind == CWindow2D::kCrawl || kind == CWindow2D::kRoll) && running && running->IsRunning())
                running->SetPause(kApplyFontStopNow);
            window->LegacyWindow().SetFontEffectData(font, effects);
            view.RecordTextUndo(window, CUndoEditText::kEditChangeFont);
            ++changed;
            continue;
        }
        if (!to3DText)
            continue;
        if (auto* textTemplate = dynamic_cast<C3DTemplate*>(primitive)) {
            textTemplate->ApplyDefaultFont(font);
            ++changed;
        } else if (auto* character = dynamic_cast<CCharacterPrimitive*>(primitive)) {
            CFontData* data = fonts.AcquireFontData(font);
            if (!data) {
                CLogger::Instance().Log(7, "Main", "Font %s is not available for a 3D character",
                                        std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)).c_str());
                continue;
            }
            character->SetFontData(data);
            fonts.ReleaseCachedFont(data);
            ++changed;
        }
    }
    // The document's text settings take the font and effects (the next text
    // starts in them), and the next 3D font lookup takes the font.
    document->RestoreTextStyle(font, effects, document->GetCurrentTextStyleNumber());
    view.m_state->viewFonts.SetPending(font);
    if (madeCurrent)
        view.ReleaseContext(false);
    if (changed > 0)
        view.m_state->InvalidateWhole();
    return changed;
}
