#pragma once

// C2DTextVBO: the vertex buffer of one text region of a text window on air:
// its glyph quads (two triangles each, coloured, grouped by texture), placed
// at a position by the window's text manager, drawn while it is in view.
//
// Draw answers negative when nothing of the buffer lies in the view; the
// buffer then also marks itself scrolled past when it lies wholly left of or
// above the view, the sides through which crawls and rolls leave.

#include "platform/dispatch/HResult.h"
#include "render/ports/TextQuadSource.h"
#include "render/VBO.h"

#include <cstdint>
#include <memory>
#include <vector>

class C2DTextVBO : public CVBO
{
public:
    // A buffer for one region of the window (the window is not owned).
    C2DTextVBO(orvia::ITextQuadSource* window, int32_t region);
    ~C2DTextVBO() override;

    // Mode 0: takes the region's quads from the window and, with a context
    // current, makes the GL buffers. kVboOk; orvia::E_POINTER without a window;
    // orvia::E_FAIL when the window has no such region; orvia::E_INVALIDARG for
    // another mode.
    int32_t Load(int32_t mode) override;
    // Takes quads directly (the geometry only; GL buffers are made by Load
    // or the first Draw).
    void SetQuads(const std::vector<orvia::TextQuad>& quads);

    // Draws the buffer at its position when its box meets the view
    // rectangle; the number of groups drawn, or -1 when nothing was drawn.
    // The frame and field are the playout's (text quads do not animate).
    int32_t Draw(int32_t frame, int32_t field, const orvia::Rect2f& view);

    void SetPosition(float x, float y);
    float PositionX() const { return m_x; }
    float PositionY() const { return m_y; }
    // The box of the quads, moved by the position when `translated`.
    orvia::Rect2f GetBBox(bool translated) const;
    void GetBBox(orvia::Rect2f* box, bool translated) const { *box = GetBBox(translated); }

    // The triggers placed in this buffer's text (positions in its own
    // coordinates).
    void SetTriggers(std::vector<orvia::TextTrigger> triggers) { m_triggers = std::move(triggers); }
    const std::vector<orvia::TextTrigger>& Triggers() const { return m_triggers; }
    // Arms each trigger that lies in the visible rectangle (at the buffer's
    // position), disarms the others.
    void SetTriggersState(const orvia::Rect2f& visible);

    int32_t Region() const { return m_region; }
    bool IsScrolledPast() const { return m_scrolledPast; }
    void SetScrolledPast(bool past) { m_scrolledPast = past; }

    // Kept for the text manager while the buffer waits in its pending list.
    int32_t m_nPendingOp = 0;
    std::vector<orvia::TextTrigger> m_pendingTriggers;

private:
    orvia::ITextQuadSource* m_window;
    int32_t m_region;
    float m_x = 0.0f;
    float m_y = 0.0f;
    orvia::Rect2f m_box;
    bool m_scrolledPast = false;
    std::vector<orvia::TextTrigger> m_triggers;
    // The holds of the textures the groups bind, kept as long as the buffer.
    std::vector<std::shared_ptr<const void>> m_textureHolds;
};
