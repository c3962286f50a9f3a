#pragma once

// RowShaper: measures and places the elements of one row, as the free rows
// and the template rows of a window lay out: the characters are cut into runs
// of one font and effect pair, one face and one direction, each run shaped by
// HarfBuzz (kerning pairs, ligatures, joining forms, marks), and the row's
// elements are then put into display order after the bidirectional algorithm.
//
// The row is ordered as one paragraph and one line of the Unicode
// bidirectional algorithm (BidiParagraph): embedding, override and isolate
// controls are honoured, bracket pairs resolve together, and brackets in
// right-to-left runs are shown mirrored. The row's direction is that of its
// first strong character outside isolates; a row without one runs right to
// left when right-to-left entry is on (CPelmar2dCGWnd::M_bRightToLeft). Tabs and controls split runs; a tab
// advances to the next of the row's stops after the pen (stops are pixels
// from the row start; past them, multiples of the tab spacing). Embedded
// objects advance by their width and count as neutral characters.
//
// Every character gets its shaped metrics (CMyCharObj::SetMetrics, with its
// embedding level); the result gives each element's pen from the row start in
// display order, the order itself and the row's width. Runs on the window's
// editing thread; its working buffers are kept per thread and the placement
// can be filled into one the caller keeps, so that a row laid out again (a
// clock's new text) allocates nothing once they have grown.

#include "text/engine2d/elements/RowTab.h"

#include <cstdint>
#include <vector>

class CMyDisplayData;
class CMyElementObj;

namespace orvia::engine2d {

class RowShaper
{
public:
    struct Placement
    {
        std::vector<float> pens;        // per element (logical order): its left edge from the row start
        std::vector<uint8_t> levels;    // per element: its embedding level (odd: right to left)
        std::vector<int32_t> visual;    // element indices from left to right
        float width = 0.0f;             // the row's advance
        uint8_t baseLevel = 0;
    };

    static Placement Place(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements,
                           const std::vector<CRowTab>& tabs, int32_t tabSpacing);
    static void Place(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements,
                      const std::vector<CRowTab>& tabs, int32_t tabSpacing, Placement& out);
    // Only measures and shapes (the advances WrapRow needs); fills the levels.
    static void Shape(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements, std::vector<uint8_t>& levels,
                      uint8_t* baseLevel = nullptr);
    static void Shape(CMyDisplayData& data, const std::vector<CMyElementObj*>& elements);
};

} // namespace orvia::engine2d
