#include "ui/colour/PickerGlCanvas.h"

#include "gl/OffscreenGlTarget.h"
#include "platform/egl/GLHeaders.h"

namespace orvia::ui {

namespace {

constexpr float kGlCanvasPerByte = 1.0f / 255.0f;

} // namespace

CPickerGlCanvas::CPickerGlCanvas(std::string name)
    : m_target(std::make_unique<COffscreenGlTarget>(std::move(name), COffscreenGlTarget::Depth::None))
{
}

CPickerGlCanvas::~CPickerGlCanvas() = default;

QImage CPickerGlCanvas::Draw(int width, int height, const std::vector<RampCell>& cells, Blend blend, float clearAlpha)
{
    if (width <= 0 || height <= 0)
        return {};
    QImage picture(width, height, QImage::Format_RGBA8888);
    const bool drawn = m_target->Draw(
        width, height, [&] { DrawCells(cells, blend, clearAlpha); }, picture.bits(), picture.bytesPerLine());
    return drawn ? picture : QImage();
}

// Called with the target's context current and its frame bound.
void CPickerGlCanvas::DrawCells(const std::vector<RampCell>& cells, Blend blend, float clearAlpha)
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    if (blend == Blend::Over)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, clearAlpha);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const RampCell& cell : cells) {
        glBegin(GL_POLYGON);
        for (const RampVertex& vertex : cell) {
            glColor4f(static_cast<float>(vertex.rgba[0]) * kGlCanvasPerByte,
                      static_cast<float>(vertex.rgba[1]) * kGlCanvasPerByte,
                      static_cast<float>(vertex.rgba[2]) * kGlCanvasPerByte,
                      static_cast<float>(vertex.rgba[3]) * kGlCanvasPerByte);
            glVertex2f(vertex.x, vertex.y);
        }
        glEnd();
    }
    glDisable(GL_BLEND);
}

} // namespace orvia::ui
