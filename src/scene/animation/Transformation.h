#pragma once

// CTransformation: one named animation of a node: where it starts on the
// scene timeline, how long it lasts, its key tracks (one per animated
// attribute), how it holds, loops, chains and inherits, and where it stands
// while it plays.
//
// Frames: the start frame is absolute (scene timeline); every other frame
// here is relative to the start, and a relative frame r lies inside when
// 0 <= r <= length - 1. Keys are set, found and reported in frames; while
// the field-doubled mode is on the tracks hold them at field resolution
// (twice the frame), which SetFieldMode switches without loss. KeyFrame
// pointers handed out (FindKey, GetKeyTrack) are in the tracks' own units.
//
// Locks: `m_definitionLock` (recursive) guards the definition: timing,
// flags, names, tracks, keys and links. It is taken after the scene's and
// the node's locks and no other lock is taken while it is held. Calls into
// the owner node are made after it is released; the imported binding and
// the external source are read while evaluation holds it, so their value
// look-ups must not call back into the transformation.
// The play state (current frame, pause, loop counter) is a set of atomic
// words of its own (TransformationPlayState.h). Key pointers and track
// pointers stay valid only while no other thread edits the keys.

#include "scene/animation/KeyDBLink.h"
#include "scene/animation/EventChainTable.h"
#include "scene/ports/TransformationHotSpots.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/TransformationPlayState.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CAnimationState;
class CArchive;
class CAttributeMap;
class IAnimationNode;
class IExternalAnimationSource;
class IImportedAnimation;

class CTransformation
{
    friend class CTransformationRecord;

public:
    // Inherit flags: bit 0 inherit the starting state; bits 1 and 2 together
    // take over the previous transformation's current frame (bit 2 alone:
    // explicitly not).
    enum InheritFlag : uint32_t {
        kInheritState = 0x1,
        kInheritFrameBits = 0x6,
    };
    // Inherit source kinds: node by name or by tag, scene by name or by description.
    enum InheritKind : int32_t {
        kByName = 0,
        kByTag = 1,
        kByDescription = 1,
    };
    // SetKey flags.
    enum SetKeyFlag : uint32_t {
        // An existing key keeps its handles, ease time and lock; only its
        // value (and its kind, when one is given) change.
        kKeepKeyParams = 0x1,
    };
    // Longest transformation (frames): field positions stay within 32 bits.
    static constexpr int32_t kMaxLength = 1 << 28;
    // Latest start frame: the last frame stays within 32 bits.
    static constexpr int32_t kMaxStart = INT32_MAX - kMaxLength;

    // Which frames a stored record covers: `first` is the first relative
    // frame (-1 from the start), `last` the offset of the last frame from
    // `first` (-1 to the end).
    struct FrameRange
    {
        int32_t first = -1;
        int32_t last = -1;
    };

    // What an evaluation needs to know of the output.
    struct EvaluationOptions
    {
        // Field 1 is the earlier field of a frame (the frame buffer's field
        // order); else field 2 is.
        bool fieldOneFirst = true;
        // The scene keeps rotations as quaternions (attributes 48-53).
        bool useQuaternions = false;
    };

    // An empty transformation (no name, no owner, the default length).
    explicit CTransformation(int32_t flag = 0);
    CTransformation(const QString& name, IAnimationNode* node);
    // A copy of the definition, keys and bindings, without owner and at rest.
    CTransformation(const CTransformation& other);
    CTransformation& operator=(const CTransformation&) = delete;
    virtual ~CTransformation();

    // Process-wide length of new transformations (the "DEFAULTANIMLENGTH"
    // preference; 151 at start). Accepts 1 .. kMaxLength.
    static int32_t GetDefaultLength();
    static bool SetDefaultLength(int32_t length);

    // ---- identity and owner ----
    QString GetName() const;
    void SetName(const QString& name);
    IAnimationNode* GetNode() const { return m_node; }
    void SetOwner(IAnimationNode* node) { m_node = node; }
    // Sets the owner. Unless `keep`, an owner whose primitive has no default
    // for TexXScale (38) gets keys of 1.0 at frame 0 for the texture scales
    // 38-43 and 45 that have no track yet.
    void SetNode(IAnimationNode* node, bool keep);

    // ---- timing ----
    int32_t GetStart() const;
    // New start; keys keep their relative frames. False for a frame outside
    // 0 .. kMaxStart.
    bool SetStart(int32_t frame);
    int32_t GetLength() const;
    // Last frame (absolute): start + length - 1.
    int32_t GetEnd() const;
    bool IsFrameInside(int32_t relativeFrame) const;
    // Makes `lastFrame` (rounded) the last relative frame. With `scaleKeys`
    // and (`force` or Ctrl not held) every key moves in proportion;
    // otherwise keys keep their frames and a shortened transformation loses
    // the keys after its new end. False (nothing changed) for a negative,
    // non-finite or too long end.
    bool Resize(float lastFrame, bool scaleKeys, bool force);
    bool SetEndOffset(float lastFrame, bool scaleKeys, bool force) { return Resize(lastFrame, scaleKeys, force); }
    // Remembers start and length (once; later calls keep the first), and
    // puts them back. Restore is false when nothing was saved.
    bool SaveTiming();
    bool RestoreTiming();
    // The saved start, -1 when none.
    int32_t GetSavedStart() const;

    // ---- flags and settings ----
    bool GetHoldFirst() const;
    void SetHoldFirst(bool hold);
    bool GetHoldLast() const;
    void SetHoldLast(bool hold);
    bool IsDisabled() const;
    void SetDisabled(bool disabled);
    bool GetLoop() const;
    void SetLoop(bool loop);
    bool GetAllowSmoothLoop() const;
    void SetAllowSmoothLoop(bool allow);
    // Looping and allowed to loop smoothly: the spline tangents at the first
    // and last keys then look across the loop.
    bool IsSmoothLoop() const;
    bool IsInterlaced() const;
    void SetInterlaced(bool interlaced);
    bool GetFieldMode() const;
    // Moves every key between frame resolution (off) and field resolution
    // (on: frames, handles and ease times doubled); off again halves them.
    void SetFieldMode(bool on);

    QString GetNextTransformationName() const;
    void SetNextTransformationName(const QString& name);
    uint32_t GetInheritFlags() const;
    void SetInheritFlags(uint32_t flags);
    bool TakesOverCurrentFrame() const;
    QString GetInheritNodeName() const;
    int32_t GetInheritNodeKind() const;
    void SetInheritNode(const QString& name, int32_t kind);
    QString GetInheritSceneName() const;
    int32_t GetInheritSceneKind() const;
    void SetInheritScene(const QString& name, int32_t kind);
    // The animated attributes noted at the transformation's start (the node
    // fills it, leaving out AoE and EffectPct); when not empty, inheritance
    // takes only these.
    std::vector<int32_t> GetAttributeIds() const;
    void SetAttributeIds(std::vector<int32_t> ids);
    int32_t GetAutoFollowFrame() const;
    void SetAutoFollowFrame(int32_t frame);
    bool GetAutoFollowKeysPending() const;
    void SetAutoFollowKeysPending(bool pending);

    std::shared_ptr<IImportedAnimation> GetImportedAnimation() const;
    void SetImportedAnimation(std::shared_ptr<IImportedAnimation> binding);
    std::shared_ptr<IExternalAnimationSource> GetExternalSource() const;
    void SetExternalSource(std::shared_ptr<IExternalAnimationSource> source);

    // ---- keys ----
    // Sets or replaces the key of an attribute at a relative frame, making
    // the track when missing. Interpolation -1 takes the process-wide
    // default for a new key (an existing key kept by kKeepKeyParams keeps its
    // kind). `firstKey` (the node has no keys beyond its start yet) replaces
    // an existing key whole. False for a negative attribute id, a frame
    // outside the transformation, a NaN or infinite value, or an unknown
    // interpolation kind.
    bool SetKey(int32_t attributeId, int32_t frame, double value, int32_t interpolation = -1,
                uint32_t flags = kKeepKeyParams, bool firstKey = false);
    // Deletes the key at a relative frame (also from the imported binding)
    // and, with `reevaluate`, lets the owner evaluate again. Refused (false)
    // at frame 0, except for AoE (25), PlaybackEvent (46) and Transparency
    // (16), and beyond the last frame. A track left without keys goes.
    bool DeleteKey(int32_t attributeId, int32_t frame, bool reevaluate);
    // Moves a key (and its database link) to another frame inside,
    // replacing a key there.
    bool MoveKey(int32_t attributeId, int32_t from, int32_t to);
    // Every key track (and the keys' database links) played backwards over
    // the transformation's length (CKeyTrack::Reverse).
    void ReverseKeyFrames();
    // The key at a relative frame, in the track's units; null when none.
    KeyFrame* FindKey(int32_t attributeId, int32_t frame);
    // A copy of a key in frames, and a whole key written at a frame (value,
    // kinds, ease time, handles in frames, lock; its own `frame` field is
    // ignored; checked like SetKey, handles must be usable or absent). Both
    // false when the frame is outside or (Get) there is no key.
    bool GetKeyData(int32_t attributeId, int32_t frame, KeyFrame& key) const;
    bool SetKeyData(int32_t attributeId, int32_t frame, const KeyFrame& key);

    // Key frames of one attribute, ascending: the first (-1 when none); the
    // first strictly after a frame (-1 gives the first); the last strictly
    // before a frame. -1 when there is none; `value` receives the key's value.
    int32_t GetFirstKeyFrame(int32_t attributeId) const;
    int32_t GetNextKeyFrame(int32_t attributeId, int32_t frame, double* value = nullptr) const;
    int32_t GetPrevKeyFrame(int32_t attributeId, int32_t frame, double* value = nullptr) const;
    // The same over every attribute.
    int32_t GetNextKeyFrameAny(int32_t frame) const;
    int32_t GetPrevKeyFrameAny(int32_t frame) const;
    // Ease time (frames), kind and previous kind of a key. False when the
    // frame is outside or there is no key; null pointers are skipped.
    bool GetKeyParams(int32_t frame, int32_t attributeId, int32_t* easeTime, int32_t* kind,
                      int32_t* previousKind) const;
    // Writes a key's ease time and, unless `kind` is -1, its kind; with
    // `rememberKind` a changed kind is kept as the previous kind. False when
    // the frame is outside, there is no key, the ease time is negative or
    // the kind unknown.
    bool SetKeyParams(int32_t frame, int32_t attributeId, int32_t easeTime, int32_t kind,
                      bool rememberKind);
    // The next attribute id after `after` (-1 starts) with a key at the frame; -1 when none.
    int32_t GetNextKeyedAttribute(int32_t after, int32_t frame) const;
    int32_t CountKeysAtFrame(int32_t frame) const;
    // Attribute id of the last track; 54 when there is none.
    int32_t GetLastAttributeId() const;
    // The frame of the key with the largest value; -1 without keys.
    int32_t GetMaxValueFrame(int32_t attributeId) const;

    bool HasKeyTrack(int32_t attributeId) const;
    bool HasKeys() const;
    // No track changes its value.
    bool IsStatic() const;
    const CKeyTrack* GetKeyTrack(int32_t attributeId) const;
    CKeyTrack* GetKeyTrack(int32_t attributeId);
    std::vector<int32_t> GetTrackIds() const;
    bool RemoveKeyTrack(int32_t attributeId);
    // Moves the keys of one attribute to another (replacing that one's);
    // false when the source has no track or the ids are equal.
    bool MoveKeyTrack(int32_t fromId, int32_t toId);
    void ClearKeys();

    // The database link of the key (attribute, frame); with `create` an
    // empty one is made when missing; null otherwise.
    KeyDBLink* GetKeyDBLink(int32_t attributeId, int32_t frame, bool create);

    // ---- copies and inheritance ----
    // Takes the other's keys, timing, flags, settings and links (not its
    // name, owner, bindings or play state).
    void CopyFrom(const CTransformation& other);
    // Starts from the source state's values: until the play state is reset,
    // the values at frame 0 (of the keys there, or the curves' starting
    // point) are the source's, for the listed attribute ids or, with an
    // empty list, every attribute of the source but AoE, EffectPct and
    // PlaybackEvent. A binding given becomes the transformation's. The keys
    // themselves stay as they are.
    void Inherit(std::shared_ptr<IImportedAnimation> binding, const CAnimationState* source);

    // ---- evaluation ----
    // Key position of a frame's field: frame * 2 + sub-field, where the
    // earlier field has sub-field 0.
    static int32_t FieldPosition(int32_t relativeFrame, int32_t field, bool fieldOneFirst);
    // Evaluates the state at a relative frame and field (0 frame, 1 or 2).
    // Before the start: false unless the first frame holds (then frame 0 at
    // its earlier field); after the end: false unless the last frame holds
    // (then the last frame). False for another field.
    bool Evaluate(CAnimationState& state, int32_t relativeFrame, int32_t field,
                  const EvaluationOptions& options) const;
    // Fills the state from every track at a key position (fields: the
    // position counts fields). Attributes 0-2 come from the external source
    // when it gives them, any attribute from the imported binding when it
    // has a value, 49-52 from the quaternion keys when the scene keeps
    // quaternions and a QuaternionRotation track exists, the rest from the
    // tracks. The state's earlier values are cleared first; a state being
    // applied is left alone.
    void EvaluateTracks(CAnimationState& state, int32_t relativeFrame, int32_t field, int32_t position,
                        bool fields, bool useQuaternions) const;

    // ---- play state ----
    CTransformationPlayState& GetPlayState() { return m_play; }
    const CTransformationPlayState& GetPlayState() const { return m_play; }
    // At rest, at `frame` (absolute); clears the inherited start values and
    // the auto-follow-keys-pending flag.
    void ResetPlayState(int32_t frame = 0);
    // Still playing: not disabled, and looping, pausing or before its last frame.
    bool IsRunning() const;
    // Frame relative to the start for a clock frame, after pauses and loops;
    // a negative frame gives the current frame.
    int32_t ResolveFrame(int32_t frame) const;
    int32_t GetCurrentFrame() const { return m_play.GetCurrentFrame(); }
    void SetCurrentFrame(int32_t frame) { m_play.SetCurrentFrame(frame); }
    bool Advance();
    // Takes the place of the transformation it follows in a chain: its own
    // current frame is the one the output shows next.
    void FollowOn(const CTransformation& previous);
    // Enters a pause (kind 0 ends it) and logs "SetPause %d @f%d %s".
    void SetPause(int32_t kind, int32_t argument);
    bool IsPaused() const { return m_play.IsPaused(); }
    bool IsPauseOver(int32_t frame, int32_t field) const { return m_play.IsPauseOver(frame, field); }
    bool CheckPauseRelease(int32_t frame, int32_t field) { return m_play.CheckPauseRelease(frame, field); }
    bool ApplyLoop(int32_t iterations, int32_t loopFrames, int32_t frame)
    {
        return m_play.ApplyLoop(iterations, loopFrames, frame);
    }

    // ---- playback-event chains ----
    // The chains that this transformation's PlaybackEvent (46) keys
    // designate by handle (EventChainTable). Adopt keeps a chain and answers
    // the value its key takes; Find answers the chain of a key's value;
    // Release hands it back. Deleting a PlaybackEvent key disposes of its
    // chain; a copy of the transformation copies its chains through the
    // installed IEventChainCodec (without one the copy's keys designate
    // nothing); the record stores and reads them in the keys' place.
    double AdoptEventChain(std::unique_ptr<orvia::IEventChain> chain);
    orvia::IEventChain* FindEventChain(double keyValue) const;
    std::unique_ptr<orvia::IEventChain> ReleaseEventChain(double keyValue);
    // Every chain of the table, in handle order.
    std::vector<orvia::IEventChain*> GetEventChains() const;

    // ---- touch hot spots ----
    // The hot spots that are live while this transformation is its node's
    // active one (scene/ports/TransformationHotSpots.h). GetHotSpotSet makes
    // the set on first use; null while no touch subsystem is installed.
    // FindHotSpotSet answers it only when it exists. A copy of the
    // transformation copies its set; the record stores it.
    orvia::ITransformationHotSpotSet* GetHotSpotSet();
    orvia::ITransformationHotSpotSet* FindHotSpotSet() const;

    // ---- record ----
    // Writes (storing archive) or reads one transformation record
    // (docs/formats/transformation.md). Storing writes the frames of `range`
    // and `anotherFollows`, and returns it; loading replaces this
    // transformation's definition and keys (its owner and bindings stay)
    // and returns whether another record follows. A damaged or unknown
    // record throws CArchiveException and leaves the transformation as it was.
    bool Serialize(CArchive& ar, FrameRange range, bool anotherFollows, int32_t reserved = 0);
    // The whole transformation, with no record following.
    bool Serialize(CArchive& ar);

private:
    // Everything of the definition that copies by value.
    struct Definition
    {
        QString name;
        int32_t start = 0;
        int32_t length = 1;
        bool holdFirst = false;
        bool holdLast = false;
        bool disabled = false;
        bool loop = false;
        bool allowSmoothLoop = false;
        bool interlaced = false;
        bool fieldDoubled = false;
        QString nextName;
        uint32_t inheritFlags = 0;
        QString inheritNodeName;
        int32_t inheritNodeKind = kByName;
        QString inheritSceneName;
        int32_t inheritSceneKind = kByName;
        std::vector<int32_t> attributeIds;
        int32_t autoFollowFrame = -1;
        bool autoFollowKeysPending = false;
        std::map<uint32_t, KeyDBLink> dbLinks;
    };

    static uint32_t DBLinkKey(int32_t attributeId, int32_t frame);
    static CKeyTrack::TrackMap CopyTracks(const CKeyTrack::TrackMap& tracks);

    // Key units of a frame and back (locked callers).
    int32_t ToKeyUnits(int32_t frame) const { return m_def.fieldDoubled ? frame * 2 : frame; }
    int32_t ToFrames(int32_t keyUnits) const { return m_def.fieldDoubled ? keyUnits / 2 : keyUnits; }
    bool Inside(int32_t frame) const { return frame >= 0 && frame <= m_def.length - 1; }
    CKeyTrack& TrackFor(int32_t attributeId);
    const CKeyTrack* FindTrack(int32_t attributeId) const;
    // Moves every key's frames by `factor` in frames (keys at field
    // resolution stay on whole frames).
    void ScaleKeyFrames(double factor);
    void ScaleDBLinks(double factor, int32_t lastFrame);
    void EvaluateLocked(CAnimationState& state, int32_t relativeFrame, int32_t field, int32_t position,
                        bool fields, bool useQuaternions) const;
    bool IsSmoothLoopLocked() const;
    // Writes the quaternion keys' rotation at a position into 49-52; false
    // when there are no quaternion keys.
    bool EvaluateQuaternions(CAttributeMap& values, int32_t position, bool fields) const;
    std::string LogName() const;

    mutable std::recursive_mutex m_definitionLock;
    Definition m_def;
    CKeyTrack::TrackMap m_tracks;
    // Values that replace frame 0 while the transformation plays from an
    // inherited state (see Inherit).
    std::map<int32_t, double> m_inheritedValues;
    int32_t m_savedStart = -1;
    int32_t m_savedLength = -1;
    IAnimationNode* m_node = nullptr;
    std::shared_ptr<IImportedAnimation> m_imported;
    std::shared_ptr<IExternalAnimationSource> m_external;
    CTransformationPlayState m_play;
    orvia::EventChainTable m_eventChains; // guarded by m_definitionLock
    std::unique_ptr<orvia::ITransformationHotSpotSet> m_hotSpots; // guarded by m_definitionLock
};
