#pragma once

// CWindow2DQuadSource: the quads of one text region of a text window, as the
// vertex buffers of its dynamic text (C2DTextVBO, through C2DTextMgr) take
// them: each visible character's cached glyph as a textured quad, in the
// region's coordinates with y up (the window's text pixels mirrored), in the
// order the window groups its elements.
//
// Owned by the window; its text manager holds it by plain pointer. Runs on
// the thread that updates the dynamic text; with a GL context current the
// glyph pages are uploaded and each quad names its page's texture.

#include "render/ports/TextQuadSource.h"

#include <cstdint>
#include <map>
#include <vector>

class CMyElementObj;
class CWindow2D;

class CWindow2DQuadSource : public orvia::ITextQuadSource
{
public:
    explicit CWindow2DQuadSource(CWindow2D& window) : m_window(window) {}

    // Region 0 the free text, n > 0 template field n; false for a region the
    // window does not have (or a null list).
    bool CollectRegionQuads(int32_t region, std::vector<orvia::TextQuad>* quads) override;

private:
    // The quads of the elements; false when the glyph pages changed their
    // layout meanwhile (the quads are then incomplete).
    bool CollectQuads(const std::multimap<int32_t, CMyElementObj*>& groups, std::vector<orvia::TextQuad>* quads);

    CWindow2D& m_window;
};
