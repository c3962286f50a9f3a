#pragma once

// C3DOpenGL: the file dialog's turning preview of a 3D model. The model file
// is read once (any model the program imports: Wavefront, 3D Studio, a
// stored object), centred and scaled to the view, and drawn lit from the
// front-right under a perspective camera into an off-screen frame of its
// own (orvia::COffscreenGlTarget: a context sharing with the engine's root,
// a frame-buffer object with depth), turned a step further on each tick of its timer and read back
// for the widget to show, so it draws the same with or without a display.
// A file that does not exist or holds no triangles shows nothing and
// starts no timer.
//
// User-interface thread only; the context is borrowed for each drawing and
// the thread's own context given back.

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace orvia {
class COffscreenGlTarget;
}

class C3DOpenGL : public QWidget
{
public:
    static constexpr int kSide = 125;
    static constexpr int kTickMs = 40;
    static constexpr float kTurnPerTick = 3.0f; // degrees about the vertical axis

    C3DOpenGL(const QString& modelPath, QWidget* parent);
    ~C3DOpenGL() override;
    C3DOpenGL(const C3DOpenGL&) = delete;
    C3DOpenGL& operator=(const C3DOpenGL&) = delete;

    // Whether a model was read (and the timer runs).
    bool HasModel() const { return !m_positions.empty(); }
    bool IsTurning() const;
    float GetAngle() const { return m_angle; }
    int GetTriangleCount() const { return static_cast<int>(m_positions.size() / 9); }
    // The last frame drawn (null before the first, or without OpenGL).
    const QImage& GetFrame() const { return m_frame; }

    // One step further, drawn at once (the timer's tick).
    void Turn();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ReadModel(const QString& path);
    void Draw();
    void DrawModel();

    // Three floats a corner, nine a triangle, in the model's centred and
    // scaled space; one normal per corner.
    std::vector<float> m_positions;
    std::vector<float> m_normals;
    float m_angle = 0.0f;
    QImage m_frame;
    QTimer* m_timer = nullptr;
    std::unique_ptr<orvia::COffscreenGlTarget> m_target;
    bool m_failed = false;
};
