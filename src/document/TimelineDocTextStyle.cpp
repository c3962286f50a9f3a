// The canvas document's current text style: picked up from the selected
// text window, 3D character or 3D template, shown in the font bar, and the bitmap fonts installed into
// its effects; and the style editor's current style, whose window hears of
// scenes with events to show.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/ports/CurrentStyle.h"
#include "document/ports/FontTools.h"
#include "document/ports/StyleEditor.h"
#include "document/ports/StyleViewLink.h"
#include "document/ports/TextStyleSource.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

// The current text style that the font bar shows: picked up from the
// selected text window; other objects leave it as it was. The pending
// bitmap font is released.
void CTimelineDoc::PickUpTextStyle(CSceneGraph* scene)
{
    CNode* node = GetSelectedNode(scene);
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    // Text windows give their own font and effects; 3D characters and
    // templates theirs through the 3D text objects; other objects leave the
    // style as it is.
    if (auto* window = dynamic_cast<CWindow2D*>(primitive)) {
        // The text engine's current font and effects: the font bar's and
        // the colour controls' edits go there (the window's own records
        // follow only its character-format calls).
        m_state->m_textFont = window->LegacyWindow().DefaultFont();
        m_state->m_textEffects = window->LegacyWindow().DefaultEffects();
        // Text windows carry no style number of their own.
        m_state->m_textStyleNumber = 0;
    } else if (primitive) {
        PickUpThreeDTextStyle(*primitive);
    }
    ReleasePendingBitmapFont();
}

// The style of a selected 3D character or template (the ITextStyleSource
// service); other primitives, or none to read it, change nothing.
void CTimelineDoc::PickUpThreeDTextStyle(CPrimitive& primitive)
{
    const int32_t type = primitive.GetTypeId();
    if (type != orvia::ptype::Character3D && type != orvia::ptype::Template3D)
        return;
    orvia::ITextStyleSource* source = orvia::Service<orvia::ITextStyleSource>();
    LOGFONTA font = m_state->m_textFont;
    EFFPAR effects = m_state->m_textEffects;
    if (!source || !source->ReadTextStyle(primitive, font, effects))
        return;
    // The face and its settings come from the object; the height stays the
    // document's and the width is the face's own.
    font.lfHeight = m_state->m_textFont.lfHeight;
    font.lfWidth = 0;
    m_state->m_textFont = font;
    m_state->m_textEffects = effects;
    m_state->m_textStyleNumber = 0;
}

// Optionally picks the style up from the current scene first, then
// shows it in the font bar (the IFontTools service).
void CTimelineDoc::UpdateFontTools(bool pickUp)
{
    if (pickUp)
        PickUpTextStyle();
    if (orvia::IFontTools* tools = orvia::Service<orvia::IFontTools>())
        tools->ShowTextStyle(m_state->m_textFont, m_state->m_textEffects, m_state->m_textStyleNumber);
}

// Installs a bitmap font into the current effects when it is another
// one: the font is named after the current face and mapped by that
// name; the pending bitmap font is released.
void CTimelineDoc::SetBitmapFont(const std::shared_ptr<BitmapFontRecord>& font)
{
    if (font && m_state->m_textEffects.BitmapFont() != font) {
        m_state->m_textEffects.SetBitmapFontPointer(font);
        font->FontName(orvia::engine2d::FaceNameOf(m_state->m_textFont));
        BitmapFontRecord::SetMapping(font);
    }
    ReleasePendingBitmapFont(font.get());
}

void CTimelineDoc::ApplyPendingBitmapFont()
{
    if (m_state->m_pendingBitmapFont)
        SetBitmapFont(m_state->m_pendingBitmapFont);
}

// Releases the pending bitmap font unless it is `keep`.
void CTimelineDoc::ReleasePendingBitmapFont(const BitmapFontRecord* keep)
{
    if (m_state->m_pendingBitmapFont.get() != keep)
        m_state->m_pendingBitmapFont.reset();
}

// The style record of the style editor: the attached style view's when
// it edits one, else the main frame's style editor's (the IStyleEditor
// service); null when there is none.
orvia::ICurrentStyle* CTimelineDoc::GetCurrentStyle() const
{
    if (m_state->m_styleView) {
        if (orvia::ICurrentStyle* style = m_state->m_styleView->GetCurrentStyle())
            return style;
    }
    orvia::IStyleEditor* editor = orvia::Service<orvia::IStyleEditor>();
    return editor ? editor->GetCurrentStyle() : nullptr;
}

// orvia::IStyleWindowPoster: the current style's window gets the message
// with the scene and the output's number; false without a current style.
bool CTimelineDoc::PostToCurrentStyle(uint32_t message, CSceneGraph& scene, int32_t outputNumber)
{
    orvia::ICurrentStyle* style = GetCurrentStyle();
    if (!style)
        return false;
    style->PostToWindow(message, scene, outputNumber);
    return true;
}
