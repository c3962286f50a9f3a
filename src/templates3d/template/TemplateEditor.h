#pragma once

// C3DTemplateEditor: the text frame and animation state that a 3D template
// keeps in its member m_editor: the frame box (left, right, top, bottom in
// world units, top the larger y), its origin (z -2.0 by default), the four
// clip planes built from the box, the animation mode (0 Static, 1 Crawl,
// 2 Roll, 3 Type On), the eleven editor options, the language bytes, the
// rate and the frame rate, with its stored record (editor version 3).
//
// The frame's edges, with their size limit and the symmetry of a centred
// axis, and the re-anchoring of the frame for a new justification are in
// TemplateEditorFrame.cpp.
//
// Record (inside the template's record): DWORD version 3, two doubles of the
// last scroll offset, the box (four doubles), DWORDs of the vertical-typing
// and justification copies, the origin (three doubles), DWORDs of the mode
// and the stored word, three bytes (primary language, sub-language,
// right-to-left), the option word (bit n = option n, bits above 10 ignored),
// the rate (double) and, from version 2, the frame rate (float). Versions
// above 3 are refused with CArchiveException badSchema.

#include "templates3d/textmgr/TypeOnState.h"

#include <array>
#include <cstdint>

class CArchive;
class CNode;
class CTransformation;

class C3DTemplateEditor
{
public:
    static constexpr uint32_t kRecordVersion = 3;
    static constexpr int32_t kOptionCount = 11;
    // Option numbers with a meaning of their own.
    enum Option : int32_t {
        kFreezeRate = 1,
        kClipWhenIdle = 2,
        kFrameLaidOut = 3,
        kReverseScroll = 4,
        kJustifyClip = 5,
        kClusterStartsOnly = 6,
        kFadeIn = 7,
        kSkipBreaks = 8,
        kInitialised = 9,
        kNoClipPlanes = 10,   // the frame's clip planes are not enabled
    };
    enum Mode : int32_t { kStatic = 0, kCrawl = 1, kRoll = 2, kTypeOn = 3 };
    // The node's PauseEnabled value that pauses typing at paragraph ends.
    static constexpr int32_t kPauseAtParagraphEnds = 2;
    static constexpr double kDefaultDepth = -2.0;
    static constexpr float kDefaultFrameRate = 29.97f;

    C3DTemplateEditor();

    // The frame box: left X, right X, top Y, bottom Y.
    const std::array<double, 4>& GetBox() const { return m_box; }
    void SetBox(double left, double right, double top, double bottom);
    // Frame edge limits: an edge stays this far from the opposite edge (or,
    // on a symmetric axis, from the origin).
    static constexpr double kMinEdgeDistance = 0.01;
    static constexpr double kMaxEdgeDistance = 100.0;
    // Sets each given edge. With limitSize an edge stays 0.01 to 100 from
    // the opposite one; with symmetric a centred axis (horizontal 2 or
    // vertical 6 of `justification`, the roles exchanged for vertical
    // typing) keeps its two edges mirrored about the origin, each 0.01 to
    // 100 from it. The clip planes follow.
    void SetFrameEdges(const double* left, const double* right, const double* top, const double* bottom,
                       bool limitSize, bool symmetric, int32_t justification);
    // Re-anchors the frame for a new justification word (with force: the
    // typing direction has just changed and the frame turns with it). Only
    // while JustifyClip is on and the word differs from the copy (or force).
    void SetJustification(int32_t word, bool force);
    const std::array<double, 3>& GetOrigin() const { return m_origin; }
    void SetOrigin(double x, double y, double z) { m_origin = {x, y, z}; }
    // Four planes (left, right, top, bottom), each a, b, c, d with the frame on
    // its positive side.
    const std::array<std::array<double, 4>, 4>& GetClipPlanes() const { return m_clipPlanes; }
    bool GetClipPlanesLatch() const { return m_clipPlanesLatch != 0; }

    int32_t GetMode() const { return m_mode; }
    void SetMode(int32_t mode) { m_mode = mode; }
    int32_t GetOption(int32_t option) const;
    void SetOption(int32_t option, int32_t value);
    // The eleven options as one word (bit n = option n): 0x344 by default.
    uint32_t GetOptionWord() const;
    void SetOptionWord(uint32_t word);
    int32_t GetJustificationCopy() const { return m_justification; }
    void SetJustificationCopy(int32_t word) { m_justification = word; }
    int32_t GetVerticalTypingCopy() const { return m_verticalTyping; }
    double GetRate() const { return m_rate; }
    // Limited to 0 to 100 (a value at or below 0, or not a number, gives 0).
    void SetRate(double rate);
    // The rate that plays the text in `frames` frames: 0 for no frames; in
    // Type On the reveal steps times the frame rate over the frames left
    // after the one-frame paragraph-end pauses (0 when the pauses take them
    // all); otherwise the travel distance over the frames.
    double GetRateForFrames(int32_t frames, float frameRate, double travel) const;
    // The frames a rate takes, at least 1 (1 for a rate at or below 0): in
    // Type On the steps over the rate in frames, rounded up, and the pauses;
    // otherwise the travel distance over the rate, to the nearest frame.
    int32_t GetFramesForRate(double rate, float frameRate, double travel) const;

    // ---- Type On ----
    TypeOnState& GetTypeOnState() { return m_typeOn; }
    const TypeOnState& GetTypeOnState() const { return m_typeOn; }
    // Whether the frame is a paragraph-end pause of `node` (the template's):
    // never on field 1 or at a rate at or below 0; only for a frame that
    // moved on from the last one tested (or went back to the node's start,
    // or before the rate was computed), in Type On, with the node's
    // PauseEnabled at 2. An absolute frame is counted from the start of
    // typing; another from the node's start, where every frame up to the
    // start pauses. Frames per step: the frame rate over the rate.
    bool IsTypeOnPauseFrame(CNode* node, int32_t frame, int32_t field, const TypeOnState* state, double rate,
                            bool absolute);
    // The test above, which also starts the node's pause at a pause frame
    // (its transformation takes the node's PauseType and PauseTimeout, the
    // scene notes the node as paused) and ends the scene's note once the
    // transformation's pause is over.
    bool CheckTypeOnPause(CNode* node, int32_t frame, int32_t field, const TypeOnState* state, double rate,
                          bool absolute);
    // Shows the characters of a state as typed by the frame: frame -1 shows
    // them all; a state with no steps is finished. The steps reached (the
    // pauses taking one frame each, the second field half a frame on) are
    // visible, the next one fades in with option 7, the rest hidden; at a
    // pause frame exactly the steps up to the paragraph end show. A frame
    // is counted from the start of typing (`absolute`) or from the start of
    // `node`, within its length. The state is finished when every step shows.
    void RevealTypeOn(const CNode* node, int32_t frame, int32_t field, TypeOnState* state, double rate,
                      bool absolute) const;
    float GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    // The rate was computed from a node's transformation since it last changed.
    bool IsRateComputed() const { return m_rateComputed != 0; }
    void SetRateComputed(bool computed) { m_rateComputed = computed ? 1 : 0; }
    // The node's transformation the rate was last computed from (compared
    // only, never followed).
    const CTransformation* GetRateTransformation() const { return m_rateTransformation; }
    void SetRateTransformation(const CTransformation* transformation) { m_rateTransformation = transformation; }
    int32_t GetLastTestedFrame() const { return m_lastTestedFrame; }
    void SetLastTestedFrame(int32_t frame) { m_lastTestedFrame = frame; }
    // The scroll offset of the last transformation that kept its matrix.
    const std::array<double, 2>& GetLastScroll() const { return m_lastScroll; }
    void SetLastScroll(double x, double y) { m_lastScroll = {x, y}; }
    const std::array<uint8_t, 3>& GetLanguage() const { return m_language; }

    // Stores or loads the editor record; an older record's box was relative
    // to the origin and is moved by it. Loading rebuilds the clip planes and
    // clears their latch.
    void Serialize(CArchive& ar, float renderContextFrameRate);

private:
    void BuildClipPlanes();

    std::array<double, 2> m_lastScroll{0.0, 0.0};
    std::array<double, 4> m_box{0.0, 0.0, 0.0, 0.0};
    int32_t m_verticalTyping = 0;
    int32_t m_justification = 1;
    std::array<double, 3> m_origin{0.0, 0.0, kDefaultDepth};
    std::array<std::array<double, 4>, 4> m_clipPlanes{};
    int32_t m_mode = kStatic;
    int32_t m_storedWord = 0;
    std::array<uint8_t, 3> m_language{0, 0, 0};
    std::array<int32_t, kOptionCount> m_options{0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    float m_frameRate = kDefaultFrameRate;
    int32_t m_lastTestedFrame = -1;
    const CTransformation* m_rateTransformation = nullptr;
    int32_t m_clipPlanesLatch = 1;
    double m_rate = 0.0;
    int32_t m_rateComputed = 0;
    TypeOnState m_typeOn;
};
