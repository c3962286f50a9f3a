// CWindow2D: the primitives that images, flipbooks and movies in the text flow
// are drawn by, reached through the reference-counted embedded-object map of
// the engine window (key -> CMyBitmapDWord payload naming the primitive).
//
// The window owns its embedded primitives (adoptedObjects); the map only
// names them.
//
// Refreshing elements (UpdateEmbeddedElements and the two walks over it)
// caches characters' glyphs, enables embedded primitives and refreshes the
// characters of templates placed in the window. When an element's primitive is erased, the map entry is
// released and, when other references keep the entry, its payload stops
// naming the deleted primitive, so no later look-up reaches freed memory.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"
#include "scene/ports/PlayItemProperties.h"
#include "text/engine2d/elements/MyBitmapDWord.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/LegacyRowEntry.h"
#include "text/ports/2DTextImage.h"
#include "text/ports/LegacyFontTable.h"
#include "text/ports/TextWindowView.h"

#include <algorithm>
#include <optional>

namespace {

// Applies the parent view's view angle (its GL context) around a deletion
// or a refresh when the calling thread has no context current.
class ViewContextScope
{
public:
    explicit ViewContextScope(orvia::ITextWindowView* view)
    {
        CGL* gl = GL(ContextTypeCurrent);
        if (view && view->HasViewAngle() && (!gl || !gl->GetCurrentContext())) {
            m_view = view;
            m_view->ApplyViewAngle(true);
        }
    }
    ~ViewContextScope()
    {
        if (m_view)
            m_view->ApplyViewAngle(false);
    }
    ViewContextScope(const ViewContextScope&) = delete;
    ViewContextScope& operator=(const ViewContextScope&) = delete;

private:
    orvia::ITextWindowView* m_view = nullptr;
};

// The template object of a template element, or null.
CLegacyRowBased* RowBasedOf(CMyElementObj* element)
{
    if (!element || element->Kind() != orvia::engine2d::kElementRowBased)
        return nullptr;
    return static_cast<CLegacy2DElement*>(element)->RowBased();
}

} // namespace

CPrimitive* CWindow2D::GetEmbeddedPrimitive(const CMyElementObj* element) const
{
    if (!element || !element->IsImage())
        return nullptr;
    const CMyBitmapDWord* payload = m_state->engineWindow.DisplayData().EmbeddedMap().Lookup(element->Key());
    return payload ? payload->Value() : nullptr;
}

// The key of the embedded-object entry that holds the primitive; -1
// when the window embeds it no more (or never did).
int32_t CWindow2D::FindEmbeddedKey(const CPrimitive* primitive) const
{
    int32_t foundKey = -1;
    if (!primitive)
        return foundKey;
    m_state->engineWindow.DisplayData().EmbeddedMap().ForEach([&](uint16_t key, const CMyDataTemp<CMyBitmapDWord>& entry) {
        if (foundKey < 0 && entry.m_pData && entry.m_pData->Value() == primitive)
            foundKey = key;
    });
    return foundKey;
}

// The visible (not deleted) element that shows the embedded primitive;
// null when none does.
CMyElementObj* CWindow2D::FindEmbeddingElement(const CPrimitive* primitive) const
{
    const int32_t key = FindEmbeddedKey(primitive);
    if (key < 0)
        return nullptr;
    for (const auto& element : m_state->engineWindow.DisplayData().ElementList().Elements()) {
        if (element && element->IsImage() && !element->IsDeleted() && element->Key() == key)
            return element.get();
    }
    return nullptr;
}

// Takes a primitive for an embedded object of the kind (1, 9, 10) under a
// new key of the embedded-object map (count 1); 65535 when no key is free.
uint16_t CWindow2D::AddEmbeddedPrimitive(std::unique_ptr<CPrimitive> primitive, int32_t kind)
{
    if (!primitive)
        return CMyMapWordToObj<CMyBitmapDWord>::kNoKey;
    CPrimitive* raw = primitive.get();
    const uint16_t key = m_state->engineWindow.DisplayData().EmbeddedMap().Add(std::make_unique<CMyBitmapDWord>(raw, kind));
    if (key != CMyMapWordToObj<CMyBitmapDWord>::kNoKey)
        m_state->AdoptObject(std::move(primitive));
    return key;
}

bool CWindow2D::EraseEmbeddedPrimitive(CPrimitive* primitive)
{
    CLogger& log = CLogger::Instance();
    auto& map = m_state->engineWindow.DisplayData().EmbeddedMap();
    const QByteArray name = m_state->name.toUtf8();
    if (log.IsEnabled())
        log.Log(1, "Textures", "Erasing embedded primitive %p from \"%s\" (%d embedded, maxkey %d)",
                static_cast<void*>(primitive), name.constData(), map.GetCount(), static_cast<int>(map.NextKey()));

    const int32_t foundKey = FindEmbeddedKey(primitive);
    if (foundKey < 0) {
        if (log.IsEnabled())
            log.Log(7, "Textures", "Could not find embedded primitive");
        return false;
    }
    const uint16_t key = static_cast<uint16_t>(foundKey);
    const int32_t remaining = map.Release(key, true);
    if (log.IsEnabled())
        log.Log(1, "Textures", "Found embedded primitive at key %d (refs %d)", foundKey, remaining);
    // An entry that other references keep must not go on naming the
    // primitive deleted below.
    if (CMyBitmapDWord* payload = map.Lookup(key))
        payload->SetValue(nullptr);

    const QString objectName = primitive->GetObjectName();
    if (m_state->lastMedia == primitive)
        m_state->lastMedia = nullptr;

    auto owned = std::find_if(m_state->adoptedObjects.begin(), m_state->adoptedObjects.end(),
                              [&](const std::unique_ptr<CPrimitive>& p) { return p.get() == primitive; });
    if (owned != m_state->adoptedObjects.end()) {
        std::unique_ptr<CPrimitive> doomed = std::move(*owned);
        m_state->adoptedObjects.erase(owned);
        // Off the user-interface thread the view deletes it there.
        const bool posted = !orvia::UiThread::IsUiThread() && m_state->parentView && m_state->parentView->PostDeletePrimitive(doomed);
        if (!posted && doomed) {
            ViewContextScope context(m_state->parentView);
            doomed.reset();
        }
    } else if (log.IsEnabled()) {
        log.Log(7, "Textures", "Embedded primitive %p is not owned by \"%s\"", static_cast<void*>(primitive),
                name.constData());
    }

    if (orvia::IPropertyManager* properties = GetPropertyManager()) {
        if (!objectName.isEmpty())
            properties->RemoveContainer(objectName, 0);
    }
    return true;
}

void CWindow2D::DrawEmbeddedImage(CAnimationState* state, CMyElementObj* element, CGL* gl)
{
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    if (element && element->IsImage()) {
        CMyDisplayData& data = m_state->engineWindow.DisplayData();
        CPrimitive* primitive = GetEmbeddedPrimitive(element);
        if (primitive) {
            const Rect32 rc = element->GetRect(&data);
            EndGlyphBatch(&g);
            m_state->boundGlyphTexture.store(0);
            if (auto* image = dynamic_cast<C2DTextImage*>(primitive))
                image->DrawInRect(this, state, rc.left, rc.top, rc.right, rc.bottom, rc.right - rc.left,
                                  rc.bottom - rc.top);
        }
    }
    g.Enable(GL_TEXTURE_2D, nullptr);
}

// Refreshes one element: a template's rows, a character's glyph, an
// embedded primitive's enable, then its blur copy; false for null or deleted.
bool CWindow2D::UpdateEmbeddedElements(CMyElementObj* element)
{
    if (!element || element->IsDeleted())
        return false;
    const uint8_t kind = element->Kind();
    if (kind == orvia::engine2d::kElementRowBased) {
        UpdateRowBasedElements(element);
    } else if (kind == orvia::engine2d::kElementCharacter) {
        CacheChar(static_cast<CMyCharObj*>(element));
    } else if (element->IsImage()) {
        // An embedded image that its own node does not animate is left as it is.
        CPrimitive* primitive = GetEmbeddedPrimitive(element);
        const bool stillImage = kind == orvia::engine2d::kElementImage && !element->AnimationMode();
        if (primitive && !stillImage)
            primitive->Enable(0);
    }
    if (CMyElementObj* blur = element->GetBlurElement())
        UpdateEmbeddedElements(blur);
    return true;
}

// Refreshes the characters of a template element (and its background
// image's first-image size in animation mode); false without a template.
bool CWindow2D::UpdateRowBasedElements(CMyElementObj* element)
{
    CLegacyRowBased* rowBased = RowBasedOf(element);
    if (!rowBased)
        return false;

    // An animated template's background image follows the element's size.
    CPrimitive* background = rowBased->BackgroundKind() == 4 ? rowBased->BackgroundImage() : nullptr;
    if (background && element->AnimationMode()) {
        if (auto* image = dynamic_cast<C2DTextImage*>(background); image && image->GetFitMode() == 0) {
            int32_t width = 0;
            int32_t height = 0;
            const int32_t elementWidth = element->Width();
            const int32_t elementBottom = element->GetRect(&m_state->engineWindow.DisplayData()).bottom;
            if (image->GetFirstImageSize(&width, &height) && (width != elementWidth || height != elementBottom)) {
                image->SetFirstImageSize(elementWidth, elementBottom);
                image->ResetViewport();
            }
        }
    }

    for (const auto& row : rowBased->LegacyRowArray()) {
        if (!row)
            continue;
        for (const CLegacyRowEntry& entry : row->UnderlineEntries())
            UpdateEmbeddedElements(entry.GetCharacter());
        for (const CLegacyRowEntry& entry : row->Entries())
            UpdateEmbeddedElements(entry.GetCharacter());
    }
    return true;
}

// Field n > 0: that template's element alone; -1 every element; 0 every
// element but the templates.
bool CWindow2D::UpdateTemplateElements(int32_t field)
{
    ViewContextScope context(m_state->parentView);
    const CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    if (field != -1 && field != 0)
        return UpdateRowBasedElements(list.Get2DElementForTemplate(field));
    // Collected first: a refresh may not change the list, but the walk does
    // not rely on it.
    std::vector<CMyElementObj*> elements;
    for (const auto& element : list.Elements()) {
        if (field == -1 || element->Kind() != orvia::engine2d::kElementRowBased)
            elements.push_back(element.get());
    }
    for (CMyElementObj* element : elements)
        UpdateEmbeddedElements(element);
    return true;
}

// The refresh of every element when the window is enabled (and when a
// clock precaches its characters): glyphs cached, embedded primitives
// enabled, templates' characters refreshed, with texturing on; a legacy
// font table just loaded counts as refreshed afterwards. `hasContext`:
// the caller's GL context is current (else the view's is used).
void CWindow2D::RefreshAllElements(bool hasContext)
{
    // Without a context of the caller's the view's is applied for the whole
    // refresh (the glyphs go into textures of that context).
    std::optional<ViewContextScope> context;
    if (!hasContext)
        context.emplace(m_state->parentView);
    CGL* gl = GL(ContextTypeCurrent);
    if (gl)
        gl->Enable(GL_TEXTURE_2D, nullptr);
    UpdateTemplateElements(-1);
    if (gl) {
        gl->Flush();
        gl->Disable(GL_TEXTURE_2D, nullptr);
    }
    // The fonts of a table loaded from a record are cached now.
    if (m_state->legacyFontTable)
        m_state->legacyFontTable->SetLoaded(false);
}
