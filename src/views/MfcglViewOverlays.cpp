// The canvas view's overlays of the scene's text windows: after each frame
// the view has shown, every text window on the canvas at the view's frame
// draws its frame (the current window's marked) and its label, the node's
// name, over the picture; with labels apart they are drawn in a pass of
// their own in the system's caption font. Nothing is drawn while the scene
// runs. Both options are view settings, off unless the "Settings" entries
// "TextWindowOverlays" and "TextWindowLabelsApart" are 1.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/CanvasOverlays.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

const char* const kOverlaySettingsSection = "Settings";
const char* const kOverlaySettingShown = "TextWindowOverlays";
const char* const kOverlaySettingLabelsApart = "TextWindowLabelsApart";

// Draws in canvas pixels on the view's painter: the canvas rectangle of
// the view shows `canvas` pixels.
class CanvasOverlayPainter : public orvia::IOverlayPainter
{
public:
    CanvasOverlayPainter(QPainter& painter, const QRect& shown, const QSize& canvas)
        : m_painter(painter), m_shown(shown), m_canvas(canvas)
    {
    }
    void SelectCaptionFont() override
    {
        m_kept = m_painter.font();
        m_painter.setFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    }
    void RestoreFont() override { m_painter.setFont(m_kept); }
    void DrawFrame(int32_t left, int32_t top, int32_t right, int32_t bottom, bool marked) override
    {
        const QRect frame(ToView(left, top), ToView(right, bottom) - QPoint(1, 1));
        m_painter.setBrush(Qt::NoBrush);
        // The current window in yellow, two pixels wide; the others in a
        // dashed grey line.
        if (marked)
            m_painter.setPen(QPen(QColor(255, 220, 0), 2));
        else
            m_painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
        m_painter.drawRect(frame);
    }
    void DrawLabel(int32_t x, int32_t y, const QString& text) override
    {
        m_painter.setPen(QColor(255, 255, 255));
        m_painter.drawText(ToView(x, y), text);
    }

private:
    QPoint ToView(int32_t x, int32_t y) const
    {
        return {m_shown.left() + x * m_shown.width() / m_canvas.width(),
                m_shown.top() + y * m_shown.height() / m_canvas.height()};
    }

    QPainter& m_painter;
    QRect m_shown;
    QSize m_canvas;
    QFont m_kept;
};

} // namespace

// Drawn after each frame the view shows, while shown: every text
// window's frame and label (apart: in a pass of their own, in the
// caption font). Both are view settings, off by default.
bool CMfcglView::AreOverlaysShown() const
{
    return m_state->textWindowOverlays;
}

bool CMfcglView::AreLabelsApart() const
{
    return m_state->textWindowLabelsApart;
}

void CMfcglView::ResetCurrentWindow()
{
    m_state->overlayCurrentWindow = nullptr;
}

void CMfcglView::SetCurrentWindow(CPrimitive* window)
{
    m_state->overlayCurrentWindow = window;
}

CPrimitive* CMfcglView::GetCurrentOverlayWindow() const
{
    return m_state->overlayCurrentWindow;
}

void CMfcglView::SetTextWindowOverlays(bool shown, bool labelsApart)
{
    m_state->textWindowOverlays = shown;
    m_state->textWindowLabelsApart = labelsApart;
    m_state->InvalidateWhole();
}

std::array<bool, 2> CMfcglView::Data::ReadOverlaySettings() const
{
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(kOverlaySettingsSection);
    return {store.GetProfileInt(section, QString::fromLatin1(kOverlaySettingShown), 0) == 1,
            store.GetProfileInt(section, QString::fromLatin1(kOverlaySettingLabelsApart), 0) == 1};
}

void CMfcglView::Data::PaintTextWindowOverlays(QPainter& painter)
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!textWindowOverlays || !buffer || !scene || canvasRect.isEmpty())
        return;
    const QSize canvas = CanvasSizeOf(*buffer);
    if (canvas.isEmpty())
        return;
    painter.save();
    CanvasOverlayPainter overlay(painter, canvasRect, canvas);
    const int32_t frame = owner.GetCurrentFrame();
    scene->DrawTextWindowOverlays(overlay, frame);
    scene->DrawTextWindowLabels(overlay, frame);
    painter.restore();
}
