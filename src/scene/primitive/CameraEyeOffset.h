#pragma once

// CameraEyeOffset: the part of a perspective camera's ICameraRole that the
// 2D images use to place themselves: the eye offset, a step of 1.2 units
// back along the view axis when it is on, the camera's projection matrix and
// its field of view. A camera primitive derives from it and sets the
// projection whenever it sets up its view.
//
// Field of view: unless it is fixed, applying the eye offset first takes
// the field of view from the Focus attribute of the camera node's state at
// frame 0 (the value the operator keys), and a perspective projection
// follows it, so an image placed through the camera sees the view the
// camera will draw. A camera that is a CPrimitive with a node needs nothing
// more; another camera answers ReadFocus itself.

#include "gl/CGL.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvia {

class CameraEyeOffset : public ICameraRole
{
public:
    // The distance the eye steps back from the scene's origin.
    static constexpr double kEyeDistance = 1.2;
    static constexpr double kDefaultFieldOfView = 45.0;

    bool IsEyeOffset() const { return m_eyeOffset; }
    void SetEyeOffset(bool on) { m_eyeOffset = on; }
    // Column-major, as OpenGL takes it.
    void SetProjectionMatrix(const double matrix[16]) { std::copy(matrix, matrix + 16, m_projection.begin()); }

    // The field of view in degrees (vertical, as a perspective projection
    // takes it). Setting it re-focuses a perspective projection, keeping its
    // aspect and planes; an angle outside (0, 180) degrees is kept but
    // leaves the projection as it is.
    double GetFieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(double degrees)
    {
        m_fieldOfView = degrees;
        const bool perspective = m_projection[11] == -1.0 && m_projection[15] == 0.0;
        if (!perspective || !(degrees > 0.0 && degrees < 180.0) || m_projection[0] == 0.0)
            return;
        const double aspect = m_projection[5] / m_projection[0];
        const double focal = 1.0 / std::tan(degrees * kPi / 360.0);
        m_projection[5] = focal;
        m_projection[0] = focal / aspect;
    }
    // A fixed field of view is not taken from the Focus attribute.
    bool IsFieldOfViewFixed() const { return m_fieldOfViewFixed; }
    void SetFieldOfViewFixed(bool fixed) { m_fieldOfViewFixed = fixed; }

    // The perspective projection of a field of view (degrees), an aspect
    // and the near and far planes, column-major.
    static void PerspectiveMatrix(double degrees, double aspect, double nearPlane, double farPlane, double matrix[16])
    {
        std::fill(matrix, matrix + 16, 0.0);
        const double focal = 1.0 / std::tan(degrees * kPi / 360.0);
        matrix[0] = focal / aspect;
        matrix[5] = focal;
        matrix[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
        matrix[11] = -1.0;
        matrix[14] = 2.0 * farPlane * nearPlane / (nearPlane - farPlane);
    }

    // ---- ICameraRole ----
    void ApplyEyeOffset(CGL* gl) override
    {
        double focus = 0.0;
        if (!m_fieldOfViewFixed && ReadFocus(&focus))
            SetFieldOfView(focus);
        if (m_eyeOffset && gl)
            gl->Translatef(0.0f, 0.0f, static_cast<float>(-kEyeDistance));
    }
    void GetEyeOffsetMatrix(double matrix[16]) const override
    {
        std::fill(matrix, matrix + 16, 0.0);
        matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0;
        matrix[14] = m_eyeOffset ? -kEyeDistance : 0.0;
    }
    bool GetProjectionMatrix(double matrix[16]) const override
    {
        std::copy(m_projection.begin(), m_projection.end(), matrix);
        return true;
    }

protected:
    // The Focus value of the camera node's state at frame 0, field 0; false
    // (the field of view stays) without a node or a state there.
    virtual bool ReadFocus(double* focus)
    {
        auto* primitive = dynamic_cast<CPrimitive*>(this);
        CNode* node = primitive ? primitive->GetOwnerNode() : nullptr;
        CAnimationState* state = node ? node->GetAnimationState(0, 0) : nullptr;
        if (!state)
            return false;
        *focus = state->GetAttribute(attr::Focus, true);
        return true;
    }

private:
    static constexpr double kPi = 3.14159265358979323846;

    bool m_eyeOffset = false;
    bool m_fieldOfViewFixed = false;
    double m_fieldOfView = kDefaultFieldOfView;
    std::array<double, 16> m_projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

} // namespace orvia
