#include "ui/dialogs/3DOpenGL.h"

#include "gl/OffscreenGlTarget.h"
#include "models3d/mesh/MeshModel.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "platform/egl/GLHeaders.h"

#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// The model fills this much of the unit cube the camera looks at.
constexpr float kPreview3DModelSpan = 1.6f;
// The camera: a frustum at the near plane, the model this far ahead.
constexpr double kPreview3DNear = 1.0;
constexpr double kPreview3DFar = 10.0;
constexpr double kPreview3DHalfWidth = 0.42;
constexpr float kPreview3DDistance = 3.2f;
constexpr float kPreview3DTilt = 20.0f; // degrees, looking a little down on the model
constexpr float kPreview3DFullTurn = 360.0f;
constexpr std::array<float, 4> kPreview3DLightPosition = {1.0f, 1.0f, 2.0f, 0.0f};
constexpr std::array<float, 4> kPreview3DLightDiffuse = {0.9f, 0.9f, 0.9f, 1.0f};
constexpr std::array<float, 4> kPreview3DAmbient = {0.25f, 0.25f, 0.25f, 1.0f};
constexpr std::array<float, 4> kPreview3DModelColour = {0.78f, 0.8f, 0.85f, 1.0f};
constexpr std::array<float, 4> kPreview3DBackground = {0.12f, 0.12f, 0.14f, 1.0f};

using Preview3DVector = std::array<float, 3>;

Preview3DVector Preview3DCorner(const orvia::MeshModel& model, uint32_t index)
{
    const size_t at = static_cast<size_t>(index) * 3;
    return {model.vertices[at], model.vertices[at + 1], model.vertices[at + 2]};
}

Preview3DVector Preview3DFacetNormal(const Preview3DVector& a, const Preview3DVector& b, const Preview3DVector& c)
{
    const Preview3DVector u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Preview3DVector v = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Preview3DVector n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0f) {
        for (float& axis : n)
            axis /= length;
    }
    return n;
}

} // namespace

C3DOpenGL::C3DOpenGL(const QString& modelPath, QWidget* parent)
    : QWidget(parent),
      m_target(std::make_unique<orvia::COffscreenGlTarget>("3D preview", orvia::COffscreenGlTarget::Depth::Buffer24))
{
    setFixedSize(kSide, kSide);
    setObjectName(QStringLiteral("preview3D"));
    if (!QFileInfo(modelPath).isFile() || !ReadModel(modelPath))
        return;
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, [this] { Turn(); });
    m_timer->start();
    Draw();
}

C3DOpenGL::~C3DOpenGL()
{
    if (m_timer)
        m_timer->stop();
}

bool C3DOpenGL::IsTurning() const
{
    return m_timer && m_timer->isActive();
}

bool C3DOpenGL::ReadModel(const QString& path)
{
    const std::unique_ptr<C3DObjectPrimitive> primitive = orvia::LoadModelFile(path, false, false);
    const orvia::MeshModel* model = primitive ? primitive->GetModel() : nullptr;
    if (!model)
        return false;
    std::vector<float> positions;
    std::vector<float> normals;
    positions.reserve(model->triangles.size() * 9);
    normals.reserve(model->triangles.size() * 9);
    for (const orvia::MeshTriangle& triangle : model->triangles) {
        bool valid = true;
        for (uint32_t corner : triangle.vertex)
            valid = valid && model->IsVertexIndex(corner) && (static_cast<size_t>(corner) * 3 + 2) < model->vertices.size();
        if (!valid)
            continue;
        const Preview3DVector corners[3] = {Preview3DCorner(*model, triangle.vertex[0]),
                                            Preview3DCorner(*model, triangle.vertex[1]),
                                            Preview3DCorner(*model, triangle.vertex[2])};
        const Preview3DVector facet = Preview3DFacetNormal(corners[0], corners[1], corners[2]);
        for (int i = 0; i < 3; ++i) {
            positions.insert(positions.end(), corners[i].begin(), corners[i].end());
            const uint32_t normal = triangle.normal[i];
            const size_t at = static_cast<size_t>(normal) * 3;
            if (model->IsNormalIndex(normal) && at + 2 < model->normals.size())
                normals.insert(normals.end(), model->normals.begin() + static_cast<std::ptrdiff_t>(at),
                               model->normals.begin() + static_cast<std::ptrdiff_t>(at + 3));
            else
                normals.insert(normals.end(), facet.begin(), facet.end());
        }
    }
    if (positions.empty())
        return false;
    // Centred on its bounds and scaled so that its longest side spans the view.
    Preview3DVector low;
    Preview3DVector high;
    low.fill(std::numeric_limits<float>::max());
    high.fill(std::numeric_limits<float>::lowest());
    for (size_t i = 0; i < positions.size(); ++i) {
        low[i % 3] = std::min(low[i % 3], positions[i]);
        high[i % 3] = std::max(high[i % 3], positions[i]);
    }
    const float extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    const float scale = extent > 0.0f ? kPreview3DModelSpan / extent : 1.0f;
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = (positions[i] - (low[i % 3] + high[i % 3]) * 0.5f) * scale;
    m_positions = std::move(positions);
    m_normals = std::move(normals);
    return true;
}

void C3DOpenGL::Turn()
{
    m_angle = std::fmod(m_angle + kTurnPerTick, kPreview3DFullTurn);
    Draw();
}

void C3DOpenGL::Draw()
{
    if (m_failed || m_positions.empty())
        return;
    QImage picture(kSide, kSide, QImage::Format_RGBA8888);
    if (!m_target->Draw(kSide, kSide, [this] { DrawModel(); }, picture.bits(), picture.bytesPerLine())) {
        m_failed = true;
        return;
    }
    m_frame = std::move(picture);
    update();
}

// Called with the target's context current and its frame bound.
void C3DOpenGL::DrawModel()
{
    glClearColor(kPreview3DBackground[0], kPreview3DBackground[1], kPreview3DBackground[2], kPreview3DBackground[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-kPreview3DHalfWidth, kPreview3DHalfWidth, -kPreview3DHalfWidth, kPreview3DHalfWidth, kPreview3DNear,
              kPreview3DFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The light stays with the camera while the model turns under it.
    glLightfv(GL_LIGHT0, GL_POSITION, kPreview3DLightPosition.data());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kPreview3DLightDiffuse.data());
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kPreview3DAmbient.data());
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor4fv(kPreview3DModelColour.data());
    glTranslatef(0.0f, 0.0f, -kPreview3DDistance);
    glRotatef(kPreview3DTilt, 1.0f, 0.0f, 0.0f);
    glRotatef(m_angle, 0.0f, 1.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    for (size_t i = 0; i + 2 < m_positions.size(); i += 3) {
        glNormal3fv(&m_normals[i]);
        glVertex3fv(&m_positions[i]);
    }
    glEnd();
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_NORMALIZE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_DEPTH_TEST);
}

void C3DOpenGL::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_frame.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(rect(), m_frame);
}
