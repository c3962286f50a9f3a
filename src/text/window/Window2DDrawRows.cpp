// CWindow2D: drawing the rows of a template placed in the window, and the
// element list of a window whose text uses legacy bitmap fonts, line by line.
//
// Some characters are held back and drawn after the others of their row
// (embedded objects when the output draws front first, upside-down rotated
// characters). A frame buffer that draws one frame twice takes the rows in
// its record pass (rowReplay) and draws the same rows in its replay
// pass, even when the template changed in between.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/ports/SceneOutput.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyRotationRecord.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRow.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/ports/2DTextImage.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using Rect32 = orvia::engine2d::Rect32;

bool Intersects(const Rect32& a, const Rect32& b)
{
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool HasRowBackground(const CLegacyRowBased& rb)
{
    const int32_t kind = rb.BackgroundKind();
    return kind == 2 || kind == 3 || kind == 4;
}

// The entry of a row, checked against its array's count.
const CLegacyRowEntry& EntryAt(const std::vector<CLegacyRowEntry>& entries, size_t index)
{
    if (index >= entries.size())
        throw std::invalid_argument("row entry index out of range");
    return entries[index];
}

} // namespace

// Face culling on (front faces counter-clockwise, back faces culled) or
// off, ending the glyph batch first.
void CWindow2D::Data::SetCullFace(bool on, CGL& gl)
{
    owner.EndGlyphBatch(&gl);
    if (on) {
        gl.FrontFace(GL_CCW);
        gl.Enable(GL_CULL_FACE, nullptr);
        gl.CullFace(GL_BACK);
    } else {
        gl.Disable(GL_CULL_FACE, nullptr);
    }
}

// The background of a template element drawn between its glyphs.
void CWindow2D::Data::DrawRowsBackground(CLegacy2DElement* element, CGL& gl)
{
    owner.EndGlyphBatch(&gl);
    boundGlyphTexture.store(0);
    owner.DrawRowBasedBackground(element);
}

bool CWindow2D::DrawRows(CLegacy2DElement* element, const CDioTlsData*, CGL* gl)
{
    if (!element || !element->RowBased())
        return false;
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const bool frontFirst = IsFrontFirst();
    orvia::ISceneOutput* output = GetFrameBuffer();
    const bool replayMode = output && GL(ContextTypeCurrent) == GL(ContextTypePBuf) && output->IsInPlayRun();
    const int32_t pass = replayMode ? output->GetFramePass() : 0;

    CLegacyRowBased& rb = *element->RowBased();
    const bool background = HasRowBackground(rb);
    bool cullOn = m_state->cullEnabled;
    if (background) {
        if (!frontFirst) {
            if (cullOn) {
                m_state->SetCullFace(false, g);
                cullOn = false;
            }
            m_state->DrawRowsBackground(element, g);
        }
        if (!cullOn) {
            m_state->SetCullFace(true, g);
            cullOn = true;
        }
    }

    if (pass == 1) {
        m_state->rowReplayNext = m_state->rowReplay.end();
    } else if (pass == 2 && (m_state->rowReplayNext == m_state->rowReplay.end() || m_state->rowReplay.empty())) {
        m_state->rowReplayNext = m_state->rowReplay.begin();
    }

    // Reused from frame to frame (drawing a row allocates nothing).
    std::vector<CMyCharObj*>& deferred = m_state->drawScratch.rowCharacters;
    deferred.clear();
    auto drawNow = [&](CMyCharObj* c) { DrawCachedGlyphQuad(c, &data, &g); };
    auto upsideDown = [&](const CMyCharObj* c) {
        const CMyRotationRecord* record = data.RotationMap().Lookup(c->Key());
        return record && record->IsUpsideDown(frontFirst);
    };

    for (int32_t i = 0; i < rb.RowCount(); ++i) {
        CLegacyRow* row = nullptr;
        if (pass == 1) {
            row = rb.GetRow(i, false);
            m_state->rowReplay.push_back(row);
        } else if (pass == 2) {
            if (m_state->rowReplayNext != m_state->rowReplay.end())
                row = *m_state->rowReplayNext++;
        } else {
            row = rb.GetRow(i, true);
        }
        if (!row)
            continue;
        const double s = row->GetScalingValue();
        const bool scaled = s != 1.0;
        if (scaled) {
            EndGlyphBatch(&g);
            g.PushMatrix();
            g.Scalef(static_cast<float>(s), 1.0f, 1.0f);
        }
        const auto& underlines = row->UnderlineEntries();
        if (!underlines.empty())
            row->SetUnderlineVisibleFlag();
        for (size_t k = 0; k < underlines.size(); ++k) {
            const CLegacyRowEntry& entry = EntryAt(underlines, k);
            CMyCharObj* c = entry.GetCharacter();
            if (!c || entry.IsHidden())
                continue;
            if (c->IsImage() || c->Kind() != orvia::engine2d::kElementCharacter) {
                if (frontFirst)
                    deferred.push_back(c);
                else
                    drawNow(c);
            } else if (c->Key() != 0xFFFF) {
                if (upsideDown(c)) {
                    deferred.push_back(c);
                    deferred.push_back(c);
                } else {
                    drawNow(c);
                    deferred.push_back(c);
                }
            } else {
                drawNow(c);
            }
        }
        const auto& entries = row->Entries();
        for (size_t k = 0; k < entries.size(); ++k) {
            const CLegacyRowEntry& entry = EntryAt(entries, k);
            CMyCharObj* c = entry.GetCharacter();
            if (!c || entry.IsHidden() || c->IsSpace())
                continue;
            if (c->IsImage() || c->Kind() != orvia::engine2d::kElementCharacter) {
                if (frontFirst)
                    deferred.push_back(c);
                else
                    drawNow(c);
            } else if (c->Key() != 0xFFFF && upsideDown(c)) {
                deferred.push_back(c);
            } else {
                drawNow(c);
            }
        }
        for (CMyCharObj* c : deferred)
            drawNow(c);
        deferred.clear();
        if (scaled) {
            EndGlyphBatch(&g);
            g.PopMatrix();
        }
    }

    if (background && frontFirst) {
        if (cullOn) {
            m_state->SetCullFace(false, g);
            cullOn = false;
        }
        m_state->DrawRowsBackground(element, g);
    }
    if (cullOn != m_state->cullEnabled)
        m_state->SetCullFace(m_state->cullEnabled, g);
    return true;
}

void CWindow2D::DrawLegacyElements(CAnimationState* state, const Rect32* clip, CGL* gl)
{
    CGL& g = gl ? *gl : *GL(ContextTypeCurrent);
    CMyDisplayData& data = m_state->engineWindow.DisplayData();
    const bool frontFirst = IsFrontFirst();
    m_state->boundGlyphTexture.store(0);
    m_state->glyphBatchOpen = false;

    // The elements by line, each line in the order they were taken (a
    // stable sort of the list kept from frame to frame).
    std::vector<std::pair<int16_t, CMyElementObj*>>& lines = m_state->drawScratch.lines;
    lines.clear();
    const auto& elements = data.ElementList().Elements();
    auto add = [&](CMyElementObj* e) {
        if (!e->IsDeleted() && !e->AnimationMode())
            lines.emplace_back(e->Line(), e);
    };
    // From the head with the scene render flag clear, from the tail with it set.
    if (!frontFirst) {
        for (const auto& e : elements)
            add(e.get());
    } else {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            add(it->get());
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<CMyElementObj*>& deferred = m_state->drawScratch.elements;
    deferred.clear();
    auto flush = [&]() {
        for (CMyElementObj* e : deferred) {
            if (e->Kind() != orvia::engine2d::kElementCharacter)
                DrawEmbeddedImage(state, e, &g);
            else
                DrawCachedGlyphQuad(static_cast<CMyCharObj*>(e), &data, &g);
        }
        deferred.clear();
    };
    auto visit = [&](CMyElementObj* e) {
        switch (e->Kind()) {
        case orvia::engine2d::kElementCharacter: {
            auto* c = static_cast<CMyCharObj*>(e);
            if (c->IsSpace())
                return;
            if (clip && !Intersects(c->GetRect(&data), *clip))
                return;
            if (m_state->HasSpecialGlyph(c, frontFirst))
                deferred.push_back(c);
            else
                DrawCachedGlyphQuad(c, &data, &g);
            return;
        }
        case orvia::engine2d::kElementImage:
        case orvia::engine2d::kElementFlipbook:
        case orvia::engine2d::kElementMovie:
            if (frontFirst)
                deferred.push_back(e);
            else
                DrawEmbeddedImage(state, e, &g);
            return;
        case orvia::engine2d::kElementRowBased: {
            auto* rowBased = static_cast<CLegacy2DElement*>(e);
            if (rowBased->Visible())
                DrawRows(rowBased, nullptr, &g);
            return;
        }
        default:
            return;
        }
    };

    auto walk = [&](auto begin, auto end) {
        bool first = true;
        int16_t line = 0;
        for (auto it = begin; it != end; ++it) {
            if (first || it->first != line) {
                flush();
                line = it->first;
                first = false;
            }
            visit(it->second);
        }
    };
    // Lines ascending with the scene render flag clear, descending with it set.
    if (!frontFirst)
        walk(lines.begin(), lines.end());
    else
        walk(lines.rbegin(), lines.rend());
    flush();
    EndGlyphBatch(&g);
}
