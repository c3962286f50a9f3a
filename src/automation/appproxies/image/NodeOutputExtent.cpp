#include "automation/appproxies/image/NodeOutputExtent.h"

#include "output/framebuffer/FrameBuffer.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CameraRole.h"
#include "scene/primitive/Primitive.h"
#include "text/window/Window2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orvia::automation {

namespace {

// The raster's projection without a camera: glOrtho(0, width, 0, height,
// -depth, depth), column-major.
void RasterProjection(int32_t width, int32_t height, double projection[16])
{
    std::fill(projection, projection + 16, 0.0);
    const double depth = CFrameBuffer::kRasterDepth;
    projection[0] = 2.0 / std::max(width, 1);
    projection[5] = 2.0 / std::max(height, 1);
    projection[10] = -1.0 / depth;
    projection[12] = -1.0;
    projection[13] = -1.0;
    projection[15] = 1.0;
}

struct WindowBox
{
    double left = std::numeric_limits<double>::max();
    double right = -std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::max();
    double top = -std::numeric_limits<double>::max();
    bool any = false;
};

void AddNode(CNode& node, const int32_t viewport[4], const double projection[16], WindowBox* box)
{
    if (CPrimitive* primitive = node.GetPrimitive()) {
        const float* stored = primitive->GetStoredMatrix();
        double modelView[16];
        std::copy(stored, stored + 16, modelView);
        double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
        if (primitive->GetScreenRect(&left, &right, &bottom, &top, viewport, modelView, projection)) {
            box->left = std::min(box->left, left);
            box->right = std::max(box->right, right);
            box->bottom = std::min(box->bottom, bottom);
            box->top = std::max(box->top, top);
            box->any = true;
        }
    }
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child))
        AddNode(*child, viewport, projection, box);
}

} // namespace

bool NodeOutputExtent(CNode& node, int32_t width, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                      int32_t* bottom)
{
    if (width <= 0 || height <= 0)
        return false;
    double projection[16];
    CSceneGraph* scene = node.GetScene();
    const auto* camera = scene ? dynamic_cast<const ICameraRole*>(scene->GetCamera()) : nullptr;
    if (!camera || !camera->GetProjectionMatrix(projection))
        RasterProjection(width, height, projection);
    const int32_t viewport[4] = {0, 0, width, height};
    WindowBox box;
    AddNode(node, viewport, projection, &box);
    if (!box.any)
        return false;
    // Window rows count up from the bottom; the picture's go down from the top.
    const auto clampX = [&](double x) { return static_cast<int32_t>(std::clamp(x, 0.0, static_cast<double>(width))); };
    const auto clampY = [&](double y) { return static_cast<int32_t>(std::clamp(y, 0.0, static_cast<double>(height))); };
    *left = clampX(std::floor(box.left));
    *right = clampX(std::ceil(box.right));
    *top = height - clampY(std::ceil(box.top));
    *bottom = height - clampY(std::floor(box.bottom));
    return *right > *left && *bottom > *top;
}

namespace {

// A rectangle of window units (from the window's top left, `raster` the
// window's size in them) placed in the box the window was drawn in.
bool PlaceInWindowBox(const CWindow2D& window, int32_t height, const double units[4], double rasterWidth,
                      double rasterHeight, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    const std::array<int32_t, 4>& scissor = window.GetScissor(); // x, y from the bottom, width, height
    if (scissor[2] <= 0 || scissor[3] <= 0 || rasterWidth <= 0.0 || rasterHeight <= 0.0 || height <= 0)
        return false;
    const double scaleX = scissor[2] / rasterWidth;
    const double scaleY = scissor[3] / rasterHeight;
    const int32_t boxTop = height - scissor[1] - scissor[3];
    // Nothing of the window is drawn outside its box.
    const auto across = [&](double x) { return std::clamp(x, 0.0, rasterWidth) * scaleX; };
    const auto down = [&](double y) { return std::clamp(y, 0.0, rasterHeight) * scaleY; };
    *left = scissor[0] + static_cast<int32_t>(std::floor(across(units[0])));
    *top = boxTop + static_cast<int32_t>(std::floor(down(units[1])));
    *right = scissor[0] + static_cast<int32_t>(std::ceil(across(units[2])));
    *bottom = boxTop + static_cast<int32_t>(std::ceil(down(units[3])));
    return *right > *left && *bottom > *top;
}

} // namespace

bool WindowRectOnOutput(const CWindow2D& window, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom)
{
    const auto& place = window.GetWindowRect();
    const double units[4] = {static_cast<double>(*left - place.left), static_cast<double>(*top - place.top),
                             static_cast<double>(*right - place.left), static_cast<double>(*bottom - place.top)};
    return PlaceInWindowBox(window, height, units, place.right - place.left, place.bottom - place.top, left, top,
                            right, bottom);
}

bool FieldRectOnOutput(const CWindow2D& window, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom)
{
    // Canvas pixels are window units times the view scales from the
    // window's canvas origin.
    const auto& origin = window.GetCanvasRect();
    const auto scales = window.GetViewScales();
    if (!(scales[0] > 0.0f) || !(scales[1] > 0.0f))
        return false;
    const double units[4] = {(*left - origin.left) / scales[0], (*top - origin.top) / scales[1],
                             (*right - origin.left) / scales[0], (*bottom - origin.top) / scales[1]};
    return PlaceInWindowBox(window, height, units, window.GetWidth(), window.GetHeight(), left, top, right, bottom);
}

} // namespace orvia::automation
