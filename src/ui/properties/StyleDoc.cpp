#include "ui/properties/StyleDoc.h"

#include "ui/properties/StyleView.h"

#include "document/TimelineDoc.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "text/engine2d/DefaultTextStyle.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The scene-entry change with its argument 1 (the lights page takes its
// light from the selection), then the style change.
constexpr uint32_t kStyleDocAttachHint = 0x10012;
constexpr uint32_t kStyleDocStyleHint = 9;

} // namespace

CStyleDoc::CStyleDoc()
{
    orvia::engine2d::InitDefaultTextStyle(&m_font, &m_effects, 0);
    static_cast<EffparRecord&>(m_drawnEffects) = EffparRecord{};
    m_drawnFont.lfHeight = 0;
}

CStyleDoc::~CStyleDoc() = default;

void CStyleDoc::SetCanvasDoc(CTimelineDoc* doc)
{
    auto* link = m_view ? static_cast<orvia::IStyleView*>(m_view) : nullptr;
    if (doc && doc == m_canvasDoc && link && doc->GetStyleView() == link)
        return;
    m_canvasDoc = doc;
    if (!doc || !m_view)
        return;
    doc->SetStyleView(link);
    m_font = doc->GetCurrentTextFont();
    m_effects = doc->GetCurrentTextEffects();
    NotifyView(kStyleDocAttachHint);
    NotifyView(kStyleDocStyleHint);
    m_view->RepaintNow();
}

void CStyleDoc::OnCloseDocument()
{
    if (m_canvasDoc && m_view && m_canvasDoc->GetStyleView() == static_cast<orvia::IStyleView*>(m_view))
        m_canvasDoc->SetStyleView(nullptr);
    m_canvasDoc = nullptr;
}

bool CStyleDoc::IsStyleChanged() const
{
    return FontStylesDifferent(m_font, m_effects, m_drawnFont, m_drawnEffects);
}

void CStyleDoc::MarkStyleDrawn()
{
    m_drawnFont = m_font;
    m_drawnEffects = m_effects;
}

void CStyleDoc::ApplyFontStyleRecord(const LOGFONTA& font, const EFFPAR& effects)
{
    m_font = font;
    m_effects = effects;
    m_pendingStyle = 1;
}

bool CStyleDoc::OnFileSave()
{
    return m_canvasDoc && m_canvasDoc->OnFileSave();
}

void CStyleDoc::NotifyView(uint32_t hint)
{
    ++m_notifications;
    m_view->OnUpdate(nullptr, hint, nullptr);
}

void CStyleDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CStyleDoc::Store(CArchive& ar) const
{
    ar << kStoredVersion;
    ar.Write(&m_font, sizeof(LOGFONTA));
    std::vector<uint8_t> bytes(EFFPAR::kRecordSize);
    m_effects.WriteRecord(bytes.data());
    ar.Write(bytes.data(), bytes.size());
    if (BitmapFontRecord* font = m_effects.GetBitmapFontPointer())
        font->Serialize(ar);
}

// Everything is read into scratch records first, so that a refused archive
// leaves the document's style whole.
void CStyleDoc::Load(CArchive& ar)
{
    const uint32_t version = orvia::archive::ReadDword(ar);
    if (version > kStoredVersion)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    LOGFONTA font;
    orvia::archive::ReadExactly(ar, &font, sizeof(LOGFONTA));
    std::vector<uint8_t> bytes(EFFPAR::kRecordSize, 0);
    if (version < kStoredVersion)
        orvia::archive::ReadExactly(ar, bytes.data() + kOldEffectsOffset, kOldEffectsBytes);
    else
        orvia::archive::ReadExactly(ar, bytes.data(), bytes.size());
    EFFPAR effects;
    effects.ReadRecord(bytes.data());
    std::shared_ptr<BitmapFontRecord> bitmapFont;
    if (version == kStoredVersion && effects.hasBitmapFont) {
        BitmapFontRecord read;
        read.Serialize(ar);
        bitmapFont = BitmapFontRecord::GetBitmapFont(orvia::engine2d::FaceNameOf(font), true);
        if (bitmapFont)
            *bitmapFont = read;
    }
    effects.SetBitmapFontPointer(bitmapFont);
    if (version == kStoredVersion && !bitmapFont) {
        effects.hasBitmapFont = 0;
        effects.bitmapFontId = 0;
    }
    m_font = font;
    m_effects = effects;
}
