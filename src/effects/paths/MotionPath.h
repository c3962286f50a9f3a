#pragma once

// CMotionPath: text travelling along a compiled path. Each character is
// placed at the position its centre has reached: the text enters at the
// start of the path and runs along it at a speed chosen so that the whole
// text crosses the whole path while the time index runs over the length;
// characters fade in over the first positions and out over the last.
//
// The time index counts fields in field mode and frames otherwise
// (TimeIndex); Setup halves the speed and doubles the length only in field
// mode, so the text crosses the path in the node's animation either way.
//
// Used by the thread that edits or renders its window; no lock.

#include "effects/paths/Compiler.h"
#include "effects/paths/PathSample.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CPathObject;
class CPathObjectManager;
class CXxData;

class CMotionPath : public CCompiler
{
public:
    static constexpr float kDefaultSpacing = 0.1f;
    static constexpr float kDefaultBaseline = 25.0f;
    // Frames subtracted from the owner node's span for the length.
    static constexpr int32_t kEndFrames = 6;

    // The length in time units before Setup (the spline window gives 150).
    CMotionPath(CNode* owner, float length);
    ~CMotionPath() override;

    // Length = the owner node's end - 6 - start frames (at least 1: a node
    // too short for that still crosses, at once); speed = length / rate; in
    // field mode speed halves and length doubles; then the speed fits the
    // text rectangle.
    void Setup(float rate, bool fields, const TextRect& rect) override;
    // A white line strip through every ninth position.
    void DrawPath(CGL& gl) override;

    // Compiles the segments into the path object; 22 without one.
    int32_t SetPathData(const CXxData& data);
    // Compiles a path data stream; PATH_E_BADDATA without a manager.
    int32_t LoadFromBuffer(const uint8_t* bytes, size_t length, bool reuse);

    // The time index of a frame and field: in field mode 2f, 2f + 1 for
    // field 2, 2f + 2 for field 1, 2f + field otherwise (2f for field 0 or
    // a frozen window); in frame mode the frame itself.
    int32_t TimeIndex(int32_t frame, int32_t field, bool frozen) const;
    // The index of the position a character's centre has reached at `time`;
    // negative before the path.
    int32_t CharacterIndex(int32_t time, const TextRect& character) const;
    // The alpha of a character at the position index (fades at both ends).
    float AlphaAt(int32_t index) const;
    // True when the character is on the path at `time`: the colour is set
    // and a model-view matrix pushed that the caller pops after drawing the
    // character at its own rectangle position.
    bool PlaceCharacter(CGL& gl, int32_t time, const TextRect& character);
    // The position and the plane; false outside the list or without a path.
    bool GetSample(int32_t index, orvia::paths::PathSample* sample, int32_t* plane) const;
    int32_t GetSampleCount() const;

    float GetLength() const { return m_length; }
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetSpacing() const { return m_spacing; }
    float GetBaseline() const { return m_baseline; }
    void SetBaseline(float baseline) { m_baseline = baseline; }
    int32_t GetFadeOut() const { return m_fadeOut; }
    int32_t GetFadeIn() const { return m_fadeIn; }
    void SetFadeOut(int32_t count) { m_fadeOut = count; }
    void SetFadeIn(int32_t count) { m_fadeIn = count; }
    bool IsFieldMode() const { return m_fields; }
    const TextRect& GetTextRect() const { return m_textRect; }
    CPathObject* GetPathObject() const;

private:
    float m_length;
    float m_speed = 0.0f;
    float m_spacing = kDefaultSpacing;
    float m_baseline = kDefaultBaseline;
    int32_t m_fadeOut = 0;
    int32_t m_fadeIn = 0;
    bool m_fields = false;
    TextRect m_textRect;
    std::unique_ptr<CPathObjectManager> m_manager;
};
