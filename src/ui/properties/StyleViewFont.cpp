// The properties view's side of the "2D Font" page: the page edits the
// view's style document, and "&APPLY" takes that style to the canvas. A
// selected 3D template or text window brings its own style into the
// document (LoadStyleFromPrimitive), with the font bar, the other style
// pages and the 3D edge editor following it.

#include "ui/properties/StyleView.h"

#include "ui/PropertiesWindow.h"
#include "ui/properties/FontStylePage.h"
#include "ui/properties/StyleDoc.h"
#include "ui/properties/BevelPropPage.h"
#include "ui/properties/TextEditPageHost.h"
#include "ui/effectdialogs/EdgeBorderDlg.h"
#include "ui/effectdialogs/EffectsStylePage.h"
#include "ui/texttools/TextEditPropPage.h"
#include "ui/StylePropSheet.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/ports/FontTools.h"
#include "core/types/FontData.h"
#include "platform/services/ServiceSlot.h"
#include "templates3d/characters/CharacterPrimitive.h"
#include "templates3d/edge/EdgeBorderTypes.h"
#include "text/engine2d/LegacyMachineFont.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "templates3d/template/Template3D.h"
#include "text/window/Window2D.h"

#include <QCheckBox>
#include <vector>

namespace {

constexpr uint32_t kStyleFontChangeCode = 9;
constexpr uint32_t kStyleFontWhole = 0;
// The template's character depth (its bevelled flag when above 0).
constexpr int32_t kStyleFontCharacterDepth = 3;
// The style-sync reason that always loads the 3D edge layer.
constexpr uint32_t kStyleFontEdgeReason = 8;

// A template's character with a font: the caret's (the font typed next),
// the format holder's, else its first character's; null for none.
CCharacterPrimitive* StyleFontCharacterOf(const C3DTemplate& target)
{
    std::vector<CCharacterPrimitive*> characters{target.GetCaretCharacter(), target.GetDefaultCharacter()};
    for (CCharacterPrimitive* text : target.GetTextCharacters())
        characters.push_back(text);
    for (CCharacterPrimitive* character : characters) {
        if (character && character->GetFontData())
            return character;
    }
    return nullptr;
}

} // namespace

void CStyleView::ConnectFontStylePage()
{
    CFontStylePage* page = m_pages->FontStylePage();
    if (!page)
        return;
    page->SetStyleDocument(&m_document);
    page->SetOnApply([this] { ApplyFontStyleToCanvas(); });
}

void CStyleView::ApplyFontStyleToCanvas()
{
    CTimelineDoc* canvas = CanvasDoc();
    if (!canvas)
        return;
    LOGFONTA font = m_document.CurrentFont();
    canvas->RestoreTextStyle(font, m_document.CurrentEffects(), canvas->GetCurrentTextStyleNumber());
    canvas->UpdateAllViews(this, orvia::hint::Pack(kStyleFontChangeCode, kStyleFontWhole), &font);
    canvas->UpdateFontTools(false);
}

bool CStyleView::LoadStyleFromPrimitive(CPrimitive* primitive)
{
    m_stylePagesPendingCount = 0;
    bool loaded = false;
    bool bevelled = false;
    C3DTemplate* target = primitive && primitive->GetTypeId() == orvia::ptype::Template3D
                              ? dynamic_cast<C3DTemplate*>(primitive)
                              : nullptr;
    CPrimitive* styled = primitive;
    if (target) {
        m_document.CurrentEffects() = target->GetEffectRecord();
        double depth = 0.0;
        bevelled = target->GetSurfaceDouble(kStyleFontCharacterDepth, 0, 0, &depth) && depth > 0.0;
        // The font below is the template's own character's.
        styled = StyleFontCharacterOf(*target);
        loaded = true;
    }
    if (auto* window = styled && styled->GetTypeId() != orvia::ptype::Character3D &&
                               styled->GetRenderPassMask() == orvia::ptype::kMaskTextWindow
                           ? dynamic_cast<CWindow2D*>(styled)
                           : nullptr) {
        m_document.CurrentFont() = window->GetFontData();
        m_document.CurrentEffects() = window->GetEffectData();
        // A legacy machine font or a bitmap font brings its own colours: the
        // font bar shows only its face.
        if (orvia::IFontTools* bar = orvia::Service<orvia::IFontTools>()) {
            if (!orvia::IsVaranoxFont(m_document.CurrentFont()) && !m_document.CurrentEffects().BitmapFont())
                bar->ShowStyleColours(m_document.CurrentEffects());
            else
                bar->ShowFaceName(m_document.CurrentFont());
        }
        m_stylePagesPendingCount = window->GetChangeCount();
        loaded = true;
    } else if (auto* character = styled && styled->GetTypeId() == orvia::ptype::Character3D
                                     ? dynamic_cast<CCharacterPrimitive*>(styled)
                                     : nullptr) {
        if (const CFontData* font = character->GetFontData()) {
            LOGFONTA& current = m_document.CurrentFont();
            const int32_t height = current.lfHeight;
            current = font->FDLogFont();
            current.lfHeight = height;
            current.lfWidth = 0;
            loaded = true;
        }
    }
    PushStyleToPages(target);
    ShowStyleOnActivePage(target);
    LoadEdgeEditorFromStyle(target, bevelled);
    return loaded;
}

void CStyleView::ShowStyleOnActivePage(C3DTemplate* selectedTemplate)
{
    QWidget* active = Sheet()->currentWidget();
    CEffectsStylePage* effects = m_pages->FontEffectsPage();
    if (effects && active == effects) {
        m_document.SetStylePending(true);
        m_pages->ShowFontEffectsStyle(m_document.CurrentEffects());
    }
    if (CFontStylePage* font = m_pages->FontStylePage())
        font->Refresh(active == font);
    CTextEditPageHost* host = m_pages->TextEditPage();
    auto* text = host && active == host ? dynamic_cast<orvia::ui::CTextEditPropPage*>(host->Page()) : nullptr;
    if (text && selectedTemplate)
        text->LoadTemplate(*selectedTemplate, false);
}

void CStyleView::LoadEdgeEditorFromStyle(CPrimitive* target, bool bevelled)
{
    CBevelPropPage* bevel = m_pages->BevelPage();
    C3DEdgeBorderDlg* editor = bevel ? bevel->EdgeEditor() : nullptr;
    if (!editor) {
        m_document.SetStylePending(false);
        return;
    }
    bool on = bevel->EdgeEnableBox()->isChecked();
    if (!target || (on && !target->FindEffectByKind(orvia::edge::kEffectKind))) {
        bevel->ShowEdgeEnabled(false);
        on = false;
    }
    if (m_styleSyncReason < 1 && on) {
        m_document.SetStylePending(false);
        return;
    }
    EFFPAR& effects = m_document.CurrentEffects();
    int32_t layer = C3DEdgeBorderDlg::kTemplateEdge;
    if (!on && m_styleSyncReason != kStyleFontEdgeReason) {
        layer = bevelled ? 1 : 0;
        // A bevelled template's second layer starts as a copy of the first.
        if (bevelled && effects.edgeCount <= 1)
            effects.CopyEdge(0, 1);
    }
    editor->LoadFromEffectPar(effects, layer);
    m_document.SetStylePending(false);
}

void CStyleView::PushStyleToPages(C3DTemplate* selectedTemplate)
{
    if (CFontStylePage* page = m_pages->FontStylePage()) {
        page->SetStyleDocument(&m_document);
        page->Refresh(true);
    }
    m_pages->ShowFontEffectsStyle(m_document.CurrentEffects());
    // The text edit page shows the selected template again when a style
    // change asked (the page's own pointer may outlive its template: only
    // the selection is known to be alive).
    CTextEditPageHost* host = m_pages->TextEditPage();
    auto* text = host && m_styleSyncPending ? dynamic_cast<orvia::ui::CTextEditPropPage*>(host->Page()) : nullptr;
    if (text && selectedTemplate)
        text->LoadTemplate(*selectedTemplate, false);
    m_styleSyncPending = false;
}
