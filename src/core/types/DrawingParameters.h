#pragma once

// CDrawingParameters: the drawing options that the 3D character code keeps
// per character and hands to the character objects when they draw: colour
// resolution, a word of pass flags, where to look for a request to stop and
// whom to tell about progress, the alphas of the two layers, an added
// animation rotation, the current animation time and the accumulation decay.
//
// Every pass flag has a setter (SetRender) and a clearer (ClearRender) that
// touch only its bit, and a test that returns the bit itself (non-zero when
// set). Bits above CubeMap have no name; SetFlags stores them unchanged.

#include "core/types/Vector.h"

#include <cstdint>

class QObject;

class CDrawingParameters
{
public:
    // An opaque handle of the event that a caller signals to stop a long
    // drawing; null when nobody can stop it.
    using EventHandle = void*;
    // A native window identifier; 0 when none.
    using WindowHandle = uintptr_t;

    static constexpr uint32_t kRender = 0x1;
    static constexpr uint32_t kOutline = 0x2;
    static constexpr uint32_t kExtentsBox = 0x4;
    static constexpr uint32_t kShowObject = 0x8;
    static constexpr uint32_t kShowChildren = 0x10;
    static constexpr uint32_t kShowExtentsAndHandles = 0x20;
    static constexpr uint32_t kSelecting = 0x40;
    static constexpr uint32_t kApplyProjection = 0x80;
    static constexpr uint32_t kShowLights = 0x100;
    static constexpr uint32_t kShowSelectedOnly = 0x200;
    static constexpr uint32_t kShowTextures = 0x400;
    static constexpr uint32_t kClearAndReturn = 0x800;
    static constexpr uint32_t kForceSolidBackground = 0x1000;
    static constexpr uint32_t kAccurateSelection = 0x2000;
    static constexpr uint32_t kShowBackgroundTexture = 0x4000;
    static constexpr uint32_t kNoTerminate = 0x8000;
    static constexpr uint32_t kFastRender = 0x10000;
    static constexpr uint32_t kAccumulate = 0x20000;
    static constexpr uint32_t kFirstFrame = 0x40000;
    static constexpr uint32_t kShowAnimations = 0x80000;
    static constexpr uint32_t kReflective = 0x100000;
    static constexpr uint32_t kMasked = 0x200000;
    static constexpr uint32_t kCubeMap = 0x400000;

    // Colour resolution 24, no flags, no event or window, both alphas 1, no
    // added rotation (angle 0 about +z), time 0, decay factor 0.
    CDrawingParameters();
    virtual ~CDrawingParameters();
    CDrawingParameters(const CDrawingParameters&) = default;
    CDrawingParameters& operator=(const CDrawingParameters&) = default;

    int32_t GetColorResolution() const { return m_nColorResolution; }
    void SetColorResolution(int32_t bits) { m_nColorResolution = bits; }

    uint32_t GetFlags() const { return m_dwFlags; }
    void SetFlags(uint32_t flags) { m_dwFlags = flags; }

    EventHandle GetTerminationEvent() const { return m_hTerminationEvent; }
    void SetTerminationEvent(EventHandle event) { m_hTerminationEvent = event; }
    QObject* GetMessageWindow() const { return m_pMessageWindow; }
    void SetMessageWindow(QObject* window) { m_pMessageWindow = window; }
    WindowHandle GetMessageWindowHandle() const { return m_hMessageWindow; }
    void SetMessageWindowHandle(WindowHandle window) { m_hMessageWindow = window; }

    double GetBackgroundAlpha() const { return m_dBackgroundAlpha; }
    void SetBackgroundAlpha(double alpha) { m_dBackgroundAlpha = alpha; }
    double GetForegroundAlpha() const { return m_dForegroundAlpha; }
    void SetForegroundAlpha(double alpha) { m_dForegroundAlpha = alpha; }
    double GetAddedAnimationAngle() const { return m_dAddedAnimationAngle; }
    void SetAddedAnimationAngle(double angle) { m_dAddedAnimationAngle = angle; }
    CVector GetAddedAnimationAxis() const { return m_vAddedAnimationAxis; }
    void SetAddedAnimationAxis(CVector axis) { m_vAddedAnimationAxis = axis; }
    double GetCurrentAnimationTime() const { return m_dCurrentAnimationTime; }
    void SetCurrentAnimationTime(double time) { m_dCurrentAnimationTime = time; }
    double GetFrameDecayFactor() const { return m_dFrameDecayFactor; }
    void SetFrameDecayFactor(double factor) { m_dFrameDecayFactor = factor; }

#define ORVIA_PASS_FLAG(Name, Test)                                                           \
    void Set##Name() { m_dwFlags |= k##Name; }                                                \
    void Clear##Name() { m_dwFlags &= ~k##Name; }                                             \
    uint32_t Test() const { return m_dwFlags & k##Name; }

    ORVIA_PASS_FLAG(Render, IsRender)
    ORVIA_PASS_FLAG(Outline, IsOutline)
    ORVIA_PASS_FLAG(ExtentsBox, IsExtentsBox)
    ORVIA_PASS_FLAG(ShowObject, ShouldShowObject)
    ORVIA_PASS_FLAG(ShowChildren, ShouldShowChildren)
    ORVIA_PASS_FLAG(ShowExtentsAndHandles, ShouldShowExtentsAndHandles)
    ORVIA_PASS_FLAG(Selecting, IsSelecting)
    ORVIA_PASS_FLAG(ApplyProjection, ShouldApplyProjection)
    ORVIA_PASS_FLAG(ShowLights, ShouldShowLights)
    ORVIA_PASS_FLAG(ShowSelectedOnly, ShouldShowSelectedOnly)
    ORVIA_PASS_FLAG(ShowTextures, ShouldShowTextures)
    ORVIA_PASS_FLAG(ClearAndReturn, ShouldClearAndReturn)
    ORVIA_PASS_FLAG(ForceSolidBackground, ShouldForceSolidBackground)
    ORVIA_PASS_FLAG(AccurateSelection, IsAccurateSelection)
    ORVIA_PASS_FLAG(ShowBackgroundTexture, ShouldShowBackgroundTexture)
    ORVIA_PASS_FLAG(NoTerminate, IsNoTerminate)
    ORVIA_PASS_FLAG(FastRender, IsFastRender)
    ORVIA_PASS_FLAG(Accumulate, ShouldAccumulate)
    ORVIA_PASS_FLAG(FirstFrame, IsFirstFrame)
    ORVIA_PASS_FLAG(ShowAnimations, ShouldShowAnimations)
    ORVIA_PASS_FLAG(Reflective, IsReflective)
    ORVIA_PASS_FLAG(Masked, IsMasked)
    ORVIA_PASS_FLAG(CubeMap, IsCubeMap)

#undef ORVIA_PASS_FLAG

private:
    int32_t m_nColorResolution;
    uint32_t m_dwFlags;
    EventHandle m_hTerminationEvent;
    QObject* m_pMessageWindow;
    WindowHandle m_hMessageWindow;
    double m_dBackgroundAlpha;
    double m_dForegroundAlpha;
    double m_dAddedAnimationAngle;
    CVector m_vAddedAnimationAxis;
    double m_dCurrentAnimationTime;
    double m_dFrameDecayFactor;
};
