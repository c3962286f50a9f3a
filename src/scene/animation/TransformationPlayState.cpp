#include "scene/animation/TransformationPlayState.h"

#include <algorithm>

void CTransformationPlayState::Reset(int32_t frame)
{
    m_currentFrame.store(frame);
    m_timeBase.store(0);
    EndPause();
    m_pauseArgument.store(0);
    m_continueRequest.store(false);
    m_loopCounter.store(0);
    m_lastProcessedFrame.store(-1);
    SetHold(0, 0);
    m_heldEvent.store(nullptr);
    m_previousHeldEvent.store(nullptr);
}

int32_t CTransformationPlayState::Resolve(int32_t frame, int32_t start, int32_t length, bool loop) const
{
    if (frame < 0) {
        return static_cast<int32_t>(int64_t{m_currentFrame.load()} - start);
    }
    int64_t relative = int64_t{frame} - m_timeBase.load() - start;
    if (loop && length > 0 && relative >= length) {
        relative %= length;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(relative, INT32_MIN, INT32_MAX));
}

bool CTransformationPlayState::Advance(int32_t start, int32_t length, bool loop)
{
    if (IsPaused()) {
        m_timeBase.fetch_add(1);
        if (m_pauseKind.load() == kPauseTimed && m_pauseRemaining.fetch_sub(1) <= 1) {
            EndPause();
            return true;
        }
        return false;
    }
    const int32_t next = m_currentFrame.fetch_add(1) + 1;
    if (loop && length > 0 && int64_t{next} - start >= length) {
        m_currentFrame.fetch_sub(length);
        m_timeBase.fetch_add(length);
    }
    return false;
}

void CTransformationPlayState::SetPause(int32_t kind, int32_t argument)
{
    if (kind == kNoPause) {
        EndPause();
        return;
    }
    m_gpiSignalled.store(false);
    m_continueRequest.store(false);
    m_pauseArgument.store(argument);
    m_pauseRemaining.store(kind == kPauseTimed ? std::max(argument, 0) : 0);
    m_pauseKind.store(kind);
}

bool CTransformationPlayState::IsPauseOver(int32_t frame, int32_t field) const
{
    if (!IsPaused()) {
        return true;
    }
    if (field == 1) {
        return false;
    }
    switch (m_pauseKind.load()) {
    case kPauseTimed:
        return m_pauseRemaining.load() <= 0;
    case kPauseGpi:
    case kPauseGpiOutput:
        return m_gpiSignalled.load();
    default:
        return m_continueRequest.load();
    }
}

bool CTransformationPlayState::CheckPauseRelease(int32_t frame, int32_t field)
{
    if (!IsPauseOver(frame, field)) {
        return false;
    }
    EndPause();
    return true;
}

bool CTransformationPlayState::SignalGpi(int32_t pin)
{
    const int32_t kind = m_pauseKind.load();
    if ((kind != kPauseGpi && kind != kPauseGpiOutput) || m_pauseArgument.load() != pin) {
        return false;
    }
    m_gpiSignalled.store(true);
    return true;
}

bool CTransformationPlayState::ApplyLoop(int32_t iterations, int32_t loopFrames, int32_t frame)
{
    if (m_loopCounter.load() == iterations) {
        m_loopCounter.store(0);
        return false;
    }
    m_loopCounter.fetch_add(1);
    const int32_t target = static_cast<int32_t>(std::max<int64_t>(0, int64_t{frame} - loopFrames));
    const int32_t current = m_currentFrame.load();
    if (target >= current) {
        return false;
    }
    m_timeBase.fetch_add(current - target);
    m_currentFrame.store(target);
    return true;
}

void CTransformationPlayState::SetHold(int32_t mode, int32_t frames)
{
    m_holdMode.store(mode);
    m_holdFrames.store(frames);
}

void CTransformationPlayState::HoldEvent(const void* event)
{
    m_previousHeldEvent.store(m_heldEvent.exchange(event));
}

bool CTransformationPlayState::HasPendingRefire()
{
    if (m_heldEvent.load() != nullptr || m_previousHeldEvent.load() == nullptr) {
        return false;
    }
    return m_previousHeldEvent.exchange(nullptr) != nullptr;
}

void CTransformationPlayState::EndPause()
{
    // A timed pause that ends lets its held event go.
    if (m_pauseKind.load() == kPauseTimed) {
        if (const void* held = m_heldEvent.exchange(nullptr)) {
            m_previousHeldEvent.store(held);
        }
    }
    m_pauseKind.store(kNoPause);
    m_pauseRemaining.store(0);
    m_gpiSignalled.store(false);
    m_continueRequest.store(false);
}
