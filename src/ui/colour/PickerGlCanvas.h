#pragma once

// CPickerGlCanvas: the OpenGL drawing of the colour picker's sample and
// ramp preview. Each control keeps one off-screen target
// (orvia::COffscreenGlTarget: a surfaceless context sharing with the
// engine's root context, a frame-buffer object of its size) and draws its
// polygons there, then the picture read back is the widget's to show, so
// the controls draw the same with or without a display.
//
// User-interface thread only; the context is borrowed for each drawing
// and the thread's own context given back.

#include "ui/colour/RampCells.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace orvia {
class COffscreenGlTarget;
}

namespace orvia::ui {

class CPickerGlCanvas
{
public:
    enum class Blend
    {
        Over,          // source alpha, one minus source alpha (the sample)
        ByAlphaAlone,  // source alpha, zero: each colour times its alpha (the preview)
    };

    explicit CPickerGlCanvas(std::string name);
    ~CPickerGlCanvas();
    CPickerGlCanvas(const CPickerGlCanvas&) = delete;
    CPickerGlCanvas& operator=(const CPickerGlCanvas&) = delete;

    // The cells drawn over a frame cleared to black with `clearAlpha`
    // (0..1), orthographic -1..1; the picture has its top row first. Null
    // when OpenGL cannot draw (logged once).
    QImage Draw(int width, int height, const std::vector<RampCell>& cells, Blend blend, float clearAlpha);

private:
    void DrawCells(const std::vector<RampCell>& cells, Blend blend, float clearAlpha);

    std::unique_ptr<COffscreenGlTarget> m_target;
};

} // namespace orvia::ui
