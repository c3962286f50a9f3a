#pragma once

// CAdvncdTextFX: the advanced text effects generator. It animates the
// characters of a 3D text or a text window one after another as the text
// comes in and goes out (slide from a side, drop, push up, zoom from a
// screen point, spin, scale, fade, kern apart), each character starting a
// fixed number of frames after the one before, row after row. It is not a
// renderer: it writes ordinary key frames (X/Y/ZPosition, X/Y/ZRotation,
// X/YScale, Transparency) into one named transformation of every
// character node, and playback needs nothing but the scene's key tracks.
//
// One generator lives for one walk over a text's characters: the caller
// sets the counts and the rest position of each character and calls
// ApplyToNode per character (the first of each line with the new-row
// flag). A text window first walks as a timing pass, which only computes
// frames. The generator keeps copies of the two records it is given.
//
// It is the text windows' orvia::ITextEffect (made by CTextEffectMaker).

#include "templates3d/textfx/TextFXParams.h"
#include "text/ports/TextEffect.h"

#include <QString>

#include <cstdint>
#include <optional>

class CArchive;
class CNode;

class CAdvncdTextFX : public orvia::ITextEffect
{
public:
    using Params = TextFXParams;
    static constexpr double kRestZ = -2.0;

    // Either record may be null; the owner node of the text object may be null.
    CAdvncdTextFX(const Params* in, const Params* out, CNode* owner);
    ~CAdvncdTextFX() override = default;

    // Replaces the records; true when either changed (the phases restart
    // without counting). The effect is switched on when a record is enabled
    // now and none was, and off when none is any more (SetActive).
    bool SetPhaseBlocks(const Params* in, const Params* out);
    // True: the next applications only compute frames. False after a
    // timing pass: keys are written and the latest in end the timing pass
    // found stays the out start.
    void SetTimingPass(bool timing);
    // Takes each phase's enabled state from its record and clears the
    // character counters; `countRepeat` counts one more repeat (a new row
    // or template). The first repeat starts afresh: the row delays go back
    // to 0 and the out start too, unless a timing pass found it or the
    // effect was on before it was last switched off. True when the out
    // phase is enabled.
    bool RestartPhases(bool countRepeat);
    // The effect's on state. On: it was not on before. Off: it was on
    // before when it is on now. Either way the repeats and the anchor
    // counter start again and the phases restart without counting.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }
    bool WasActive() const { return m_wasActive; }
    void SetCharCount(int32_t count) { m_groupChars = count; }
    // The number of rows of the text (kept; the timing does not need it).
    void SetRowCount(int32_t rows) override { m_rows = rows; }
    void SetRestPosition(double x, double y, double z) override;
    void SetOwner(CNode* owner) override { m_owner = owner; }
    // The enabled in phase's (else the enabled out phase's) mode word, the
    // scope "apply to", is 0 (the current row) or 1 (the current template).
    bool IsModeZero() const;
    bool IsModeOne() const;
    // The enabled in phase's blur sizes when they are not both 0, else the
    // enabled out phase's under the same test; (0, 0) and false otherwise.
    bool GetPhaseSize(int32_t* horizontal, int32_t* vertical) const;
    // Adds each enabled record's row delay to its accumulator and the
    // accumulator to the current in start or out start.
    void Advance();
    // The axis (-1 none, else a Params::Axis) and sign the in or out
    // record's direction moves along: left to right -x, right to left +x,
    // top to bottom +y, bottom to top -y, far to near +z, near to far -z,
    // the sign turned for the out phase; a kerning record without a
    // direction takes the x axis with no sign. (-1, 0) without the record.
    void GetDirection(bool out, int32_t* axis, int32_t* sign) const;
    // Removes the node's position, scale, transparency and rotation keys
    // and keys it at its start at the rest position, at full scale.
    void SeedBaseKeys(CNode* node);
    // A key of the effect: the track's default kind, the transformation
    // extended to the frame when it ends before. False without a node or
    // when the node takes no key.
    static bool SetEffectKey(CNode* node, int32_t attribute, int32_t frame, double value);

    // ---- staggered runs ----
    // A run of characters each `step` frames after the one before, every
    // group of them `delay` frames after the one before: the latest end of
    // the groups so far.
    struct StaggerState
    {
        bool running = false;
        bool fromStart = false; // the groups start together
        int32_t delay = 0;      // per group index
        int32_t step = 0;       // per character of a group
        int32_t latestEnd = 0;  // the running maximum
    };
    // The end frame of group `index` of `count` characters (`unused` is
    // not read), raised to the latest end so far, which it becomes; 0
    // without a state or when it is not running.
    static int32_t StaggeredEndFrame(StaggerState* state, int32_t unused, int32_t index, int32_t count);

    // ---- the output's projection ----
    // Where the owner's output shows the in (`in` set) or out record's zoom
    // point at `frame` (its frame-buffer mode: 0 left, 1 right, 2 centre),
    // through the output's QueryProjection; stored as that phase's result
    // (cleared first). False without an owner with a primitive on an
    // output, for another mode, or when the output cannot say.
    bool QueryFrameBuffer(bool in, int32_t frame);
    double GetProjectedX(bool in) const { return in ? m_inProjectedX : m_outProjectedX; }
    double GetProjectedY(bool in) const { return in ? m_inProjectedY : m_outProjectedY; }
    // Writes the keys of one character and of its blurred copy (or null).
    void ApplyToNode(CNode* node, CNode* blurred, bool newRow);

    // ---- stored form ----
    // The two records as a TextFXPair (docs/formats/text-fx.md): a load
    // reads min(size, 288) bytes into each record and skips what lies
    // beyond 288; a version above 1, a size below 0 (above 65,536) or a
    // short read is the bad-schema archive exception, and the records are
    // then as they were (a load reads into copies).
    static void SerializeRecords(CArchive& ar, Params& in, Params& out);
    // A ".tfx" file holding exactly one stored form, read and written by
    // TextFXPair. False for missing records or an empty path, and, after
    // an error message (what failed, then the framework's standard message
    // of its exception), for a file that cannot be opened, written or read,
    // or that is no regular file of at most TextFXPair::kMaxFileBytes; a
    // failed load keeps the records.
    static bool SerializeFile(const QString& path, bool load, Params* in, Params* out);
    // The generator's own records, as SerializeRecords (missing ones are
    // stored and read as fresh records).
    void Serialize(CArchive& ar);

    const std::optional<Params>& In() const { return m_in; }
    const std::optional<Params>& Out() const { return m_out; }
    int32_t GetInStart() const { return m_inStart; }
    int32_t GetInEnd() const { return m_inEnd; }
    int32_t GetOutStart() const { return m_outStart; }

    // ---- orvia::ITextEffect ----
    bool SetParams(const uint8_t* first, const uint8_t* second) override;
    void SelectPass(bool phase) override { SetTimingPass(phase); }
    void SetRowCharCount(int32_t count) override { SetCharCount(count); }
    void RestartTiming(bool countRow) override { RestartPhases(countRow); }
    void SkipEmptyRow() override { Advance(); }
    bool HasRowScope() const override { return IsModeZero(); }
    bool HasTemplateScope() const override { return IsModeOne(); }
    bool GetBlur(int32_t* horizontal, int32_t* vertical) const override { return GetPhaseSize(horizontal, vertical); }
    void ApplyToNodes(CNode* character, CNode* blur, bool firstOfRow) override
    {
        ApplyToNode(character, blur, firstOfRow);
    }

private:
    struct Direction
    {
        int axis; // -1 none, else a Params::Axis
        int sign;
    };
    static Direction DirectionOf(const Params& record, bool out);
    int32_t AnchorIndex(const Params& record) const;
    void ApplyInEffect(CNode& node);
    void ApplyOutEffect(CNode& node);
    void Key(CNode& node, int32_t attribute, int32_t frame, double value);
    // Keys at the start (when it differs from `at`) and at `at`.
    void KeyFromStart(CNode& node, int32_t attribute, int32_t at, double value);
    // The attribute's value at the out start (its key, else its evaluated
    // value keyed there, else `fallback`), keyed again at the current out
    // start when that differs.
    double HoldAttribute(CNode& node, int32_t attribute, double fallback);
    // The screen point the record's zoom starts from (in) or ends at (out):
    // where the scene camera shows the left edge, the centre or the right
    // edge, half-way up, on the plane of the rest depth, the camera taken
    // with its position, rotation and field of view at `frame` (the in
    // effect's start, the out effect's end); (0, 0) without an owner, a
    // camera that can tell its view at a frame, or a point it can show.
    void ComputeZoomAnchor(bool out, int32_t frame);
    void ParentPosition(CNode& node, int32_t frame, double* px, double* py) const;
    bool SelectTargetTransformation(CNode& node, QString* previous);

    std::optional<Params> m_in;
    std::optional<Params> m_out;
    bool m_inEnabled = false;
    bool m_outEnabled = false;
    CNode* m_owner; // not owned
    int32_t m_transStart = 0;
    int32_t m_inStart = 0;
    int32_t m_inEnd = 0;
    int32_t m_outStart = 0;
    int32_t m_curOutStart = 0;
    int32_t m_groupChars = 0;
    int32_t m_charIndex = 0;
    int32_t m_anchorIndex = 0;
    int32_t m_groups = 0;
    int32_t m_rows = 0;
    bool m_timingPass = false;
    bool m_keepLatest = false;
    int32_t m_inRowDelay = 0;
    int32_t m_outRowDelay = 0;
    bool m_continuingRows = false;
    double m_restX = 0.0;
    double m_restY = 0.0;
    double m_restZ = kRestZ;
    double m_inAnchorX = 0.0;
    double m_inAnchorY = 0.0;
    double m_outAnchorX = 0.0;
    double m_outAnchorY = 0.0;
    bool m_active = false;
    bool m_wasActive = false;
    double m_inProjectedX = 0.0;
    double m_inProjectedY = 0.0;
    double m_outProjectedX = 0.0;
    double m_outProjectedY = 0.0;
};
