#pragma once

// CCameraPrimitive: the base of the scene cameras (render-pass category 4).
// A camera supplies the projection and the view of the scene it belongs to:
// the enable pass of the camera category hands it its node's state for the
// frame, and it loads the projection (Enable) and the view
// (ApplyViewTransform) into GL, keeping both matrices and the clip planes
// derived from them for culling, render order and screen positions.
//
// The node's animation carries the camera's position, its orientation
// (Euler angles, or the quaternion attributes when the scene uses
// quaternions) and its field of view (Focus, id 13). A camera may aim at a
// camera target (type 29) named in its record; the scene links the two
// when the target's node joins.
//
// Eye offset: while it is on, the viewing eye sits 1.2 units behind the
// camera position in the camera view. It adds 1.2 to the z of the view
// translation and to the stored convergence distance. Perspective cameras
// switch it on at a field of view of 45 degrees and off at 65.
//
// Stored record (after the base primitive's record), little-endian: int32
// version (7), int32 projection kind, 8 reserved bytes, double field of
// view, int32 eye offset (v3+), float near and far (v4+), int32 target mode
// and the narrow target name (v5+), float aspect (v6+; -1 while automatic,
// also once taken from an output), float half eye
// separation and float stored convergence (v7). A version below 1 or above
// 7, a projection kind other than 0 or 1, or a number that is not finite
// (field of view, planes, aspect, separation, convergence) is refused with
// the archive's badSchema exception, the camera left as it was.
//
// Threads: used on the thread that renders its scene, under the scene lock;
// the editor changes its settings on the user-interface thread.

#include "models3d/cameras_lights/FrustumPlanes.h"
#include "output/ports/OutputCameraView.h"
#include "scene/ports/CameraRole.h"
#include "scene/ports/RenderRoles.h"
#include "scene/primitive/Primitive.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class CAnimationState;

namespace orvia {
class MatrixMirror;
}

class CCameraPrimitive : public CPrimitive, public orvia::ICameraRole, public orvia::IViewFrustumRole
{
public:
    static constexpr int32_t kRecordVersion = 7;
    static constexpr double kDefaultFieldOfView = 45.0;
    static constexpr float kEyeDistance = 1.2f;
    enum ProjectionKind : int32_t { kOrthographic = 0, kPerspective = 1 };
    // Bits of the output's eye word in an off-screen pass.
    static constexpr uint32_t kEyeMono = orvia::IOutputCameraView::kEyeMono;
    static constexpr uint32_t kEyeRight = orvia::IOutputCameraView::kEyeRight;
    static constexpr uint32_t kEyeLeft = orvia::IOutputCameraView::kEyeLeft;

    ~CCameraPrimitive() override;

    // ---- process-wide defaults: new cameras copy them ----
    static double GetDefaultFieldOfView() { return kDefaultFieldOfView; }
    static double GetDefaultConvergence();
    static void SetDefaultConvergence(double convergence);
    static double GetDefaultInterocularDistance();
    static void SetDefaultInterocularDistance(double distance);
    // Projection mode, identity, then a 45-degree perspective of aspect 1,
    // near 0.001 and far 100: the projection of a draw without a camera.
    static void LoadDefaultProjection();

    // ---- the frame's projection and view ----
    using CPrimitive::Enable;
    // Loads the projection for the state (with the pick matrix while GL
    // selects) and keeps it; nothing for a null state.
    virtual void Enable(CAnimationState* state) = 0;
    // Loads the projection from the stored values alone (no pick matrix, no
    // animated field of view).
    virtual void ApplyProjection() = 0;
    // Loads the camera view for the state and keeps it.
    virtual void ApplyViewTransform(CAnimationState* state);
    // The view of a camera whose transformation is bound to an imported
    // camera: eye, interest and up come from the binding.
    virtual void ApplyExternalView(CAnimationState* state);
    // The enable pass: the projection, then the view.
    void EnableWithState(CAnimationState* state) override;
    // Model-view = identity, then, with a state at `frame` (-1: the current
    // frame), the negated position and a look along -z.
    void ApplyTranslationView(int32_t frame);

    // ---- settings ----
    int32_t GetProjectionKind() const { return m_projectionKind; }
    double GetFieldOfView() const { return m_fieldOfView; }
    // Stores the field of view; a perspective camera turns the eye offset on
    // at 45 degrees and off at 65 (within a float's epsilon).
    void SetFieldOfView(double degrees);
    bool IsFieldOfViewFixed() const { return m_fieldOfViewFixed; }
    void SetFieldOfViewFixed(bool fixed) { m_fieldOfViewFixed = fixed; }
    bool IsEyeOffset() const { return m_eyeOffset; }
    void SetEyeOffset(bool on) { m_eyeOffset = on; }
    float GetNearPlane() const { return m_nearPlane; }
    float GetFarPlane() const { return m_farPlane; }
    void SetNearPlane(float value) { m_nearPlane = value; }
    void SetFarPlane(float value) { m_farPlane = value; }
    // The stored aspect: -1 means the display aspect of the output, taken
    // and kept the first time GetAspect needs it. A camera whose aspect was
    // taken that way still stores -1: the message shows at the aspect of
    // whichever output it is read into, not that of the first one it drew on.
    static constexpr float kAutomaticAspect = -1.0f;
    float GetStoredAspect() const { return m_aspect; }
    bool IsAspectAutomatic() const { return m_aspect == kAutomaticAspect || m_aspectTaken; }
    // The aspect GetAspect answers, without taking the display's (a page
    // that only shows it must not fix it before the output is up).
    float GetShownAspect() const { return m_aspect == kAutomaticAspect ? GetDisplayAspect() : m_aspect; }
    void SetInterocularDistance(float distance) { m_halfEyeSeparation = distance * 0.5f; }
    double GetInterocularDistance() const { return static_cast<double>(m_halfEyeSeparation) * 2.0; }
    float GetHalfEyeSeparation() const { return m_halfEyeSeparation; }
    // The stored value holds the convergence plus 1.2 while the eye offset is on.
    void SetConvergence(float convergence);
    double GetConvergence() const;
    float GetStoredConvergence() const { return m_storedConvergence; }
    void SetTargetMode(int32_t mode) { m_targetMode = mode; }
    void SetTargetName(const std::string& name) { m_targetName = name; }
    const std::string& GetTargetNameNarrow() const { return m_targetName; }
    CPrimitive* GetTarget() const { return m_target; }
    // The pick region of a selection draw: a window point and a size.
    void SetPickRegion(int32_t x, int32_t y, int32_t width, int32_t height);
    void GetPickPoint(int32_t* x, int32_t* y) const;
    // While GL selects, multiplies in the pick matrix of the pick region.
    void ApplyPickMatrix(orvia::MatrixMirror& projection);

    // ---- kept matrices, planes and visibility ----
    const std::array<double, 16>& GetModelViewMatrix() const { return m_modelView; }
    const std::array<double, 16>& GetKeptProjectionMatrix() const { return m_projection; }
    // The six planes (left, right, top, bottom, far, near) of the kept
    // projection × kept model-view.
    void ExtractFrustumPlanes(float out[24]) const;
    const orvia::FrustumPlanes::Planes& GetFrustumPlanes() const { return m_frustumPlanes; }
    // The primitive's bounding box, placed by the model-view matrix its last
    // transform kept, against the clip planes of the kept projection (the
    // kept matrix already holds the camera view): 0 inside, 1 outside, 2
    // crossing (told only for a node with children). Before the camera has
    // loaded a projection every box is inside.
    int ClassifyBox(CPrimitive* primitive) const;
    // Exactly one of the X and Y rotations at (frame, field), whole degrees
    // in 0..359, lies in 91..269.
    bool IsFacingBackward(int32_t frame, int32_t field);
    // Multiplies the current GL matrix by the eye offset after taking the
    // field of view from Focus at frame 0 (unless fixed); false without a
    // node. Returns whether the eye offset is on.
    bool ApplyEyeOffset();

    // ---- CPrimitive ----
    void Serialize(CArchive& ar) override;
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool AddDefaultKeysTo(CTransformation* transformation) override;
    bool IsVisible() override;

    // ---- ICameraRole ----
    int32_t GetTargetMode() const override { return m_targetMode; }
    QString GetTargetName() const override;
    void LinkTarget(CPrimitive* target) override;
    float GetAspect() const override;
    void SetAspect(float aspect) override
    {
        m_aspect = aspect;
        m_aspectTaken = false;
    }
    int32_t GetRecordVersion() const override { return m_recordVersion; }
    bool GetViewMatrix(double matrix[16]) const override;
    bool GetEyeOffsetFlag() const override { return m_eyeOffset; }
    void ApplyEyeOffset(CGL* gl) override;
    void GetEyeOffsetMatrix(double matrix[16]) const override;
    // The projection the camera would load now (computed, GL untouched).
    bool GetProjectionMatrix(double matrix[16]) const override = 0;
    // The camera view at a frame, as ApplyViewTransform and Enable would
    // build it there in the camera view angle (no editing dolly).
    bool GetViewAt(int32_t frame, double projection[16], double view[16]) const override;

    // ---- IViewFrustumRole ----
    bool IsInViewFrustum(CPrimitive& primitive) override;

protected:
    CCameraPrimitive();
    void SetProjectionKind(int32_t kind) { m_projectionKind = kind; }
    // The display aspect of the output standard (1 without a height).
    float GetDisplayAspect() const;
    // Keeps the projection mirrored by `projection` (and reads GL's back
    // when the driver answers); with `planes` the clip planes follow it.
    void KeepProjection(const orvia::MatrixMirror& projection, bool planes);
    void KeepModelView(const orvia::MatrixMirror& modelView);
    // The state's frame buffer view is the camera view (index 0), or there
    // is no frame buffer to say otherwise.
    bool InCameraViewAngle() const;
    bool HasFrameBuffer() const;
    // The camera side of the output (null: the output has none, or there is
    // no output).
    const orvia::IOutputCameraView* GetOutputCameraView() const;
    // The eye word of the pass (both eyes without the output's camera side).
    uint32_t GetEyeFlags() const;
    // The target's state at the state's frame and field; null without.
    CAnimationState* TargetState(const CAnimationState& state) const;
    // The Focus of the node's state at its start frame; false without.
    bool StartFocus(double* focus) const;
    // The node's state at `frame`, held at its first or last state outside
    // its frames; null without a node or a state.
    CAnimationState* StateAt(int32_t frame) const;
    // The projection Enable loads for a state (without the pick matrix);
    // by default the one GetProjectionMatrix computes.
    virtual void ProjectionFor(const CAnimationState& state, double matrix[16]) const;

    // The readings of the view for a state: rotations, position, the
    // quaternion, whether the view turns and moves, and the point looked at
    // (the target's position when the camera is aimed at a target with a
    // state there, rx and ry then 0; else (0, 0, -1)).
    struct ViewInputs
    {
        double rx = 0.0, ry = 0.0, rz = 0.0;
        double x = 0.0, y = 0.0, z = 0.0;
        // z with the eye offset in the camera view.
        double ze = 0.0;
        float quaternion[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        bool quaternions = false;
        bool rotating = false;
        bool translating = false;
        bool targeted = false;
        double look[3] = {0.0, 0.0, -1.0};
    };
    ViewInputs ReadView(const CAnimationState& state) const;
    // The camera's turn, step and look for the readings, multiplied onto
    // `view` (nothing for a camera that neither turns nor moves).
    virtual void ComposeView(orvia::MatrixMirror& view, const ViewInputs& in) const;
    // Rotates by the quaternion (x, y, z, w) through its axis and angle.
    static void RotateByQuaternion(orvia::MatrixMirror& view, const float quaternion[4]);

private:
    void ApplyEditingDolly(orvia::MatrixMirror& view, const ViewInputs& inputs);
    void LoadRecord(CArchive& ar);
    void StoreRecord(CArchive& ar) const;

    static std::atomic<double> s_defaultConvergence;
    static std::atomic<double> s_defaultInterocularDistance;

    int32_t m_recordVersion = kRecordVersion;
    int32_t m_projectionKind = kOrthographic;
    int32_t m_targetMode = 0;
    double m_fieldOfView = kDefaultFieldOfView;
    float m_nearPlane = 0.01f;
    float m_farPlane = 100.0f;
    mutable float m_aspect = kAutomaticAspect; // taken from the output on first use
    mutable bool m_aspectTaken = false;        // m_aspect holds the automatic aspect taken
    float m_halfEyeSeparation = 0.0f;
    float m_storedConvergence = 0.0f;
    int32_t m_pickX = 0;
    int32_t m_pickY = 0;
    int32_t m_pickHeight = 4;
    int32_t m_pickWidth = 4;
    CPrimitive* m_target = nullptr; // not owned; linked by the scene
    std::string m_targetName;        // narrow (Windows-1252), as stored
    bool m_fieldOfViewFixed = false;
    bool m_eyeOffset = true;
    std::array<double, 16> m_modelView{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> m_modelViewFloat{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<double, 16> m_projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> m_projectionFloat{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    orvia::FrustumPlanes::Planes m_frustumPlanes{};
    // The planes of the kept projection alone, in eye space (culling).
    orvia::FrustumPlanes::Planes m_eyePlanes{};
    // No projection loaded yet: every box counts as inside.
    bool m_hasEyePlanes = false;
};
