#pragma once

// CameraEyeOffset: the part of a perspective camera that the 2D images use
// to place themselves (ICameraEyeRole): the eye offset, a step of 1.2 units
// back along the view axis when it is on, and the camera's projection
// matrix. The camera primitive keeps one and answers the role through it;
// it sets the projection whenever it sets up its view.

#include "gl/CGL.h"
#include "objects2d/CameraEyeRole.h"

#include <algorithm>
#include <array>

namespace orvia {

class CameraEyeOffset : public ICameraEyeRole
{
public:
    // The distance the eye steps back from the scene's origin.
    static constexpr double kEyeDistance = 1.2;

    bool IsEyeOffset() const { return m_eyeOffset; }
    void SetEyeOffset(bool on) { m_eyeOffset = on; }
    // Column-major, as OpenGL takes it.
    void SetProjectionMatrix(const double matrix[16]) { std::copy(matrix, matrix + 16, m_projection.begin()); }

    // ---- ICameraEyeRole ----
    void ApplyEyeOffset(CGL* gl) override
    {
        if (m_eyeOffset && gl)
            gl->Translatef(0.0f, 0.0f, static_cast<float>(-kEyeDistance));
    }
    void GetEyeOffsetMatrix(double matrix[16]) const override
    {
        std::fill(matrix, matrix + 16, 0.0);
        matrix[0] = matrix[5] = matrix[10] = matrix[15] = 1.0;
        matrix[14] = m_eyeOffset ? -kEyeDistance : 0.0;
    }
    void GetProjectionMatrix(double matrix[16]) const override
    {
        std::copy(m_projection.begin(), m_projection.end(), matrix);
    }

private:
    bool m_eyeOffset = false;
    std::array<double, 16> m_projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

} // namespace orvia
