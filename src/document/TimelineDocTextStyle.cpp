// The canvas document's current text style: picked up from the selected
// text window, shown in the font bar, and the bitmap fonts installed into
// its effects.

#include "document/TimelineDoc.h"

#include "document/ports/FontTools.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/window/Window2D.h"

void CTimelineDoc::PickUpTextStyle(CSceneGraph* scene)
{
    CNode* node = GetSelectedNode(scene);
    // Text windows give their own font and effects; other objects (3D
    // characters and templates among them) leave the style as it is.
    if (auto* window = node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr) {
        m_textFont = window->GetFontData();
        m_textEffects = window->GetEffectData();
        // Text windows carry no style number of their own.
        m_textStyleNumber = 0;
    }
    ReleasePendingBitmapFont();
}

void CTimelineDoc::UpdateFontTools(bool pickUp)
{
    if (pickUp)
        PickUpTextStyle();
    if (orvia::IFontTools* tools = orvia::Service<orvia::IFontTools>())
        tools->ShowTextStyle(m_textFont, m_textEffects, m_textStyleNumber);
}

void CTimelineDoc::SetBitmapFont(const std::shared_ptr<BitmapFontRecord>& font)
{
    if (font && m_textEffects.BitmapFont() != font) {
        m_textEffects.SetBitmapFontPointer(font);
        font->FontName(orvia::engine2d::FaceNameOf(m_textFont));
        BitmapFontRecord::SetMapping(font);
    }
    ReleasePendingBitmapFont(font.get());
}

void CTimelineDoc::ApplyPendingBitmapFont()
{
    if (m_pendingBitmapFont)
        SetBitmapFont(m_pendingBitmapFont);
}

void CTimelineDoc::ReleasePendingBitmapFont(const BitmapFontRecord* keep)
{
    if (m_pendingBitmapFont.get() != keep)
        m_pendingBitmapFont.reset();
}
