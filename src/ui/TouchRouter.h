#pragma once

// CTouchRouter: touches on a window that shows an output (the canvas view)
// become touches on that output. A touch acts when the finger lifts off or
// when it touches down, as the stored setting says ("OnLiftoff" in section
// "Preferences"). The touch's point, in the output's normalised
// coordinates (0 to 1 across the window, 0 at its bottom edge), goes to
// the output that the touch screen is assigned to ("Touch Framebuffer %i"
// holds a screen's name), else to the window's own output. A window
// without an output raster acts on nothing.
//
// User-interface thread only.

#include <QObject>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class QTouchEvent;
class QWidget;

namespace orvia::ui {

struct TouchHit
{
    // The output's number; -1: the window's own output.
    int32_t output = -1;
    // Normalised output coordinates.
    QPointF point;
    // The touch screen's name (what chose the output; not a gesture).
    QString screen;
};

class CTouchRouter : public QObject
{
public:
    using Sink = std::function<void(const TouchHit&)>;
    // The output raster the window shows.
    using RasterOf = std::function<QSize()>;

    CTouchRouter(QWidget& window, RasterOf raster, Sink sink);
    ~CTouchRouter() override;

    void SetActOnLiftoff(bool on) { m_onLiftoff = on; }
    bool IsActOnLiftoff() const { return m_onLiftoff; }
    // The stored setting: lift-off unless "OnLiftoff" is 0.
    static bool ReadActOnLiftoff();
    // The output the named touch screen is assigned to; -1 for none.
    static int32_t AssignedOutput(const QString& screen, int32_t outputCount);
    void SetOutputCount(int32_t count) { m_outputCount = count; }
    int32_t GetTouchCount() const { return m_touches; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Act(const QTouchEvent& event);

    QWidget& m_window;
    RasterOf m_raster;
    Sink m_sink;
    bool m_onLiftoff = true;
    int32_t m_outputCount = 0;
    int32_t m_touches = 0;
};

} // namespace orvia::ui
