#pragma once

// CKeyTrack: the keys of one attribute, ordered by frame (an ordered map from
// the key's frame to the key), and the evaluation of the attribute between
// them.
//
// Frames are key units: the frames of the owning transformation, or its
// fields (twice the frames) while the track is at field resolution (the
// transformation's field-doubled mode). Evaluation takes a position and says
// whether that position counts fields, and converts it to the track's units,
// so a track can be read at field resolution whatever its own mode.
//
// Value at time t (see GetValueAt): the key's value at a key; between two
// keys the earlier key's interpolation (Interpolation.h); after the last key
// the last value; before the first key the curve from frame 0 with value 0.0
// (with the process-wide default interpolation) up to the first key; 0.0
// without keys. RGBADiffuse (12) holds packed colours and blends channel by
// channel.
//
// A track is not locked: its transformation guards it. Pointers to keys stay
// valid until that key is removed or the track is rebuilt (time scaling).

#include "scene/animation/Interpolation.h"
#include "scene/animation/KeyFrame.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CArchive;
class CAttribute;

class CKeyTrack
{
public:
    using KeyMap = std::map<int32_t, KeyFrame>;
    using TrackMap = std::map<int32_t, std::unique_ptr<CKeyTrack>>;

    // What evaluation may take besides the keys.
    struct ValueOptions
    {
        // Replaces the value at frame 0: of the key there, or of the curve's
        // starting point before the first key (inherited start values).
        const double* startValue = nullptr;
        // Above 0: the animation loops over this many key units, and the
        // smooth tangents of the first and last keys look across the loop.
        double loopLength = 0.0;
    };

    CKeyTrack(int32_t attributeId, const QString& name);
    CKeyTrack(const CKeyTrack& other);
    CKeyTrack& operator=(const CKeyTrack&) = delete;
    virtual ~CKeyTrack();

    // The interpolation that keys set without one take (process-wide; the
    // "DEFAULT_INTERPOLATION" preference sets it; 0 linear at start).
    static int32_t GetDefaultInterpolation();
    // Accepts the kinds 0..6; false (and no change) for any other value.
    static bool SetDefaultInterpolation(int32_t kind);
    // The kind a key's stored interpolation stands for: -1 gives the default.
    static int32_t ResolveInterpolation(int32_t kind);

    int32_t GetAttributeId() const { return m_attributeId; }
    const QString& GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    bool IsFieldResolution() const { return m_fieldResolution; }

    const KeyMap& GetKeys() const { return m_keys; }
    bool IsEmpty() const { return m_keys.empty(); }
    std::size_t GetKeyCount() const { return m_keys.size(); }

    // The key at exactly that frame, or null.
    KeyFrame* FindKey(int32_t frame);
    const KeyFrame* FindKey(int32_t frame) const;
    // With exact, the key at the frame, else the last key before it; without
    // exact, the last key strictly before the frame. Null when none. The
    // key's frame field is set to its place in the map first.
    KeyFrame* FindKeyBefore(int32_t frame, bool exact);
    // With atOrAfter, the first key at or after the frame; without, the
    // first key strictly after it. Null when none.
    KeyFrame* GetNextKey(int32_t frame, bool atOrAfter);
    // Inserts `key` at `frame`, replacing a key there; the stored key's frame
    // and attribute id are set to the track's. Returns the stored key.
    KeyFrame& SetKey(int32_t frame, const KeyFrame& key);
    bool RemoveKey(int32_t frame);
    void ClearKeys();

    // Multiplies every key's frame measures by `factor` (see
    // KeyFrame::ScaleTime); keys that land on the same frame keep the later
    // one. `fieldResolution` becomes the track's mode.
    void ScaleTime(double factor, bool fieldResolution);
    // Moves every key by `delta` key units; keys that would land before 0
    // are dropped.
    void ShiftTime(int32_t delta);
    // Plays the keys from 0 to `lastFrame` backwards: a key at f moves to
    // lastFrame - f with its handles mirrored (in and out trade places), and
    // each segment keeps its interpolation (an ease in becomes an ease out).
    // Reversing twice gives the keys back; keys after `lastFrame` stay.
    void Reverse(int32_t lastFrame);
    // Drops the keys after `lastFrame`.
    void TrimAfter(int32_t lastFrame);

    // Key units of a position: `fields` says that the position counts fields.
    double ToKeyTime(int32_t position, bool fields) const;
    // The value at a time in key units (fractions allowed).
    double ValueAt(double time) const;
    double ValueAt(double time, const ValueOptions& options) const;
    // Writes the value at `frame` into the attribute; `fieldFrames` says that
    // the frame counts fields (doubled key frames).
    void GetValueAt(CAttribute& attribute, int32_t frame, bool fieldFrames) const;
    // Writes the track's value at a position into the attribute; a null
    // track leaves the attribute alone.
    static void Evaluate(const CKeyTrack* track, CAttribute& attribute, int32_t position,
                         bool fieldsUsed);

    // True when the track leaves its attribute's value unchanged: no keys;
    // one key at frame 0; two keys, the first at frame 0, with equal values;
    // three or more keys all holding the first key's value. Tracks of
    // PauseEnabled (21) and AoE (25) never count as constant. Cached until
    // the keys change or a key is handed out for writing.
    bool IsConstant() const;

    // Frees every track of a transformation's map; the map is empty after.
    static void Clear(TrackMap& tracks);

    // The track's part of the transformation record (docs/formats/
    // transformation.md), in frames. Store writes the keys as they are
    // (callers hand over a track at frame resolution). Load reads one track
    // whose key frames must lie in 0..lastFrame, ascending; any bad value
    // throws CArchiveException and nothing is kept.
    //
    // A track whose key values are not plain numbers (the handles of
    // playback-event chains) is stored and read with a value codec: `write`
    // writes a key's value in the place of its double, `read` is handed the
    // double read there and reads the rest, answering the key's value. The
    // codec serves only the track of its attribute id.
    struct ValueCodec
    {
        int32_t attributeId = -1;
        std::function<void(CArchive&, double)> write;
        std::function<double(CArchive&, double)> read;
    };
    void Store(CArchive& ar, const ValueCodec* codec = nullptr) const;
    static std::unique_ptr<CKeyTrack> Load(CArchive& ar, int32_t lastFrame, const ValueCodec* codec = nullptr);

private:
    // Value of the key at `it`, with the start value put in at frame 0.
    double KeyValue(KeyMap::const_iterator it, const ValueOptions& options) const;
    // The segment from (0, startValue) to the first key.
    orvia::interp::Segment StartSegment(double startValue, const ValueOptions& options) const;
    // The segment from the key at `prev` to the next one (which exists).
    orvia::interp::Segment KeySegment(KeyMap::const_iterator prev, const ValueOptions& options) const;
    // Fills the later key of a segment and the key after it.
    void SetLaterKey(orvia::interp::Segment& s, KeyMap::const_iterator next, const ValueOptions& options) const;
    void InvalidateConstant() const { m_constant.store(-1, std::memory_order_relaxed); }

    int32_t m_attributeId;
    QString m_name;
    KeyMap m_keys;
    bool m_fieldResolution = false;
    // -1 unknown, 0 no, 1 yes.
    mutable std::atomic<int8_t> m_constant{-1};
};
