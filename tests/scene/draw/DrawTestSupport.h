#pragma once

// Helpers of the drawing tests: primitives that note their draws and hooks in
// one event log, a 3D template and a camera in the roles the render order asks
// for, and a recording CGL that answers Origin and Project with real numbers.
// The output the tests draw into is the shared FakeSceneOutput.

#include "support/scene/FakeSceneOutput.h"
#include "support/scene/SceneTestSupport.h"

#include "gl/CS.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/RenderRoles.h"
#include "scene/ports/SceneManagerAccess.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/Primitive.h"
#include "support/gl/RecordingGL.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace orvia::test {

// An overlay scene manager: while it is active, a scene that one of its play
// items holds is on output.
class OverlayManager : public orvia::ISceneManager
{
public:
    bool IsActive() const override { return active; }
    void ReinsertScene(CSceneGraph&, const std::function<void()>& change) override { change(); }
    bool ChangeScenePriority(CSceneGraph&, int32_t) override { return false; }
    bool active = true;
};

// Puts the scene on output and running (the scene animates: its play item's
// pending play-state word has the running bit), or takes it off output.
inline void SetAnimating(CSceneGraph& scene, OverlayManager& manager, bool on)
{
    if (on) {
        scene.AttachSceneElements(&manager);
        scene.SetPendingPlayStateWord(0x4);
    } else {
        scene.DetachSceneElements();
    }
}

// Orders the scene by depth alone: no group priority (order flag 0) and no
// polygon offset (order flag 4).
inline void OrderByDepthAlone(CSceneGraph& scene)
{
    scene.SetOrderFlag(0, false);
    scene.SetOrderFlag(4, false);
}

// Notes "<label> draw", "<label> pre" (pre-frame hook) and "<label> post"
// (post-frame hook) in the log.
class NotingPrimitive : public TestPrimitive
{
public:
    NotingPrimitive(int32_t typeId, EventLog* log, std::string label)
        : TestPrimitive(typeId), m_events(log), m_name(std::move(label))
    {
    }
    void Draw(CAnimationState*, const int32_t*, int32_t) override { Note("draw"); }
    void PrepareFrameEffects(int32_t) override { Note("pre"); }
    void ApplyNodeEffects(CNode*) override { Note("post"); }
    const std::string& Label() const { return m_name; }

protected:
    void Note(const char* what)
    {
        if (m_events) {
            m_events->Note(m_name + " " + what);
        }
    }

private:
    EventLog* m_events;
    std::string m_name;
};

// A 3D template that orders its characters one by one (or not).
class TemplatePrimitive : public NotingPrimitive, public orvia::ITemplateRenderRole
{
public:
    TemplatePrimitive(EventLog* log, std::string label) : NotingPrimitive(orvia::ptype::Template3D, log, label) {}
    bool OrdersChildrenSeparately() const override { return separately; }
    bool DrawsAsOnePiece() const override { return onePiece; }
    bool DrawsThroughFilterPass() const override { return filtered; }
    bool PassesCheck() const override { return passes; }
    bool CanKeyPlaybackEvents() const override { return keyable; }

    bool separately = true;
    bool onePiece = false;
    bool filtered = false;
    bool passes = true;
    bool keyable = true;
};

// A camera that answers the view-frustum test from a list of primitives
// that lie outside.
class FrustumCamera : public NotingPrimitive, public orvia::IViewFrustumRole
{
public:
    explicit FrustumCamera(EventLog* log = nullptr) : NotingPrimitive(orvia::ptype::PerspectiveCamera, log, "camera") {}
    bool IsInViewFrustum(CPrimitive& primitive) override
    {
        ++tests;
        return std::find(outside.begin(), outside.end(), &primitive) == outside.end();
    }
    std::vector<CPrimitive*> outside;
    int tests = 0;
};

// Origin answers the queued eye-space positions (then 0); Project is
// gluProject's arithmetic; GetDoublev answers the model-view matrix last
// loaded with LoadMatrixd (identity at first).
class GeometryGL : public RecordingGL
{
public:
    void Origin(float* x, float* y, float* z) override
    {
        RecordingGL::Origin(x, y, z);
        *x = 0.0f;
        *y = 0.0f;
        *z = 0.0f;
        if (!origins.empty()) {
            *z = origins.front();
            origins.pop_front();
        }
    }
    void LoadMatrixd(const double* m) override
    {
        RecordingGL::LoadMatrixd(m);
        std::copy(m, m + 16, modelview);
    }
    void GetDoublev(unsigned int pname, double* params) override
    {
        RecordingGL::GetDoublev(pname, params);
        std::copy(modelview, modelview + 16, params);
    }
    int Project(double x, double y, double z, const double* model, const double* proj, const int* viewport,
                double* wx, double* wy, double* wz) override
    {
        double eye[4];
        double clip[4];
        const double in[4] = {x, y, z, 1.0};
        for (int row = 0; row < 4; ++row) {
            eye[row] = 0.0;
            for (int col = 0; col < 4; ++col) {
                eye[row] += model[col * 4 + row] * in[col];
            }
        }
        for (int row = 0; row < 4; ++row) {
            clip[row] = 0.0;
            for (int col = 0; col < 4; ++col) {
                clip[row] += proj[col * 4 + row] * eye[col];
            }
        }
        if (clip[3] == 0.0) {
            return 0;
        }
        *wx = viewport[0] + viewport[2] * (clip[0] / clip[3] + 1.0) / 2.0;
        *wy = viewport[1] + viewport[3] * (clip[1] / clip[3] + 1.0) / 2.0;
        *wz = (clip[2] / clip[3] + 1.0) / 2.0;
        return 1;
    }
    std::deque<float> origins;
    double modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

inline size_t CountOf(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

} // namespace orvia::test
