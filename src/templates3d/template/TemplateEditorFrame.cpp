// C3DTemplateEditor: the frame's edges and its re-anchoring when the
// template's justification changes.

#include "templates3d/template/TemplateEditor.h"

#include "templates3d/template/JustificationWord.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace orvia::justify;

// `value` kept between min and max away from `from`, on the side `sign` says.
double Limited(double value, double from, double sign)
{
    const double distance = std::clamp((value - from) * sign, C3DTemplateEditor::kMinEdgeDistance,
                                       C3DTemplateEditor::kMaxEdgeDistance);
    return from + distance * sign;
}

} // namespace

void C3DTemplateEditor::SetFrameEdges(const double* left, const double* right, const double* top,
                                      const double* bottom, bool limitSize, bool symmetric, int32_t justification)
{
    const bool vertical = m_verticalTyping != 0;
    const int32_t along = vertical ? Vertical(justification) : Horizontal(justification);
    const int32_t across = vertical ? Horizontal(justification) : Vertical(justification);
    const bool mirrorX = symmetric && (vertical ? across == kMiddle : along == kCentre);
    const bool mirrorY = symmetric && (vertical ? along == kCentre : across == kMiddle);
    auto& [l, r, t, b] = m_box;
    const double originX = m_origin[0];
    const double originY = m_origin[1];
    if (left) {
        l = *left;
        if (mirrorX) {
            l = Limited(l, originX, -1.0);
            r = 2.0 * originX - l;
        } else if (limitSize) {
            l = Limited(l, r, -1.0);
        }
    }
    if (right) {
        r = *right;
        if (mirrorX) {
            r = Limited(r, originX, 1.0);
            l = 2.0 * originX - r;
        } else if (limitSize) {
            r = Limited(r, l, 1.0);
        }
    }
    if (top) {
        t = *top;
        if (mirrorY) {
            t = Limited(t, originY, 1.0);
            b = 2.0 * originY - t;
        } else if (limitSize) {
            t = Limited(t, b, 1.0);
        }
    }
    if (bottom) {
        b = *bottom;
        if (mirrorY) {
            b = Limited(b, originY, -1.0);
            t = 2.0 * originY - b;
        } else if (limitSize) {
            b = Limited(b, t, -1.0);
        }
    }
    BuildClipPlanes();
}

void C3DTemplateEditor::SetJustification(int32_t word, bool force)
{
    if (GetOption(kFrameLaidOut) == 0)
        m_justification = word;
    if (GetOption(kJustifyClip) == 0 || (!force && m_justification == word))
        return;
    const int32_t x = Horizontal(word);
    const int32_t y = Vertical(word);
    const int32_t x0 = Horizontal(m_justification);
    const int32_t y0 = Vertical(m_justification);
    m_justification = word;
    const bool vertical = m_verticalTyping != 0;
    const auto [l, r, t, b] = m_box;
    double a = 0.0, across = 0.0;
    if (!force) {
        a = vertical ? -(t - b) : r - l;
        across = vertical ? r - l : t - b;
    } else {
        a = vertical ? -(r - l) : t - b;
        across = vertical ? t - b : r - l;
    }
    if (force || x != x0) {
        double p = 0.0, q = 0.0;
        bool known = true;
        if (x == kLeft) {
            p = 0.0, q = a;
        } else if (x == kRight) {
            p = -a, q = 0.0;
        } else if (x == kCentre || x == kFull) {
            p = -a / 2.0, q = a / 2.0;
        } else {
            known = false;
        }
        if (known && !vertical)
            SetFrameEdges(&p, &q, nullptr, nullptr, false, false, word);
        else if (known)
            SetFrameEdges(nullptr, nullptr, &p, &q, false, false, word);
    }
    if (force || y != y0) {
        double p = 0.0, q = 0.0;
        bool known = true;
        if (y == kTop) {
            p = 0.0, q = -across;
        } else if (y == kBottom) {
            p = across, q = 0.0;
        } else if (y == kMiddle) {
            p = across / 2.0, q = -across / 2.0;
        } else if (y == kFirstLine) {
            // The frame keeps its top (its right edge for vertical text).
            p = vertical ? m_box[1] : m_box[2];
            q = p - across;
        } else {
            known = false;
        }
        if (known && !vertical)
            SetFrameEdges(nullptr, nullptr, &p, &q, false, false, word);
        else if (known)
            SetFrameEdges(&q, &p, nullptr, nullptr, false, false, word);
    }
}
