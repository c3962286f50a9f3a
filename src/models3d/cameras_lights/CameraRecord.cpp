// CCameraPrimitive: the stored camera record.

#include "models3d/cameras_lights/CameraPrimitive.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/log/Logger.h"

#include <cmath>

namespace {

[[noreturn]] void Refuse(const char* what)
{
    CLogger::Instance().Log(7, "Primitive Load", "Camera record refused: %s", what);
    throw CArchiveException(CArchiveException::badSchema);
}

void RequireFinite(double value, const char* what)
{
    if (!std::isfinite(value)) {
        Refuse(what);
    }
}

} // namespace

void CCameraPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        StoreRecord(ar);
        return;
    }
    LoadRecord(ar);
    LinkTarget(nullptr);
    m_fieldOfViewFixed = true;
    // The projection of the loaded values goes to GL once; an automatic
    // aspect stays automatic (it is taken when the camera is drawn), so that
    // storing the camera again writes what was read.
    const float aspect = m_aspect;
    const bool taken = m_aspectTaken;
    ApplyProjection();
    m_aspect = aspect;
    m_aspectTaken = taken;
}

void CCameraPrimitive::StoreRecord(CArchive& ar) const
{
    ar << kRecordVersion << m_projectionKind << 0.0 << m_fieldOfView << static_cast<int32_t>(m_eyeOffset ? 1 : 0)
       << m_nearPlane << m_farPlane << m_targetMode << m_targetName
       << (IsAspectAutomatic() ? kAutomaticAspect : m_aspect) << m_halfEyeSeparation
       << m_storedConvergence;
}

void CCameraPrimitive::LoadRecord(CArchive& ar)
{
    int32_t version = 0;
    ar >> version;
    if (version < 1 || version > kRecordVersion) {
        Refuse("unknown version");
    }
    int32_t kind = 0;
    double reserved = 0.0;
    double fieldOfView = 0.0;
    ar >> kind >> reserved >> fieldOfView;
    if (kind != kOrthographic && kind != kPerspective) {
        Refuse("unknown projection kind");
    }
    RequireFinite(fieldOfView, "field of view");
    bool eyeOffset = false;
    if (version >= 3) {
        int32_t word = 0;
        ar >> word;
        eyeOffset = word == 1;
    }
    float nearPlane = 0.01f;
    float farPlane = 100.0f;
    if (version >= 4) {
        ar >> nearPlane >> farPlane;
        RequireFinite(nearPlane, "near plane");
        RequireFinite(farPlane, "far plane");
    }
    int32_t targetMode = 0;
    std::string targetName = m_targetName;
    if (version >= 5) {
        ar >> targetMode >> targetName;
    }
    float aspect = m_aspect;
    if (version >= 6) {
        ar >> aspect;
        RequireFinite(aspect, "aspect");
    }
    float halfSeparation = m_halfEyeSeparation;
    float convergence = m_storedConvergence;
    if (version >= 7) {
        ar >> halfSeparation >> convergence;
        RequireFinite(halfSeparation, "eye separation");
        RequireFinite(convergence, "convergence");
    }
    // Every field read: the camera changes only for a whole record.
    m_recordVersion = version;
    m_projectionKind = kind;
    m_fieldOfView = fieldOfView;
    m_eyeOffset = eyeOffset;
    m_nearPlane = nearPlane;
    m_farPlane = farPlane;
    m_targetMode = targetMode;
    m_targetName = std::move(targetName);
    m_aspect = aspect;
    if (version >= 6) {
        m_aspectTaken = false;
    }
    m_halfEyeSeparation = halfSeparation;
    m_storedConvergence = convergence;
}
