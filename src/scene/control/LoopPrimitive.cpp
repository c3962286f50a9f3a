#include "scene/control/LoopPrimitive.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/control/LoopBreakHook.h"
#include "scene/node/Node.h"
#include "scene/ports/MainFrameStatus.h"
#include "scene/primitive/PrimitiveFactory.h"

#include <cmath>
#include <limits>

namespace {

// Endless: key values are finite, so an endless loop keeps the largest
// double as its iterations; anything at least that large counts.
bool IsEndless(double iterations)
{
    return iterations >= std::numeric_limits<double>::max();
}

bool InPbufferContext()
{
    return GL(ContextTypeCurrent) == GL(ContextTypePBuf);
}

std::unique_ptr<CPrimitive> MakeLoop(int32_t, int32_t)
{
    return std::make_unique<CLoopPrimitive>();
}

} // namespace

CLoopPrimitive::CLoopPrimitive()
{
    SetTypeId(orvia::ptype::Loop);
    SetRenderPassMask(orvia::ptype::kMaskTimelineControl);
}

CLoopPrimitive::~CLoopPrimitive()
{
    ResetLoop();
}

void CLoopPrimitive::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::Loop, &MakeLoop);
}

bool CLoopPrimitive::IsAttributeAvailable(int32_t id, const QString*) const
{
    return id == orvia::attr::LoopEnabled || id == orvia::attr::LoopFrames || id == orvia::attr::LoopIterations;
}

std::unique_ptr<LoopSpan> CLoopPrimitive::GetLoopAt(int32_t frame)
{
    CNode* node = GetOwnerNode();
    if (!node || !IsVisible()) {
        return nullptr;
    }
    CTransformation* transformation = node->GetTransformation();
    if (!transformation) {
        return nullptr;
    }
    // Key positions count from the transformation's start: the loop's
    // frames are scene frames.
    const int32_t origin = transformation->GetStart();
    int32_t start = -1;
    for (int32_t key = transformation->GetFirstKeyFrame(orvia::attr::LoopEnabled); key >= 0;
         key = transformation->GetNextKeyFrame(orvia::attr::LoopEnabled, key)) {
        double length = 0.0;
        int32_t interpolation = 0;
        const int32_t candidate = origin + key;
        if (node->GetKey(orvia::attr::LoopFrames, candidate, &length, &interpolation, transformation)
            && static_cast<double>(candidate) <= static_cast<double>(frame)
            && static_cast<double>(frame) <= static_cast<double>(candidate) + length) {
            start = candidate;
            break;
        }
    }
    if (start < 0) {
        return nullptr;
    }
    CAnimationState* state = node->GetAnimationState(start, 0);
    if (!state) {
        return nullptr;
    }
    const double frames = state->GetAttribute(orvia::attr::LoopFrames, true);
    const double endValue = std::trunc(frames + static_cast<double>(start));
    if (!node->IsFrameInRange(start) || !(endValue >= INT32_MIN && endValue <= INT32_MAX)
        || !node->IsFrameInRange(static_cast<int32_t>(endValue))) {
        return nullptr;
    }
    auto span = std::make_unique<LoopSpan>();
    span->enabled = state->GetAttribute(orvia::attr::LoopEnabled, true) != 0.0;
    span->start = start;
    span->iterations = state->GetAttribute(orvia::attr::LoopIterations, true);
    span->end = static_cast<int32_t>(endValue);
    return span;
}

void CLoopPrimitive::ResetLoop()
{
    m_remaining = 0.0;
    m_current.reset();
}

void CLoopPrimitive::OnFrame(void*, int32_t* frame, int32_t mode)
{
    if (!frame || InPbufferContext()) {
        return;
    }
    std::unique_ptr<LoopSpan> span = GetLoopAt(*frame);
    if (!span || !span->enabled) {
        ResetLoop();
        return;
    }
    if (*frame == span->end) {
        AtLoopEnd(*span, mode, frame);
    }
    ArmIfEntered(span, *frame);
}

bool CLoopPrimitive::AtLoopEnd(const LoopSpan& span, int32_t mode, int32_t* frame)
{
    if (IsEndless(m_remaining)) {
        if (orvia::ServiceOrDefault<orvia::LoopBreakHook>().IsInstalled()) {
            orvia::ShowMainFrameStatus(QStringLiteral("Infinite Loop; Press ESC to break loop."));
            *frame = span.start;
            return true;
        }
        ResetLoop();
        return false;
    }
    if (mode == kModeJumpOnly) {
        *frame = span.start;
        return true;
    }
    m_remaining -= 1.0;
    if (m_remaining >= 0.0) {
        *frame = span.start;
        const double total = m_current ? m_current->iterations : span.iterations;
        orvia::ShowMainFrameStatus(QString::asprintf("Starting %d of %d iterations...",
                                                     static_cast<int>(std::trunc(total - m_remaining)),
                                                     static_cast<int>(std::trunc(total))));
        return true;
    }
    ResetLoop();
    return false;
}

bool CLoopPrimitive::ArmIfEntered(std::unique_ptr<LoopSpan>& span, int32_t frame)
{
    const bool atStart = frame == span->start;
    const bool inside = !m_current && span->start < frame && frame < span->end;
    if (!atStart && !inside) {
        return false;
    }
    if (m_current && m_current->IsSameLoop(*span)) {
        // Back at the start of the loop that runs: the count goes on.
        return false;
    }
    if (IsEndless(span->iterations)) {
        orvia::ServiceOrDefault<orvia::LoopBreakHook>().Install();
    }
    m_remaining = span->iterations;
    m_current = std::move(span);
    return true;
}

void CLoopPrimitive::Serialize(CArchive& ar)
{
    CPrimitive::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kRecordVersion;
        return;
    }
    const int32_t version = orvia::archive::ReadLong(ar);
    if (version > static_cast<int32_t>(kRecordVersion)) {
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName,
                                QStringLiteral("a loop record of a version this program does not read"));
    }
}
