#pragma once

// CanvasPathClipboard: what the canvas view's motion-path commands copied:
// the coordinates of one path point, each on its own (a coordinate still at
// kNotCopied was not copied), and a whole path's segments, their key-point
// frames with them; and what a path command works on.

#include <array>
#include <memory>

class C3DMotionPath;
class CNode;
class CPrimitive;

namespace orvia::views {

struct CanvasPathClipboard
{
    static constexpr float kNotCopied = 99999.0f;
    std::array<float, 3> point{kNotCopied, kNotCopied, kNotCopied};
    std::shared_ptr<const C3DMotionPath> path; // null: no path copied

    static bool IsCopied(float coordinate) { return coordinate != kNotCopied; }
};

// The selected object of a path command, the path it shows (its own or an
// ancestor's), that path's owner and the node whose position keys the path
// follows.
struct PathCommandTarget
{
    CNode* node = nullptr;
    CPrimitive* primitive = nullptr;
    C3DMotionPath* path = nullptr;
    CPrimitive* pathOwner = nullptr;
    CNode* keyNode = nullptr;
};

} // namespace orvia::views
