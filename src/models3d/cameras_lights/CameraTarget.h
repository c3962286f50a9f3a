#pragma once

// CCameraTarget (type 29): the point a camera looks at. Its node's position
// is the look-at point; it is drawn only as an editing aid, a small sphere
// in a colour chosen at construction whose size follows its distance to the
// eye, so that it keeps its apparent size. The scene links it to the camera
// that names it; the target never owns the camera.
//
// Like the cameras and lights it is not copied with the selection, and the
// editor draws no outline around it.
//
// Stored form: after the base primitive's record, an int32 version (1),
// read and ignored. The colour and the camera link are not stored.

#include "scene/ports/CameraRole.h"
#include "scene/primitive/Primitive.h"

class CCameraTarget : public CPrimitive, public orvia::ICameraTargetRole
{
public:
    explicit CCameraTarget(CPrimitive* camera = nullptr);
    ~CCameraTarget() override;

    CPrimitive* GetCamera() const { return m_camera; }
    const float* GetColor() const { return m_color; }

    // ---- ICameraTargetRole ----
    void SetCamera(CPrimitive* camera) override { m_camera = camera; }

    // ---- CPrimitive ----
    void Serialize(CArchive& ar) override;
    bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field) override;
    bool SetupTextureState(bool enable) override;
    // A marker, not an object: the editor never outlines it (false).
    bool DrawOutline(const HandleRequest* request, CGL* gl) override;

private:
    void ChooseColor();

    CPrimitive* m_camera = nullptr; // not owned
    float m_color[3] = {1.0f, 1.0f, 1.0f};
};
