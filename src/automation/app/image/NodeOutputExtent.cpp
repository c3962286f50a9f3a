#include "automation/app/image/NodeOutputExtent.h"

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

bool WindowRectOnOutput(const CWindow2D& window, int32_t height, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom)
{
    const std::array<int32_t, 4>& scissor = window.GetScissor(); // x, y from the bottom, width, height
    const auto& place = window.GetWindowRect();
    const int32_t windowWidth = place.right - place.left;
    const int32_t windowHeight = place.bottom - place.top;
    if (scissor[2] <= 0 || scissor[3] <= 0 || windowWidth <= 0 || windowHeight <= 0 || height <= 0)
        return false;
    const double scaleX = static_cast<double>(scissor[2]) / windowWidth;
    const double scaleY = static_cast<double>(scissor[3]) / windowHeight;
    const int32_t boxTop = height - scissor[1] - scissor[3];
    *left = scissor[0] + static_cast<int32_t>(std::floor((*left - place.left) * scaleX));
    *right = scissor[0] + static_cast<int32_t>(std::ceil((*right - place.left) * scaleX));
    *top = boxTop + static_cast<int32_t>(std::floor((*top - place.top) * scaleY));
    *bottom = boxTop + static_cast<int32_t>(std::ceil((*bottom - place.top) * scaleY));
    return *right > *left && *bottom > *top;
}

} // namespace orvia::automation
