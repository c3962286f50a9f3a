#pragma once

// CDelayCalc: a scene's timing laid out as a clip, for an editing system
// that asks for the scene's length in frames and then for its frames one by
// one, with no operator to release a pause and no end to wait for.
//
// A build lays the scene out as playback segments (runs of source frames,
// each played a number of times and belonging to one transform), puts every
// timed delay pause into its segment as repeated hold frames, and flattens
// the result into one entry per output frame: the source frame to render,
// whether it is a hold frame, and where each transform begins. Only timed
// delays (pause type 2) and counted loops take part.
//
// With the transition workflow on, a build reads "Effect In", "Default" and
// "Effect Out" in this order and follows the activations of the events
// node's playback events from one transform to the next; off, it reads the
// scene's active transform.
//
// No lock of its own: the scene serialises builds and reads.

#include <QString>

#include <cstdint>
#include <list>
#include <map>
#include <vector>

class CNode;
class CSceneGraph;

class CDelayCalc
{
public:
    // The last frame of a segment that is still open.
    static constexpr int32_t kOpenEnd = 108002;
    // Flags of an output frame.
    static constexpr uint8_t kPlainFrame = 1;
    static constexpr uint8_t kHoldFrame = 2;
    static constexpr uint8_t kRepeatedFrame = 4;
    // The most times one segment plays (a loop of more iterations plays
    // this often).
    static constexpr int32_t kMaxRepeat = 127;
    // The most output frames one build lays out; a build that would lay out
    // more throws std::length_error.
    static constexpr int64_t kMaxFrames = 1 << 24;

    struct DelayPause
    {
        int32_t count = 0; // hold frames
        int32_t frame = 0; // the source frame held
    };
    struct PlaybackSegment
    {
        int32_t first = 0;
        int32_t last = kOpenEnd;
        int32_t repeat = 1;
        // The sum of the pauses' hold frames, wide enough for any number of
        // long pauses (the build's frame bound refuses the total).
        int64_t extra = 0;
        std::vector<DelayPause> pauses;
        QString name;
    };

    // Rebuilds everything from the scene (logged on "ZazuCGPlugin").
    void Build(CSceneGraph& scene);
    void Clear();
    // The source frame of an output frame: a negative frame gives 0 (and
    // leaves `name` alone); without a table the frame itself (name left
    // alone); beyond the table the last entry. `name` (may be null) gets
    // the transform playing there.
    int32_t MapFrame(int32_t frame, QString* name) const;
    bool IsHoldFrame(int32_t frame) const;
    // The output length of the transform: up to the next transform's start,
    // or for the last one its own last frame + 1; -1 when it does not play.
    int32_t GetTransitionLength(const CSceneGraph& scene, const QString& transform) const;
    int32_t GetLength() const { return m_length; }
    uint8_t GetFlag(int32_t frame) const;
    bool GetTransitionWorkflow() const { return m_workflow; }
    void SetTransitionWorkflow(bool on) { m_workflow = on; }
    const std::map<int32_t, QString>& GetTransitionStarts() const { return m_starts; }
    const QString& GetCurrentTransitionName() const { return m_currentName; }
    int32_t GetLastFrameSet() const { return m_lastFrameSet; }
    void SetLastFrameSet(int32_t frame) { m_lastFrameSet = frame; }

private:
    void ReadSection(CSceneGraph& scene, const QString& name, int32_t& sectionEnd);
    void ReadNode(CSceneGraph& scene, CNode& node);
    void CollectDelayPauses(CNode& node);
    void CollectLoops(CNode& node);
    void CollectPlaybackSegments(CSceneGraph& scene, CNode& node);
    void InsertPause(const DelayPause& pause);
    void InsertLoop(PlaybackSegment loop);
    int64_t AssignPauses(int32_t sourceLength);
    void Fill(int32_t sourceLength, int64_t total);
    int32_t ClampIndex(int32_t frame) const;

    std::vector<DelayPause> m_pauses;       // ascending frames, equal frames in arrival order
    std::list<PlaybackSegment> m_segments;
    int32_t m_length = 0;
    std::vector<int32_t> m_frameMap;
    std::vector<uint8_t> m_flagMap;
    bool m_workflow = false;
    QString m_currentName;
    std::map<int32_t, QString> m_starts;
    int32_t m_lastFrameSet = 0;
};
