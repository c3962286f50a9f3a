// CWindow2D: template field updates and the record of the texts given to
// each field.
//
// A field update from another thread is a handshake: the caller fills new
// display data of the field and hands it over (CLegacyRowBased::SetTLSUpdate),
// then waits briefly for the drawing thread, whose next enable takes the data
// (UpdateDynamicTemplates) and signals `templateUpdateEvent`. When the wait
// times out the text still reaches the screen with the following enable.
//
// A value set on a running dynamic crawl or roll comes from a data source or
// automation: it goes to the text manager as plain text (escaped), so that it
// cannot carry rich-text control words.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/log/Logger.h"
#include "platform/threads/ThreadEvent.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveLockGuard.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/TextWindowView.h"

#include <mutex>

namespace {

// How long a caller waits for the drawing thread to take a field's new data
// (SetValueText; SetTemplateText, called from data and plug-in paths, waits less).
constexpr uint32_t kTemplateUpdateWaitMs = 500;
constexpr uint32_t kTemplateTextWaitMs = 50;

void FlushCurrentGL()
{
    if (CGL* gl = GL(ContextTypeCurrent))
        gl->Flush();
}

} // namespace

bool CWindow2D::SetValueText(const QString& text, int32_t region)
{
    CLegacy2DElement* element = region > 0 ? GetTemplateElement(region) : nullptr;
    CLegacyRowBased* rb = element ? element->RowBased() : nullptr;
    if (!rb)
        return false;
    orvia::ISceneOutput* frameBuffer = GetFrameBuffer();
    CSceneGraph* scene = GetSceneGraph();

    // A running dynamic window takes the value through its text manager.
    const bool dynamicKind = m_state->kind == kText || m_state->kind == kCrawl || m_state->kind == kRoll;
    if (m_state->textMgr && IsDynamic() && dynamicKind && frameBuffer && frameBuffer->IsFieldPlay()) {
        const int32_t index = FindTemplateIndex(element);
        if (index < 1)
            return true;
        UpdatePlainText(index, m_state->kind == kText ? kUpdateReplace : kUpdateAppend, text);
        return true;
    }

    // While the scene plays the drawing thread takes the field's new data.
    const bool wait = scene && scene->IsRunning();
    std::shared_ptr<CDioTlsData> data = rb->NewTlsData(rb->GetTlsData());
    if (!rb->SetTlsData(data)) {
        if (wait) {
            CLogger::Instance().Log(15, "Main", "Cannot update template %d in text window %s", rb->Number(),
                                    m_state->name.toUtf8().constData());
            return false;
        }
        data.reset();
    }
    const bool autoFollow = (rb->FollowFlags() & 1) != 0;
    if (autoFollow)
        m_state->engineWindow.SetUpAutoFollow(rb);
    {
        // The drawing thread walks these rows in its enable under the same
        // lock: they are never cleared or refilled beneath it.
        const CPrimitiveLockGuard rows(*this);
        rb->ClearAll();
        rb->SetText(text);
    }
    if (autoFollow) {
        // The fields that follow this one move: every element is refreshed first.
        UpdateTemplateElements(-1);
        FlushCurrentGL();
        m_state->engineWindow.CheckAutoFollow(rb);
        if (m_state->parentView)
            m_state->parentView->RefreshTextFXNodes(*this, rb);
    } else {
        rb->SetChanged(true);
        if (scene)
            scene->QueueName(QString::fromStdString(rb->PropertyGUID()));
    }
    {
        const CPrimitiveLockGuard rows(*this);
        UpdateRowBasedElements(element);
    }
    // The new text's characters are keyed by the window's effects; a
    // playing scene's drawing thread rebuilds from the field's data instead.
    if (!autoFollow && !wait)
        m_state->RefreshTextFXAfterUpdate();
    if (data) {
        m_state->templateUpdateEvent->Reset();
        rb->SetTLSUpdate(data, 0);
        if (wait)
            m_state->templateUpdateEvent->Wait(kTemplateUpdateWaitMs);
    }
    RecordTemplateTextOf(rb, -1);
    return true;
}

// Sets a field's text for callers that hold the text already (data and
// plug-in paths): a running dynamic window feeds its text manager, else
// the field takes the text through new display-thread data; `region`
// below 1 is looked up. False for a null field, or when the field cannot
// take new data while the scene plays.
bool CWindow2D::SetTemplateText(CLegacyRowBased* rb, const QString& text, int32_t region)
{
    if (!rb)
        return false;
    CLegacy2DElement* element = rb->Element();
    CSceneGraph* scene = GetSceneGraph();
    const bool playing = scene ? scene->IsRunning() : m_state->objectTexture.load();
    const bool feedsTextManager = playing && IsDynamic();

    // A running dynamic window draws from its text manager: the field is
    // changed in place and no display-thread data is made.
    std::shared_ptr<CDioTlsData> data;
    if (!feedsTextManager) {
        data = rb->NewTlsData(rb->GetTlsData());
        if (!rb->SetTlsData(data)) {
            if (playing) {
                CLogger::Instance().Log(15, "Main", "Cannot update template %d in text window %s", rb->Number(),
                                        m_state->name.toUtf8().constData());
                return false;
            }
            data.reset();
        }
    }
    {
        // The drawing thread walks these rows in its enable under the same
        // lock: they are never cleared or refilled beneath it.
        const CPrimitiveLockGuard rows(*this);
        rb->ClearAll();
        rb->SetText(text);
    }
    m_state->engineWindow.CheckAutoFollow(rb);
    {
        const CPrimitiveLockGuard rows(*this);
        UpdateRowBasedElements(element);
    }
    if (data) {
        m_state->templateUpdateEvent->Reset();
        rb->SetTLSUpdate(data, 0);
    }

    if (feedsTextManager) {
        // A field that is not one of the window's regions feeds nothing: the
        // whole window (-1) or its free text (0) must not be replaced by it.
        if (region < 1)
            region = FindTemplateIndex(element);
        if (region >= 1)
            UpdatePlainText(region, kUpdateReplace, text);
    } else if (!IsVisible()) {
        // A shown window records the text when its drawing thread takes it.
        RecordTemplateTextOf(rb, -1);
    }
    rb->SetChanged(true);
    if (scene)
        scene->QueueName(QString::fromStdString(rb->PropertyGUID()));
    if (playing && data)
        m_state->templateUpdateEvent->Wait(kTemplateTextWaitMs);
    return true;
}

bool CWindow2D::SetTemplateText(CLegacyRowBased* rb, const char16_t* text, int32_t region)
{
    return SetTemplateText(rb, text ? QString::fromUtf16(text) : QString(), region);
}

// Places a template at the caret; with advanced text effects its element
// gets its node at once. Returns the new element (null when none was placed).
CMyElementObj* CWindow2D::InsertTemplate(const tagTemplate0* settings)
{
    CLegacy2DElement* element = m_state->engineWindow.DLObject().AddLegacy2D(settings, nullptr, nullptr);
    if (element && m_state->advancedTextFX.load())
        GetCharNode(element, nullptr, false);
    if (m_state->parentView)
        m_state->parentView->Invalidate();
    return element;
}

// The display-thread half of template updates (every enable): each field
// takes its pending data; true when one did (a waiting SetValueText is
// released then).
bool CWindow2D::UpdateDynamicTemplates()
{
    const CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    const int32_t count = list.GetNumberOfTextRegions();
    bool changed = false;
    for (int32_t region = 1; region < count; ++region) {
        CLegacyRowBased* rb = list.GetTextRegionPtr(region);
        if (rb && rb->UpdateIfNeeded()) {
            changed = true;
            RecordTemplateTextOf(rb, -1);
        }
    }
    if (changed)
        m_state->templateUpdateEvent->Set();
    return changed;
}

// The latest and the previous text given to template index `index` (region index + 1).
void CWindow2D::RecordTemplateText(int32_t index, const QString& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_state->templateTextLock);
    // An on-air update is recorded by the drawing thread that takes it and
    // by the caller after its wait: the same text again keeps the previous one.
    const auto latest = m_state->templateText.find(index);
    if (latest != m_state->templateText.end() && latest->second == text)
        return;
    m_state->templatePrevText[index] = GetTemplateText(index);
    m_state->templateText[index] = text;
}

// Records the field's current text under its index (-1: looked up); false
// when the field is not one of the window's.
bool CWindow2D::RecordTemplateTextOf(CLegacyRowBased* rowBased, int32_t index)
{
    if (!rowBased)
        return false;
    if (index == -1)
        index = m_state->engineWindow.DisplayData().TemplateIndex(rowBased);
    if (index < 0)
        return false;
    RecordTemplateText(index, rowBased->GetUnicodeText(true, 13));
    return true;
}

void CWindow2D::RecordAllTemplateTexts()
{
    const CMyElementOL& list = m_state->engineWindow.DisplayData().ElementList();
    const int32_t count = list.GetNumberOfTextRegions();
    for (int32_t region = 1; region < count; ++region)
        RecordTemplateTextOf(list.GetTextRegionPtr(region), region - 1);
}

QString CWindow2D::GetTemplateText(int32_t index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_state->templateTextLock);
    const auto it = m_state->templateText.find(index);
    return it != m_state->templateText.end() ? it->second : QString();
}

QString CWindow2D::GetPreviousTemplateText(int32_t index) const
{
    std::lock_guard<std::recursive_mutex> guard(m_state->templateTextLock);
    const auto it = m_state->templatePrevText.find(index);
    return it != m_state->templatePrevText.end() ? it->second : QString();
}

// The latest recorded text of the field (index -1: looked up), trimmed.
void CWindow2D::GetTemplateTextOf(QString* out, const CLegacyRowBased* rowBased, int32_t index) const
{
    if (!out)
        return;
    if (index == -1)
        index = rowBased ? m_state->engineWindow.DisplayData().TemplateIndex(rowBased) : -1;
    *out = index >= 0 ? GetTemplateText(index).trimmed() : QString();
}

QString CWindow2D::GetValueTextW(CLegacyRowBased* rowBased) const
{
    return rowBased ? rowBased->GetUnicodeText(true, 13) : QString();
}
