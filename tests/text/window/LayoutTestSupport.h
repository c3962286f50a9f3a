#pragma once

// Test doubles for the layout of text windows: a recording GL with given
// matrices and real point projection, and a canvas view that shows the output
// one to one.

#include "gl/CS.h"
#include "gl/Rounding.h"
#include "text/ports/TextLayoutView.h"

#include "support/gl/RecordingGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace orvia::test {

using Rect32 = orvia::engine2d::Rect32;

// A recording GL whose matrices are given and whose projection of points is
// the real one (matrices column-major, as GL keeps them).
class MatrixGL : public RecordingGL
{
public:
    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool projectFails = false;

    // Object units are viewport pixels (y up) over a viewport of width x height.
    void PixelProjection(int width, int height)
    {
        const double m[16] = {2.0 / width, 0, 0, 0, 0, 2.0 / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        std::memcpy(projection, m, sizeof m);
        Viewport(0, 0, width, height);
    }
    void Translation(double x, double y, double z)
    {
        model[12] = x;
        model[13] = y;
        model[14] = z;
    }
    void GetDoublev(unsigned int pname, double* params) override
    {
        RecordingGL::GetDoublev(pname, params);
        if (pname == GL_MODELVIEW_MATRIX)
            std::memcpy(params, model, sizeof model);
        else if (pname == GL_PROJECTION_MATRIX)
            std::memcpy(params, projection, sizeof projection);
    }
    int Project(double x, double y, double z, const double* m, const double* p, const int* viewport, double* wx,
                double* wy, double* wz) override
    {
        if (projectFails)
            return 0;
        double eye[4];
        double clip[4];
        const double in[4] = {x, y, z, 1.0};
        for (int r = 0; r < 4; ++r)
            eye[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r] * in[3];
        for (int r = 0; r < 4; ++r)
            clip[r] = p[r] * eye[0] + p[4 + r] * eye[1] + p[8 + r] * eye[2] + p[12 + r] * eye[3];
        if (clip[3] == 0.0)
            return 0;
        *wx = viewport[0] + (clip[0] / clip[3] + 1.0) * 0.5 * viewport[2];
        *wy = viewport[1] + (clip[1] / clip[3] + 1.0) * 0.5 * viewport[3];
        *wz = (clip[2] / clip[3] + 1.0) * 0.5;
        return 1;
    }

    // The inverse of Project (the matrices inverted numerically).
    int UnProject(double wx, double wy, double wz, const double* m, const double* p, const int* viewport, double* x,
                  double* y, double* z) override
    {
        if (projectFails || viewport[2] == 0 || viewport[3] == 0)
            return 0;
        double product[16];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                product[c * 4 + r] = 0.0;
                for (int k = 0; k < 4; ++k)
                    product[c * 4 + r] += p[k * 4 + r] * m[c * 4 + k];
            }
        double inverse[16];
        if (!Invert(product, inverse))
            return 0;
        const double ndc[4] = {(wx - viewport[0]) / viewport[2] * 2.0 - 1.0, (wy - viewport[1]) / viewport[3] * 2.0 - 1.0,
                               wz * 2.0 - 1.0, 1.0};
        double out[4];
        for (int r = 0; r < 4; ++r)
            out[r] = inverse[r] * ndc[0] + inverse[4 + r] * ndc[1] + inverse[8 + r] * ndc[2] + inverse[12 + r] * ndc[3];
        if (out[3] == 0.0)
            return 0;
        *x = out[0] / out[3];
        *y = out[1] / out[3];
        *z = out[2] / out[3];
        return 1;
    }

    bool Has(const std::string& call) const
    {
        const auto calls = Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    size_t CountOf(const std::string& prefix) const
    {
        const auto calls = Calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.rfind(prefix, 0) == 0;
        }));
    }

private:
    // Gauss-Jordan inversion of a 4 x 4 matrix (column-major); false when singular.
    static bool Invert(const double* in, double* out)
    {
        double a[4][8];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                a[r][c] = in[c * 4 + r];
                a[r][c + 4] = r == c ? 1.0 : 0.0;
            }
        for (int c = 0; c < 4; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 4; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                    pivot = r;
            if (std::fabs(a[pivot][c]) < 1e-300)
                return false;
            std::swap(a[c], a[pivot]);
            const double d = a[c][c];
            for (double& v : a[c])
                v /= d;
            for (int r = 0; r < 4; ++r) {
                if (r == c)
                    continue;
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k)
                    a[r][k] -= f * a[c][k];
            }
        }
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out[c * 4 + r] = a[r][c + 4];
        return true;
    }
};

// A view that shows the output one to one: client, canvas and output sizes
// equal, boxes projected to the nearest pixels.
class FakeLayoutView : public orvia::ITextLayoutView
{
public:
    explicit FakeLayoutView(const CS& output) : canvas(output) {}

    bool HasViewAngle() const override { return viewAngle; }
    bool IsDocumentView() const override { return true; }
    void ApplyCanvasViewport(CGL&) override { ++viewportsApplied; }
    Rect32 ProjectBox(double x, double y, double width, double height) const override
    {
        return {RoundToInt(x), RoundToInt(y), RoundToInt(x + width), RoundToInt(y + height)};
    }
    void GetClientSize(double* width, double* height) const override
    {
        *width = canvas.width;
        *height = canvas.height;
    }
    void GetCanvasSize(double* width, double* height) const override
    {
        *width = canvas.width;
        *height = canvas.height;
    }
    bool IsOffscreenOutput() const override { return offscreen; }
    CS GetCanvas() const override { return canvas; }

    CS canvas;
    bool viewAngle = true;
    bool offscreen = false;
    int viewportsApplied = 0;
};

} // namespace orvia::test
