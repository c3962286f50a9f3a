// CWindow2D: fonts, background, stored properties, content operations,
// type-on seeding and the advanced text-effect map.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"


#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/fonts/FontLocator.h"
#include "text/fonts/GlyphFontCache.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/TextWindowHost.h"
#include "text/ports/TextWindowView.h"
#include "text/window/ViewAngleScope.h"

#include <algorithm>
#include <cstring>

namespace e2d = orvia::engine2d;

namespace {


bool HasFaceName(const LOGFONTA& font)
{
    return font.lfFaceName[0] != '\0';
}

using orvia::ViewAngleScope;

void AddUniqueString(QStringList* list, const QString& text)
{
    if (list && !text.isEmpty() && !list->contains(text))
        list->prepend(text);
}

} // namespace

// ---------------------------------------------------------------------------
// Fonts

bool CWindow2D::SetTextProperty(int32_t id, int32_t, const QString* text)
{
    if (id != kFontNameProperty || !text)
        return false;
    e2d::SetFaceName(m_state->fontData, *text);
    m_state->engineWindow.SetFontData(m_state->fontData);
    return true;
}

bool CWindow2D::GetTextProperty(int32_t id, int32_t, QString* text) const
{
    if (id != kFontNameProperty || !text)
        return false;
    *text = e2d::FaceNameOf(m_state->fontData);
    return true;
}

void CWindow2D::SyncCaretFont(LOGFONTA* font, EFFPAR* effects)
{
    if (!font || !effects)
        return;
    CPelmar2dCGDLObject& dl = m_state->engineWindow.DLObject();
    CMyElementObj* current = dl.CurrentElement();
    if (!current || !dl.InTemplate()) {
        if (HasFaceName(m_state->engineWindow.DefaultFont())) {
            *font = m_state->engineWindow.DefaultFont();
            *effects = m_state->engineWindow.DefaultEffects();
        } else if (HasFaceName(*font)) {
            m_state->engineWindow.SetFontEffectData(*font, *effects);
        } else {
            m_state->engineWindow.SetFontEffectData(e2d::DefaultLogFont(), m_state->engineWindow.DefaultEffects());
            *font = m_state->engineWindow.DefaultFont();
            *effects = m_state->engineWindow.DefaultEffects();
        }
        return;
    }
    if (current->Kind() != e2d::kElementRowBased)
        return;
    CLegacyRowBased* rowBased = static_cast<CLegacy2DElement*>(current)->RowBased();
    if (!rowBased)
        return;
    if (!rowBased->HasOwnFont()) {
        if (!HasFaceName(m_state->engineWindow.DefaultFont()) && !HasFaceName(*font))
            m_state->engineWindow.SetFontEffectData(e2d::DefaultLogFont(), m_state->engineWindow.DefaultEffects());
        const LOGFONTA fontCopy = m_state->engineWindow.DefaultFont();
        const EFFPAR effectsCopy = m_state->engineWindow.DefaultEffects();
        rowBased->SetColorFontProperties(fontCopy, effectsCopy);
    }
    *font = rowBased->Font();
    *effects = rowBased->Effects();
    // The colour controls show the template's colours.
    m_state->engineWindow.SetTemplateColorWords(rowBased->ColorWord(0), rowBased->ColorWord(1));
}

// The face names of the fonts the window uses (own, each region's, each
// font entry in use), each once, in that order.
QStringList CWindow2D::CollectFontNames() const
{
    QStringList names;
    auto add = [&names](const LOGFONTA& font) {
        const QString name = e2d::FaceNameOf(font);
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    };
    add(m_state->fontData);
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const CMyElementOL& list = data.ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        if (const CLegacyRowBased* rowBased = list.GetTextRegionPtr(region))
            add(rowBased->Font());
    }
    data.EffectMap().ForEach([&](uint16_t, const auto& entry) {
        if (entry.m_nRefCount > 0 && entry.m_pData)
            add(entry.m_pData->m_font);
    });
    return names;
}

// For each font in order: its file, added at the head of the list unless
// it is there; fonts without a file are logged and skipped. True when any
// file was found.
bool CWindow2D::FindFontFileForBackup(const std::vector<LOGFONTA>& fonts, QStringList* files)
{
    bool found = false;
    for (const LOGFONTA& font : fonts) {
        const QString face = e2d::FaceNameOf(font);
        const std::string faceUtf8 = face.toStdString();
        if (face.trimmed().isEmpty()) {
            CLogger::Instance().Log(7, "Main", "Could not create LOGFONT %s for Backup", faceUtf8.c_str());
            continue;
        }
        const QString key = face.trimmed().toUpper();
        orvia::FontRequest request;
        request.family = face.trimmed().toStdString();
        request.weight = font.lfWeight;
        request.italic = font.lfItalic != 0;
        const std::optional<orvia::FontLocation> location = orvia::ServiceOrDefault<CGlyphFontCache>().LocateFontFile(request);
        if (!location) {
            CLogger::Instance().Log(7, "Main", "Could not find LOGFONT %s (%s) in Font File Map for Backup",
                                    faceUtf8.c_str(), key.toStdString().c_str());
            continue;
        }
        found = true;
        AddUniqueString(files, QString::fromStdString(location->path));
    }
    return found;
}

// The font files used by the window, for a backup of the message.
void CWindow2D::Data::CollectFontFiles(QStringList* files)
{
    std::vector<LOGFONTA> fonts;
    fonts.push_back(fontData);
    const CMyDisplayData& data = engineWindow.DisplayData();
    const CMyElementOL& list = data.ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        if (const CLegacyRowBased* rowBased = list.GetTextRegionPtr(region))
            fonts.push_back(rowBased->Font());
    }
    data.EffectMap().ForEach([&](uint16_t, const auto& entry) {
        if (entry.m_nRefCount > 0 && entry.m_pData)
            fonts.push_back(entry.m_pData->m_font);
    });
    FindFontFileForBackup(fonts, files);
}

void CWindow2D::Data::CollectEffectTextureNames(QStringList* names) const
{
    if (!names)
        return;
    auto addFrom = [names](const EFFPAR& effects) {
        if (effects.FaceTextureInUse() && !effects.faceTextureEmbedded)
            AddUniqueString(names, QString::fromStdString(effects.FaceTextureName()));
        for (int32_t edge = 0; edge < kEdgeSlots; ++edge) {
            if (effects.EdgeTextureInUse(edge) && !effects.edgeTextureEmbedded[edge])
                AddUniqueString(names, QString::fromStdString(effects.EdgeTextureName(edge)));
        }
    };
    engineWindow.DisplayData().EffectMap().ForEach([&](uint16_t, const auto& entry) {
        if (entry.m_pData)
            addFrom(entry.m_pData->m_effects);
    });
}

// Passes each enabled, not embedded texture name of the record through the
// primitive's texture-path update, which may rewrite it.
void CWindow2D::Data::ForEachEffectTexture(EFFPAR& effects)
{
    if (effects.FaceTextureInUse() && !effects.faceTextureEmbedded) {
        std::string name = effects.FaceTextureName();
        if (owner.ResolveTextureFileName(name))
            effects.SetFaceTextureName(name);
    }
    for (int32_t edge = 0; edge < kEdgeSlots; ++edge) {
        if (effects.EdgeTextureInUse(edge) && !effects.edgeTextureEmbedded[edge]) {
            std::string name = effects.EdgeTextureName(edge);
            if (owner.ResolveTextureFileName(name))
                effects.SetEdgeTextureName(edge, name);
        }
    }
}

// After loading a record of version 20 or later: ForEachEffectTexture on
// every effect entry in use, every region's effects, `m_effpar` and the
// engine window's defaults.
void CWindow2D::Data::RefreshEffectData()
{
    CMyDisplayData& data = engineWindow.DisplayData();
    data.EffectMap().ForEach([&](uint16_t, const auto& entry) {
        if (entry.m_nRefCount > 0 && entry.m_pData)
            ForEachEffectTexture(entry.m_pData->m_effects);
    });
    CMyElementOL& list = data.ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        if (CLegacyRowBased* rowBased = list.GetTextRegionPtr(region))
            ForEachEffectTexture(rowBased->Effects());
    }
    ForEachEffectTexture(effectData);
    ForEachEffectTexture(engineWindow.DefaultEffects());
}

// ---------------------------------------------------------------------------
// Background

void CWindow2D::SetBackground(CPrimitive* background, int32_t type)
{
    m_state->engineWindow.SetBackground(background, type);
}

void CWindow2D::SetBackgroundImage(CPrimitive* image)
{
    m_state->engineWindow.SetBKG(image);
}

CPrimitive* CWindow2D::GetActiveTemplateBkg() const
{
    return m_state->engineWindow.GetActiveTemplateBKG();
}

CPrimitive* CWindow2D::GetBackgroundPrimitive() const
{
    const int32_t mode = m_state->engineWindow.BackgroundMode();
    if (mode == 4)
        return m_state->engineWindow.BackgroundImage();
    return mode != 0 ? m_state->engineWindow.BackgroundObject() : nullptr;
}

bool CWindow2D::HasBackground() const
{
    if (m_state->DL().InTemplate())
        return GetActiveTemplateBkg() != nullptr;
    return GetBackgroundPrimitive() != nullptr;
}

// ---------------------------------------------------------------------------
// Content

bool CWindow2D::IsBlank(bool withTemplates)
{
    if (withTemplates && m_state->engineWindow.BackgroundImage())
        return false;
    return !m_state->engineWindow.DisplayData().Displayable(withTemplates);
}

void CWindow2D::SetJustify(int32_t justification)
{
    if (justification > 0)
        m_state->engineWindow.DLObject().RowJustifyOneShot(justification);
}

bool CWindow2D::SwapRows(int32_t direction)
{
    const bool swapped = m_state->engineWindow.DLObject().SwapRows(direction);
    if (swapped && m_state->parentView)
        m_state->parentView->Invalidate();
    return swapped;
}

bool CWindow2D::UpdateLegacy2D(CLegacyRowBased* rowBased, const tagTemplate0& settings, const QString* text)
{
    const bool updated = m_state->engineWindow.UpdateLegacy2D(rowBased, settings, text);
    if (m_state->parentView)
        m_state->parentView->Invalidate();
    return updated;
}

CLegacyRowBased* CWindow2D::Data::GetLegacyRows(const QString& name) const
{
    return engineWindow.DisplayData().GetLegacyPtr(name);
}

CLegacyRowBased* CWindow2D::GetLegacyRowsByNumber(int32_t number) const
{
    return m_state->engineWindow.DisplayData().GetLegacyPtrByNumber(number);
}

CLegacy2DElement* CWindow2D::GetTemplateElement(int32_t region) const
{
    return m_state->engineWindow.DisplayData().ElementList().Get2DElementForTemplate(region);
}

int32_t CWindow2D::FindTemplateIndex(const CMyElementObj* element) const
{
    const CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; element && region < list.GetNumberOfTextRegions(); ++region) {
        if (list.Get2DElementForTemplate(region) == element)
            return region;
    }
    return -1;
}

bool CWindow2D::Data::RegionHasContent(int32_t region) const
{
    if (region == 0) {
        const int32_t mode = engineWindow.BackgroundMode();
        return ((mode == 2 || mode == 3) && engineWindow.BackgroundObject())
               || (mode == 4 && engineWindow.BackgroundImage());
    }
    if (region < 0)
        return false;
    const CLegacyRowBased* rowBased = engineWindow.DisplayData().ElementList().GetTextRegionPtr(region);
    return rowBased && (rowBased->BackgroundObject() || rowBased->BackgroundImage());
}

// The window's text changed: its change count moves on, characters
// marked deleted go, the templates' selections are cleared.
void CWindow2D::MarkContentChanged()
{
    const uint16_t count = static_cast<uint16_t>(m_state->changeCount.fetch_add(1) + 1);
    m_state->engineWindow.SetChangeCount(count);
    m_state->PurgeElements();
    // The templates' selections go; their text stays (an update that
    // replaces a template's text empties its rows itself).
    CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        if (CLegacyRowBased* rowBased = list.GetTextRegionPtr(region))
            rowBased->ClearSelection(true);
    }
}

// The window's look changed (its background), its text did not: the
// views and outputs draw it again.
void CWindow2D::MarkAppearanceChanged()
{
    const uint16_t count = static_cast<uint16_t>(m_state->changeCount.fetch_add(1) + 1);
    m_state->engineWindow.SetChangeCount(count);
}

void CWindow2D::Data::PurgeElements()
{
    // Only characters marked deleted go: they are kept for undo until the
    // content is marked changed. Live text stays.
    CPelmar2dCGDLObject& dl = engineWindow.DLObject();
    CMyElementOL& list = engineWindow.DisplayData().ElementList();
    std::vector<CMyElementObj*> purge;
    for (const auto& element : list.Elements()) {
        if (element->Kind() == e2d::kElementCharacter && element->IsDeleted())
            purge.push_back(element.get());
    }
    for (CMyElementObj* element : purge)
        dl.DeleteElement(element, true, true);
    dl.BuildRowIndexes();
}

// The template of the region (every template) loses its selection and
// its rows' entries: the start of an update that replaces its text.
void CWindow2D::Data::ClearRegionSelection(int32_t region)
{
    CLegacyRowBased* rowBased = engineWindow.DisplayData().ElementList().GetTextRegionPtr(region);
    if (!rowBased)
        return;
    rowBased->ClearSelection(true);
    for (const auto& row : rowBased->LegacyRowArray()) {
        if (!row)
            continue;
        row->RaiseChangeCount();
        row->EraseRow();
    }
}

void CWindow2D::Data::ClearRegionSelections()
{
    const int32_t count = engineWindow.DisplayData().ElementList().GetNumberOfTextRegions();
    for (int32_t region = 1; region < count; ++region)
        ClearRegionSelection(region);
}

void CWindow2D::Data::DeleteEmbeddedElements(bool alsoObjects)
{
    ViewAngleScope view(parentView);
    if (alsoObjects)
        engineWindow.DeleteEmbedded(true);
    CMyElementOL& list = engineWindow.DisplayData().ElementList();
    std::vector<CMyElementObj*> embedded;
    for (const auto& element : list.Elements()) {
        if (!element->IsDeleted() && element->IsImage())
            embedded.push_back(element.get());
    }
    for (CMyElementObj* element : embedded)
        engineWindow.DLObject().DeleteElement(element, false, alsoObjects);
    lastMedia = nullptr;
}

void CWindow2D::DeferRowUpdates()
{
    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    CMyElementOL& list = data.ElementList();
    bool first = true;
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        if (!rowBased)
            continue;
        rowBased->SetTlsData(rowBased->NewTlsData());
        if (first) {
            data.DeferredDelete();
            first = false;
        }
    }
}

void CWindow2D::Data::FlushRowUpdates()
{
    CMyElementOL& list = engineWindow.DisplayData().ElementList();
    for (int32_t region = 1; region < list.GetNumberOfTextRegions(); ++region) {
        CLegacyRowBased* rowBased = list.GetTextRegionPtr(region);
        if (rowBased && rowBased->GetTlsData())
            rowBased->SetTLSUpdate(rowBased->GetTlsData());
    }
}

// Gives the engine the pixel aspect of the primitive's output (1.0 is kept as 0.9).
void CWindow2D::SetLegacyPixelAspect()
{
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    const double aspect = host ? host->PixelAspect(this) : 1.0;
    CMyDisplayData::SetPixelAspect(aspect);
}

bool CWindow2D::ReleaseTextBlocks(CGL*)
{
    if (!m_state->textBlocks)
        return true;
    if (!m_state->parentView)
        return false;
    // The text blocks hold display lists: emptying them belongs to the text
    // block map, which deletes its lists through the GL at hand.
    ViewAngleScope view(m_state->parentView);
    m_state->textBlocks.reset();
    return true;
}

// ---------------------------------------------------------------------------
// Stored properties

int32_t CWindow2D::Data::GetPauseData()
{
    orvia::Variant value;
    if (!owner.GetInternalProperty(QString::fromLatin1(kPauseDataProperty), &value, 0))
        return 0;
    return static_cast<int32_t>(value.Int64());
}

bool CWindow2D::Data::SetPauseData(int32_t data)
{
    return owner.SetInternalProperty(QString::fromLatin1(kPauseDataProperty), orvia::Variant::FromI4(data), 0);
}

bool CWindow2D::Data::SetAnimationRate(double rate)
{
    return owner.SetInternalProperty(AnimationRatePropertyName(), orvia::Variant::FromR8(rate), 0);
}

// ---------------------------------------------------------------------------
// Type-on and pauses

// Seeds the type-on order: a new seed from the time outside the pbuffer
// context, the stored one inside; returns the seed used (-1: none).
int32_t CWindow2D::SeedTypeOnRandom(bool inPbufferContext, uint32_t now)
{
    if (m_state->kind != kTypeOn)
        return -1;
    if (!inPbufferContext)
        m_state->randomSeed = static_cast<int32_t>(now & 0x7FFFFFFFu);
    if (m_state->randomSeed == -1)
        return -1;
    m_state->typeOnRandomState = static_cast<uint32_t>(m_state->randomSeed);
    return m_state->randomSeed;
}

int32_t CWindow2D::NextTypeOnRandom()
{
    m_state->typeOnRandomState = m_state->typeOnRandomState * 214013u + 2531011u;
    return static_cast<int32_t>((m_state->typeOnRandomState >> 16) & 0x7FFFu);
}

bool CWindow2D::Data::IsAtPause(int32_t* mode, int32_t* type, int32_t* timeout)
{
    CNode* node = owner.GetOwnerNode();
    CAnimationState* state = node ? node->GetAnimationState(0, 0) : nullptr;
    if (!state)
        return false;
    const int32_t pauseMode = static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseEnabled, false));
    if (mode)
        *mode = pauseMode;
    if (type)
        *type = static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseType, false));
    if (timeout)
        *timeout = static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseTimeout, false));
    return pauseMode != 0;
}

bool CWindow2D::Data::CrossedPauseType5()
{
    CNode* node = owner.GetOwnerNode();
    if (!node || owner.GetCurrentField() == 1)
        return false;
    const int32_t frame = owner.GetCurrentFrame();
    const int32_t last = lastPlayCounter.exchange(frame);
    if (frame <= last)
        return false;
    CAnimationState* state = node->GetAnimationState(frame, 0);
    return state && static_cast<int32_t>(state->GetAttribute(orvia::attr::PauseType, false)) == 5;
}

// ---------------------------------------------------------------------------
// Advanced text-effect map

size_t CWindow2D::GetTextFXCount() const
{
    std::lock_guard<std::mutex> guard(m_state->textFXLock);
    return m_state->textFX.size();
}

bool CWindow2D::GetTextFX(int32_t key, TextFXBlock* first, TextFXBlock* second) const
{
    std::lock_guard<std::mutex> guard(m_state->textFXLock);
    const auto it = m_state->textFX.find(key);
    if (it == m_state->textFX.end())
        return false;
    if (first)
        *first = it->second.first ? *it->second.first : TextFXBlock{};
    if (second)
        *second = it->second.second ? *it->second.second : TextFXBlock{};
    return true;
}

void CWindow2D::SetTextFX(int32_t key, const TextFXBlock* first, const TextFXBlock* second)
{
    Data::TextFXEntry entry;
    if (first)
        entry.first = std::make_unique<TextFXBlock>(*first);
    if (second)
        entry.second = std::make_unique<TextFXBlock>(*second);
    std::lock_guard<std::mutex> guard(m_state->textFXLock);
    m_state->textFX[key] = std::move(entry);
}

std::vector<int32_t> CWindow2D::GetTextFXKeys() const
{
    std::lock_guard<std::mutex> guard(m_state->textFXLock);
    std::vector<int32_t> keys;
    keys.reserve(m_state->textFX.size());
    for (const auto& [key, entry] : m_state->textFX)
        keys.push_back(key);
    return keys;
}

// Removes every entry.
void CWindow2D::ClearTextFX()
{
    std::lock_guard<std::mutex> guard(m_state->textFXLock);
    m_state->textFX.clear();
}

// Removes the entries whose row or template no longer exists (-1 stays).
void CWindow2D::PruneTextFX()
{
    const CMyDisplayData& data = m_state->engineWindow.DisplayData();
    std::lock_guard<std::mutex> guard(m_state->textFXLock);
    for (auto it = m_state->textFX.begin(); it != m_state->textFX.end();) {
        const int32_t key = it->first;
        const uint32_t bits = static_cast<uint32_t>(key);
        bool keep = true;
        if (key != -1) {
            if ((bits & 0xFFFF0000u) == kTemplateKeyMark)
                keep = data.GetLegacyPtrByNumber(static_cast<int32_t>(bits & 0xFFFFu)) != nullptr;
            else
                keep = data.GetRow(static_cast<uint16_t>(bits & 0xFFFFu)) != nullptr;
        }
        it = keep ? std::next(it) : m_state->textFX.erase(it);
    }
}

// The file names of the graphics embedded in the text (its image
// elements), each once, in text order.
QStringList CWindow2D::CollectEmbeddedGraphicNames() const
{
    QStringList names;
    for (const auto& element : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (!element || element->IsDeleted() || element->Kind() != e2d::kElementImage)
            continue;
        if (const auto* image = dynamic_cast<const C2DTextImage*>(GetEmbeddedPrimitive(element.get())))
            image->CollectTextureNames(&names);
    }
    return names;
}

void CWindow2D::CollectTextureNames(QStringList* names)
{
    // The pictures in the text (images, flipbooks, movies), then the
    // window's background picture, then its effects'.
    for (const auto& element : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (!element || element->IsDeleted())
            continue;
        CPrimitive* holder = nullptr;
        if (element->IsImage()) {
            holder = GetEmbeddedPrimitive(element.get());
        } else if (element->Kind() == e2d::kElementRowBased) {
            // A template's own background picture.
            const auto* field = static_cast<const CLegacy2DElement*>(element.get());
            holder = field->RowBased() ? field->RowBased()->GetActiveTemplateBKG() : nullptr;
        }
        if (auto* image = dynamic_cast<C2DTextImage*>(holder))
            image->CollectTextureNames(names);
    }
    if (auto* background = dynamic_cast<C2DTextImage*>(GetBackgroundPrimitive()))
        background->CollectTextureNames(names);
    m_state->CollectEffectTextureNames(names);
}
