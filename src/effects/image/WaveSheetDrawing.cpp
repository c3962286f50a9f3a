#include "effects/image/WaveSheetDrawing.h"

#include "effects/image/WaveGrid.h"
#include "platform/egl/GLHeaders.h"

namespace orvia::image {

namespace {

void Normal(const WavePoint& o, const WavePoint& a, const WavePoint& b)
{
    // (a - o) x (b - o)
    const double ax = a.x - o.x, ay = a.y - o.y, az = a.z - o.z;
    const double bx = b.x - o.x, by = b.y - o.y, bz = b.z - o.z;
    glNormal3d(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

void SheetCorner(const WavePoint& point)
{
    glTexCoord2d(point.s, point.t);
    glVertex3d(point.x, point.y, point.z);
}

} // namespace

void DrawWaveSheet(const CWaveGrid& grid)
{
    glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < grid.Columns(); ++i) {
        for (int32_t j = 0; j < grid.Rows(); ++j) {
            const WavePoint& a = grid.At(i, j);
            const WavePoint& b = grid.At(i, j + 1);
            const WavePoint& c = grid.At(i + 1, j);
            const WavePoint& d = grid.At(i + 1, j + 1);
            Normal(a, c, b);
            SheetCorner(a);
            SheetCorner(b);
            SheetCorner(c);
            Normal(c, d, b);
            SheetCorner(c);
            SheetCorner(b);
            SheetCorner(d);
        }
    }
    glEnd();
}

} // namespace orvia::image
