#include "effects/paths/MotionPath.h"

#include "effects/paths/PathCodes.h"
#include "effects/paths/PathObject.h"
#include "effects/paths/PathObjectManager.h"
#include "gl/CGL.h"
#include "platform/egl/GLHeaders.h"
#include "scene/node/Node.h"

#include <cmath>

using orvia::paths::PathSample;

namespace {

constexpr float kPathLineWidth = 1.8f;

} // namespace

CMotionPath::CMotionPath(CNode* owner, float length)
    : CCompiler(owner), m_length(length), m_manager(std::make_unique<CPathObjectManager>(this))
{
    m_manager->CreateObject();
}

CMotionPath::~CMotionPath() = default;

CPathObject* CMotionPath::GetPathObject() const
{
    return m_manager ? m_manager->GetPathObject() : nullptr;
}

void CMotionPath::Setup(float rate, bool fields, const TextRect& rect)
{
    if (m_owner) {
        const int64_t span = static_cast<int64_t>(m_owner->GetEndFrame()) - kEndFrames - m_owner->GetStartFrame();
        m_length = span > 0 ? static_cast<float>(span) : 1.0f;
    }
    m_speed = rate > 0.0f ? m_length / rate : m_length;
    m_fields = fields;
    if (fields) {
        m_speed *= 0.5f;
        m_length *= 2.0f;
    }
    m_textRect = rect;
    if (m_manager) {
        m_manager->Update();
    }
}

int32_t CMotionPath::SetPathData(const CXxData& data)
{
    return m_manager ? m_manager->CompileData(data) : orvia::paths::kPathInvalidArg;
}

int32_t CMotionPath::LoadFromBuffer(const uint8_t* bytes, size_t length, bool reuse)
{
    return m_manager ? m_manager->Compile(bytes, length, reuse) : orvia::paths::PATH_E_BADDATA;
}

int32_t CMotionPath::TimeIndex(int32_t frame, int32_t field, bool frozen) const
{
    if (!m_fields) {
        return frame;
    }
    const int32_t twice = 2 * frame;
    if (field == 0 || frozen) {
        return twice;
    }
    if (field == 2) {
        return twice + 1;
    }
    if (field == 1) {
        return twice + 2;
    }
    return twice + field;
}

int32_t CMotionPath::CharacterIndex(int32_t time, const TextRect& character) const
{
    const double centre = character.left + (character.right - character.left) * 0.5;
    const double index = (static_cast<double>(time) * m_speed - centre) / m_spacing;
    if (!(index > -1.0)) {
        return -1;
    }
    return index >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(index);
}

float CMotionPath::AlphaAt(int32_t index) const
{
    if (index < m_fadeIn) {
        return m_fadeIn > 0 ? static_cast<float>(index) / static_cast<float>(m_fadeIn) : 1.0f;
    }
    const int32_t count = GetSampleCount();
    if (m_fadeOut >= 1 && index >= count - m_fadeOut) {
        return static_cast<float>(count - index + 1) / static_cast<float>(m_fadeOut);
    }
    return 1.0f;
}

bool CMotionPath::GetSample(int32_t index, PathSample* sample, int32_t* plane) const
{
    const CPathObject* path = GetPathObject();
    const PathSample* found = path ? path->GetSample(index) : nullptr;
    if (!found) {
        return false;
    }
    *sample = *found;
    *plane = path->GetPlane();
    return true;
}

int32_t CMotionPath::GetSampleCount() const
{
    const CPathObject* path = GetPathObject();
    return path ? path->GetSampleCount() : 0;
}

bool CMotionPath::PlaceCharacter(CGL& gl, int32_t time, const TextRect& character)
{
    const int32_t index = CharacterIndex(time, character);
    if (index < 0) {
        return false;
    }
    PathSample sample;
    int32_t plane = 0;
    const float alpha = AlphaAt(index);
    if (!GetSample(index, &sample, &plane)) {
        return false;
    }
    gl.Color4f(1.0f, 1.0f, 1.0f, alpha);
    gl.PushMatrix();
    gl.Translatef(sample.x, sample.y, sample.z);
    switch (plane) {
    case 0:
        gl.Rotatef(sample.rotation + 180.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 1:
        gl.Rotatef(sample.rotation, 0.0f, 1.0f, 0.0f);
        break;
    default:
        gl.Rotatef(sample.rotation, 1.0f, 0.0f, 0.0f);
        break;
    }
    const float centre = static_cast<float>(character.left) + static_cast<float>(character.right - character.left) * 0.5f;
    gl.Translatef(-centre, -m_baseline, 0.0f);
    return true;
}

void CMotionPath::DrawPath(CGL& gl)
{
    GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl.GetFloatv(GL_CURRENT_COLOR, colour);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.PointSize(kPathLineWidth);
    gl.LineWidth(kPathLineWidth);
    gl.Disable(GL_TEXTURE_2D, nullptr);
    gl.Enable(GL_LINE_SMOOTH, nullptr);
    int32_t step = m_spacing > 0.0f ? static_cast<int32_t>(1.0 / static_cast<double>(m_spacing)) : 1;
    if (step <= 0) {
        step = 1;
    }
    gl.Begin(GL_LINE_STRIP);
    PathSample sample;
    int32_t plane = 0;
    for (int32_t i = 0; GetSample(i, &sample, &plane); i += step) {
        gl.Vertex3f(sample.x, sample.y, sample.z);
        if (i > INT32_MAX - step) {
            break;
        }
    }
    gl.End();
    gl.Disable(GL_LINE_SMOOTH, nullptr);
    gl.Enable(GL_TEXTURE_2D, nullptr);
    gl.Color4fv(colour);
}
