#include "templates3d/characters/extrusion/GluTessellator.h"

#include "platform/egl/GLHeaders.h"

#include <GL/glu.h>

#include <deque>
#include <memory>

namespace orvia::extrusion {

namespace {

// A point handed to the tessellator: its coordinates (which must stay where
// they are until the polygon ends) and its number.
struct TessPoint
{
    GLdouble xyz[3] = {0.0, 0.0, 0.0};
    uint32_t number = 0;
};

// What one run collects.
struct Run
{
    std::deque<TessPoint> points;   // stable addresses
    uint32_t inputCount = 0;
    bool boundaries = false;
    bool failed = false;
    std::vector<Contour>* loops = nullptr;
    GluTessellator::Triangulation* triangulation = nullptr;
    std::vector<uint32_t> pending;   // the current triangle or loop
};

struct TessDeleter
{
    void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

void APIENTRY OnBegin(GLenum, void* data)
{
    static_cast<Run*>(data)->pending.clear();
}

void APIENTRY OnVertex(void* vertex, void* data)
{
    Run* run = static_cast<Run*>(data);
    const TessPoint* point = static_cast<const TessPoint*>(vertex);
    run->pending.push_back(point->number);
    if (!run->boundaries && run->pending.size() == 3) {
        run->triangulation->triangles.push_back({run->pending[0], run->pending[1], run->pending[2]});
        run->pending.clear();
    }
}

Point2 PointOf(const Run& run, uint32_t number)
{
    const TessPoint& p = run.points[number];
    return {p.xyz[0], p.xyz[1]};
}

void APIENTRY OnEnd(void* data)
{
    Run* run = static_cast<Run*>(data);
    if (run->boundaries) {
        Contour loop;
        for (uint32_t number : run->pending)
            loop.push_back(PointOf(*run, number));
        if (loop.size() >= 3)
            run->loops->push_back(std::move(loop));
    }
    run->pending.clear();
}

// Asking for an edge flag callback makes the tessellator give plain triangles
// (no fans or strips).
void APIENTRY OnEdgeFlag(GLboolean, void*) {}

void APIENTRY OnCombine(GLdouble coords[3], void* vertices[4], GLfloat[4], void** out, void* data)
{
    Run* run = static_cast<Run*>(data);
    // A point at the place of one it merges keeps that point's number.
    for (int i = 0; i < 4; ++i) {
        auto* original = static_cast<TessPoint*>(vertices[i]);
        if (original && original->xyz[0] == coords[0] && original->xyz[1] == coords[1]) {
            *out = original;
            return;
        }
    }
    TessPoint made;
    made.xyz[0] = coords[0];
    made.xyz[1] = coords[1];
    made.number = static_cast<uint32_t>(run->points.size());
    run->points.push_back(made);
    if (run->triangulation)
        run->triangulation->madePoints.push_back({coords[0], coords[1]});
    *out = &run->points.back();
}

void APIENTRY OnError(GLenum, void* data)
{
    static_cast<Run*>(data)->failed = true;
}

bool RunTessellator(const std::vector<Contour>& contours, Run& run)
{
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess)
        return false;
    using Callback = _GLUfuncptr;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<Callback>(&OnBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<Callback>(&OnEnd));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&OnError));
    if (!run.boundaries)
        gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&OnEdgeFlag));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessProperty(tess.get(), GLU_TESS_BOUNDARY_ONLY, run.boundaries ? GL_TRUE : GL_FALSE);
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    // Every point first, so that the deque holds the input before any made point.
    for (const Contour& contour : contours) {
        for (const Point2& p : contour) {
            TessPoint point;
            point.xyz[0] = p.x;
            point.xyz[1] = p.y;
            point.number = static_cast<uint32_t>(run.points.size());
            run.points.push_back(point);
        }
    }
    run.inputCount = static_cast<uint32_t>(run.points.size());
    gluTessBeginPolygon(tess.get(), &run);
    uint32_t number = 0;
    for (const Contour& contour : contours) {
        gluTessBeginContour(tess.get());
        for (std::size_t i = 0; i < contour.size(); ++i, ++number)
            gluTessVertex(tess.get(), run.points[number].xyz, &run.points[number]);
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    return !run.failed;
}

} // namespace

bool GluTessellator::Boundaries(const std::vector<Contour>& contours, std::vector<Contour>* out)
{
    out->clear();
    Run run;
    run.boundaries = true;
    run.loops = out;
    return RunTessellator(contours, run);
}

bool GluTessellator::Triangulate(const std::vector<Contour>& contours, Triangulation* out)
{
    *out = Triangulation{};
    Run run;
    run.triangulation = out;
    return RunTessellator(contours, run);
}

} // namespace orvia::extrusion
