#pragma once

// CWindowNodeServices: what a text window asks of its scene node while it
// plays, computed here so that the window's members only pass their values:
//
//   GetTypeOnReveal   how far one type-on unit (a text block, numbered from 1)
//                     has faded in at the display frame;
//   IsStoppedAtPause  whether the window stands at its centre pause, releasing
//                     the node's pending pause otherwise;
//   ConvertPositionKeysForCamera
//                     moves the node's position keys so that each keeps its
//                     window position at the depth of a point 1.2 units
//                     further along Z (used when a window switches to the
//                     scene camera).
//
// Threads: the calls touch the node's transformations; callers hold the
// scene lock as for any key edit.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class CNode;
class CTransformation;

class CWindowNodeServices
{
public:
    // The reveal step per frame (a unit fades in over four frames) and per field.
    static constexpr float kRevealStepFrame = 0.25f;
    static constexpr float kRevealStepField = 0.125f;
    // The pause mode that stops a window at its centre.
    static constexpr int32_t kPauseModeStop = 6;
    // How far along Z the depth point of the camera conversion lies.
    static constexpr double kCameraDepthOffset = 1.2;

    // What the reveal of one unit depends on. The window fills the first
    // group; ReadNode fills the node's part.
    struct TypeOnInputs
    {
        bool hasRecord = false;        // a text block was given
        bool hasOwnerNode = false;
        int32_t kind = 0;              // the window's kind; 6 is type-on
        bool fadeOption = false;       // the window's first type-on option (fade units in)
        int32_t typeOnTotal = -1;      // units in all
        int32_t typeOnPos = -1;        // the last unit shown so far
        int32_t unitNumber = 0;        // the block's unit number
        bool hasFrameBuffer = false;
        bool rendersFields = false;    // the frame buffer renders fields
        int32_t currentField = 0;
        int32_t displayFrame = 0;      // the frame buffer's display frame
        // The node's part.
        bool hasAnimationState = false;
        int32_t effectPctFrame = -1;   // the frame of the largest EffectPct key (-1 none)
        int32_t nodeStart = 0;         // the node's start frame
    };

    // The reveal 0..1 of the unit (see TypeOnInputs).
    static float GetTypeOnReveal(const TypeOnInputs& in);
    // Fills the node's part of the inputs (and hasOwnerNode) from a node or null.
    static void ReadNode(const CNode* node, TypeOnInputs& in);

    // Resets the window's last play counter to -1. True when the pause mode at
    // the node's start frame is the stop mode; otherwise the node's pending
    // pause is released and the answer is whether one was pending. False
    // without a node.
    static bool IsStoppedAtPause(CNode* node, std::atomic<int32_t>& lastPlayCounter);

    // Window projection of the view the window is drawn in: object point to
    // window point (x, y, depth) and back.
    using Point3 = std::array<double, 3>;
    struct Projection
    {
        std::function<Point3(const Point3&)> project;
        std::function<Point3(const Point3&)> unproject;
    };
    // For every transformation of the node and every frame with an X, Y or Z
    // position key (from the last backwards): the position there is moved to
    // keep its window point at the depth of the point 1.2 further along Z;
    // the keys that existed take the new values. Returns the keys changed.
    // Without both projection functions nothing changes.
    static int32_t ConvertPositionKeysForCamera(CNode& node, const Projection& projection);

private:
    static int32_t ConvertTransformation(CTransformation& transformation, const Projection& projection);
    static double PositionAt(const CTransformation& transformation, int32_t attribute, int32_t frame, bool* keyed);
};
