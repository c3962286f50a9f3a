#pragma once

// CNode: one node of a scene graph. A node owns at most one primitive (its
// graphic or control object), keeps its children in an id-keyed child map,
// links to its parent, and holds named transformations (animations) of which
// one is active. The render loop, the editor and automation ask it for its
// animation state at a frame and field, which it keeps in two cached states.
//
// Reference counting: the scene, a parent node and the automation proxies
// hold references (AddRef / Release); the release that reaches zero deletes
// the node, and only that does (the destructor is not public). Every change
// is logged on channel "Noderefs" at level 1.
//
// Ids: the node's id in its scene, the key of its entry in the scene's node
// map and in its parent's child map; -1 while it has none.
//
// Names: at most 128 characters; an empty name is ignored.
//
// Frames: node operations take absolute scene frames; transformations count
// from their own start. Fields: 0 a whole frame, 1 and 2 the fields of an
// interlaced frame, 3 stencil-interlaced (the field the node renders now).
//
// Locks, in the system's order (see also SceneGraph.h):
//   scene lock -> scene registries -> the child map of this node
//   (m_children, a reader/writer lock) -> the children's maps (parent
//   before child) -> the node lock (the transformation set's lock,
//   TransformationSet.h) -> a transformation's definition lock and the
//   primitive's lock.
// The child map is read under its read lock and changed under its write
// lock; the node lock guards the transformation map and changes of the
// active transformation. The two cached states are not locked: they are used
// by the thread that renders or edits the node (the render pass holds the
// scene lock). Reference counts are atomic.
//
// Objects that others hold: proxies and handles reach the node through its
// liveness token (GetLivenessToken); the destructor detaches it first.

#include "platform/dispatch/HResult.h"
#include "scene/animation/AnimationNode.h"
#include "scene/animation/AnimationStateCache.h"
#include "scene/animation/Transformation.h"
#include "scene/node/AutoFollowSettings.h"
#include "scene/node/NodeMap.h"
#include "scene/node/TransformationSet.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAnimationState;
class CArchive;
class CKeyTrack;
struct KeyFrame;
class CPrimitive;
class CSceneGraph;
class CTransformation;

namespace orvia {
class IAutomationProxy;
class LivenessToken;
} // namespace orvia

class CNode : public IAnimationNode
{
public:
    // Longest name kept.
    static constexpr int kMaxNameLength = 128;
    // Errors of EnumChildren.

    using ChildCallback = int32_t (*)(CNode* child, void* argument);

    // A node for the primitive (the node owns it; null for none). With
    // `createDefaultTransformation` the node starts with one transformation,
    // named after the scene's active transform (the transform set's name
    // without a scene), and a new GUID label.
    CNode(CPrimitive* primitive, CSceneGraph* scene, bool createDefaultTransformation);
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;

    // ---- virtual operations in slot order ----
    /*  0 */ virtual void SetTag(const std::string& tag);
    /*  1 */ virtual std::string GetTag() const;
    // Takes over another node's active animation: the same transformation
    // name is activated here and its keys and timing are copied.
    /*  2 */ virtual bool CopyAnimationFrom(CNode* source);
    // Hold-first on the active transformation, on the children's and on the
    // linked node's (and so along its chain of links); a primitive that
    // cannot hold frames refuses to hold its first.
    /*  3 */ virtual void SetHoldFirstFrame(bool hold);
    /*  4 */ virtual bool GetHoldFirstFrame() const;
    // The destructor is slot 5 (protected below).
    // The next / previous key frame of any attribute of the active
    // transformation, absolute; -1 when none.
    /*  6 */ virtual int32_t GetNextKeyFrame(int32_t frame) const;
    /*  7 */ virtual int32_t GetPrevKeyFrame(int32_t frame) const;
    // Pause-key searches over the active transformation's "PauseType" keys
    // (absolute frames; -1 when none). Type -1 takes any pause; with
    // `checkEnabled` the pause's "PauseEnabled" key must be non-zero.
    // FindNthPause counts from the transformation's start (n from 1).
    /*  8 */ virtual int32_t FindNextPause(int32_t frame, int32_t type, bool checkEnabled = false) const;
    /*  9 */ virtual int32_t FindPrevPause(int32_t frame, int32_t type) const;
    /* 10 */ virtual int32_t FindNthPause(int32_t n, int32_t type) const;

    // ---- lifetime ----
    // Each change is logged on "Noderefs" as "Node: %p (%s) AddRef(%d) in
    // <where>" (the new count) or "... Release(%d) in <where>" (the count
    // before), `where` naming the caller's operation.
    int32_t AddRef(const char* where = nullptr);
    // The remaining count; 0 when the node was deleted (never negative).
    // Never lets an exception out.
    int32_t Release(const char* where = nullptr);
    int32_t GetRefCount() const { return m_refCount.load(std::memory_order_acquire); }
    // The primitive that was held, now owned by the caller.
    CPrimitive* SetPrimitive(CPrimitive* primitive);
    CPrimitive* GetPrimitive() const { return m_primitive; }
    CSceneGraph* GetScene() const { return m_scene; }
    // Set by the scene that holds the node.
    void SetScene(CSceneGraph* scene) { m_scene = scene; }
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const { return m_liveness; }
    // The node's own automation proxy (made on first use), or with
    // `temporary` a new one owned by the caller; null without a proxy factory.
    orvia::IAutomationProxy* GetProxy(bool temporary);

    // ---- structure ----
    // True when the child is (now) in the child map. A child already there
    // changes nothing; another node under the child's id gives false; a
    // placeholder under the id is filled (and gives false, as no entry was made).
    bool AddChild(CNode* child);
    bool RemoveChild(CNode* child);
    void SetParent(CNode* parent);
    CNode* GetParent() const;
    int32_t GetChildCount() const;
    CNode* GetNextChild(const CNode* child) const;
    CNode* GetPrevChild(const CNode* child) const;
    int32_t GetNextChildId(int32_t id) const;
    // Calls the callback for every entry's node (placeholders as null) in id
    // order under the read lock; stops at the first negative result and
    // returns it; a null callback gives orvia::E_INVALIDARG; else 0.
    int32_t EnumChildren(ChildCallback callback, void* argument) const;
    void CollectChildIds(std::vector<int32_t>& ids, bool onlyUnresolved) const;
    // Records a child id whose node comes later (a loader's placeholder).
    bool AddChildPlaceholder(int32_t id);
    int32_t PurgeUnresolvedChildren();
    // Removes every entry whose node is null or has another parent.
    int32_t PurgeStaleChildren();
    // The next entry's id, -2 when it was the last, -1 when the id was absent.
    int32_t RemoveChildEntry(int32_t id);
    CNode* GetNextSibling() const;
    CNode* GetPrevSibling() const;
    int32_t GetId() const { return m_id.load(std::memory_order_acquire); }
    // Moves the node's entry in its parent's child map to the new id.
    void SetId(int32_t id);
    int32_t GetLoadedId() const { return m_loadedId; }
    void SetLoadedId(int32_t id) { m_loadedId = id; }

    // ---- names, label, tag ----
    void SetName(const QString& name);
    void SetNameA(const std::string& name);
    QString GetNodeName() const;
    std::string GetName() const;
    // The parent's full name, "->", then this name.
    QString GetFullName() const;
    // The name, the primitive's property key or the full name, ignoring case.
    bool MatchesName(const QString& name) const;
    bool MatchesNameA(const std::string& name) const;
    // With `usePrimitiveLabel` and a primitive that is not an event
    // primitive, the primitive's object name; else the node's label.
    std::string GetDescription(bool usePrimitiveLabel) const;
    const std::string& GetLabel() const { return m_label; }
    void SetLabel(const std::string& label) { m_label = label; }

    // ---- plain state ----
    int32_t GetLightMask() const { return m_lightMask; }
    void SetLightMask(int32_t mask) { m_lightMask = mask; }
    int32_t GetKindWord() const { return m_kindWord; }
    void SetKindWord(int32_t word) { m_kindWord = word; }
    int32_t GetEditLevel() const { return m_editLevel; }
    void SetEditLevel(int32_t level) { m_editLevel = level; }
    int32_t GetArmState() const { return m_armState; }
    void Arm() { m_armState = 1; }
    void Disarm() { m_armState = 0; }
    // The play mark the passes keep in the arm state: -1 just activated,
    // 1 armed and playing, 3 seen by the end of a pass.
    void SetArmState(int32_t state) { m_armState = state; }
    bool GetRenderFlag() const { return m_renderFlag; }
    // Also handed to the primitive.
    void SetRenderFlag(bool flag);
    bool GetStaticFlag() const { return m_static.load(std::memory_order_acquire); }
    // A primitive that starts to change by itself (a movie loaded) makes its node not static.
    void ClearStaticFlag() { m_static.store(false, std::memory_order_release); }
    // The sub-object of a hierarchical object the editor's pick selected
    // (-1 none).
    int32_t GetSubObjectIndex() const { return m_subObjectIndex; }
    void SetSubObjectIndex(int32_t index) { m_subObjectIndex = index; }
    bool AreKeysEstablished() const { return m_keysEstablished; }
    void SetKeysEstablished(bool established) { m_keysEstablished = established; }

    // ---- transformations ----
    CTransformation* FindTransformation(const QString& name) const;
    bool HasTransformation(const QString& name) const;
    bool GetNextTransformation(QString& name) const;
    int32_t GetTransformationCount() const;
    bool HasTransformationObject(const CTransformation* transformation) const;
    // Enters the object under the name and makes the node its owner; an
    // object already under the name is replaced and passes to the caller.
    bool AddTransformationObject(const QString& name, CTransformation* transformation);
    // Enters the object under its own name; active when none is.
    bool AddTransformationObject(CTransformation* transformation);
    // A new transformation of the name, made active (or, with
    // `keepPreviousActive`, entered beside the active one), with default keys
    // or the keys of an initial state, chained: "Effect In" runs into the
    // transform set, and the transform set's transformation runs into
    // "Effect Out" when it runs into nothing. False without a scene.
    bool AddTransformation(const QString& name, bool keepPreviousActive, const CAnimationState* initialState,
                           int32_t start);
    // Removes the entry and returns the object (not deleted), or null.
    CTransformation* RemoveTransformation(const QString& name);
    // Removes and deletes it; the transform set becomes active when nothing is.
    bool DeleteTransformation(const QString& name);
    bool RenameTransformation(const QString& oldName, const QString& newName);
    bool EmptyTransformMap();
    // Makes `transformation` (or, with `copy`, a copy of it) active under the
    // active one's name; returns the previous active one for the caller to own.
    CTransformation* ReplaceActiveTransformation(CTransformation* transformation, bool copy);
    // The active transformation; when there is none the transform set's
    // (or "Default") is activated first. Null when that fails (logged).
    CTransformation* GetTransformation();
    // The active transformation as it is, without the repair (lock-free).
    CTransformation* GetActiveTransformation() const { return m_transformations.Active(); }
    QString GetTransformationName() const;
    bool GetActiveTransformationName(QString& name) const;
    int32_t GetStartFrame() const;
    int32_t GetEndFrame() const;
    int32_t GetLength() const;
    bool IsFrameInRange(int32_t frame) const;
    bool SetActiveTransformation(const QString& name);
    // Moves on to the next transformation of the chain when the active one
    // has ended; false at the end of the chain or while it holds its end.
    bool AdvanceTransformation();
    bool CopyTransformationFrom(CNode* source);

    // ---- animation states ----
    // The state at an absolute frame (negative: the transformation's current
    // frame) and field, from the two caches; null when the frame lies outside
    // a transformation that does not hold, for an invalid field, or without
    // an active transformation.
    CAnimationState* GetAnimationState(int32_t frame, int32_t field, bool force = false);
    // Evaluates the transformation (the active one for null) at a relative
    // frame and field into the state (the primary cache for the active one
    // and null, else the secondary).
    void EvaluateAnimationState(int32_t relativeFrame, int32_t field, CAnimationState* state,
                                CTransformation* transformation, bool allowAutoFollow);
    // The secondary cache evaluated at an absolute frame, or null.
    CAnimationState* EvaluateFrame(CTransformation* transformation, int32_t frame, int32_t field);
    // The state at the primitive's current frame and field.
    CAnimationState* GetCurrentAnimationState();
    bool GetAttributeAt(int32_t attribute, double* value, int32_t frame, int32_t field);
    bool SetAttributeAt(int32_t attribute, double value, int32_t frame, int32_t field);
    // Evaluates the transformation again into the cache it belongs to, at the
    // primitive's current frame, field 0.
    void RefreshStateCache(CTransformation* transformation);
    // Notes in the transformation the attributes it animates at its start.
    void GetAnimatedAttributes(CTransformation* transformation);
    bool UpdateStaticFlag();
    // Both caches miss every request until they are filled again.
    void InvalidateStateCaches() { m_states.Invalidate(); }
    CAnimationState& GetPrimaryState() { return m_states.Primary(); }

    // ---- keys and timing ----
    // Sets a key at an absolute frame in the transformation (the active one
    // for null, which must then be the scene's active transform). With
    // `extend` a frame past the end first makes the transformation end there.
    bool SetKeyFrame(int32_t attribute, int32_t frame, double value, int32_t interpolation, uint32_t flags,
                     CTransformation* transformation, bool extend);
    // Moves every key of an attribute so that its value at the absolute
    // frame becomes `value` (the keys' values and handle values get the
    // difference added), or, with `scale`, multiplies them by `value`.
    // Every transformation of the node changes while the active one is named
    // "Default", else the active one alone; a transformation without keys of
    // the attribute gets one at its start. Transparency (16) stays within
    // 0..100. With `keyIfMissing` a key is also set at the frame where none
    // is. False without an active transformation or a state at the frame,
    // for a frame outside it, or when no key was written (NodeKeyOffsets.cpp).
    bool OffsetAttributeKeys(int32_t attribute, int32_t frame, double value, bool keyIfMissing, bool scale);
    // New start for the active transformation; the keys keep their
    // relative frames. With `withChildren` every child that has a
    // transformation of the active one's name moves by the same amount.
    // Records "ActiveCanvas.Scene.ActiveObject.InTime %d" while macros are
    // recorded. A negative start changes nothing (false).
    bool SetStartFrame(int32_t start, bool withChildren);

    // ---- key, pause and timing edits (NodeKeyEdits.cpp) ----
    // Flags of ResizeTransformation.
    static constexpr uint32_t kResizeScaleKeys = 0x1;   // keys move in proportion
    static constexpr uint32_t kResizeDescendants = 0x2; // descendants of the same transformation follow
    static constexpr uint32_t kResizeMacroLine = 0x4;   // "ActiveCanvas.Scene.ActiveObject.OutTime %d"
    static constexpr uint32_t kResizeForce = 0x20;      // keys scale even with Ctrl held; no macro line
    // A pause at the frame: a "PauseEnabled" key of `enabled` and, when
    // enabled, "PauseType" and "PauseTimeout" keys (step keys); the AND of
    // the key results.
    bool SetPause(int32_t frame, int32_t enabled, int32_t type, int32_t timeout);
    // The three pause values of the state at the frame, truncated; false
    // for a hidden primitive or without a state there.
    bool GetPauseInfo(int32_t frame, int32_t* enabled, int32_t* type, int32_t* timeout);
    // The key of the attribute at exactly the frame, in the transformation
    // (the active one for null) that the node owns; the imported binding's
    // value comes first. False outside the transformation or without a key.
    bool GetKey(int32_t attribute, int32_t frame, double* value, int32_t* interpolation,
                CTransformation* transformation) const;
    bool GetKeyParams(int32_t frame, int32_t attribute, int32_t* easeTime, int32_t* kind, int32_t* previousKind,
                      CTransformation* transformation) const;
    bool SetKeyParams(int32_t frame, int32_t attribute, int32_t easeTime, int32_t kind, bool rememberKind,
                      CTransformation* transformation);
    // The active transformation at rest at the frame; false without one.
    bool ResetPlayState(int32_t frame);
    // Deletes the key at the frame: not at the transformation's first frame
    // (except AoE, PlaybackEvent and Transparency) nor beyond its last.
    bool DeleteKey(int32_t attribute, int32_t frame, CTransformation* transformation);
    // Only keys strictly between the first and the last frame.
    bool DeleteInnerKey(int32_t attribute, int32_t frame);
    // Every key of the attribute from `from` to `to` (absolute), never the
    // one at the transformation's first frame; true when one went.
    bool DeleteKeysInRange(int32_t attribute, int32_t from, int32_t to, CTransformation* transformation);
    // Moves a key inside the active transformation (from the first frame
    // only for AoE); MoveAllKeys moves the keys of every attribute there.
    bool MoveKey(int32_t attribute, int32_t from, int32_t to);
    bool MoveAllKeys(int32_t from, int32_t to);
    // Plays every key track of the active transformation backwards within
    // its length; false without one.
    bool ReverseKeyFrames();
    // (NodeKeyChanges.cpp) The key of the attribute at `frame` takes the
    // value, ease time and kind (-1 keeps it) and moves to `toFrame`; both
    // frames inside the active transformation, the primitive taking the
    // attribute, and a key at `frame`.
    bool ChangeKey(int32_t attribute, int32_t frame, double value, int32_t easeTime, int32_t kind, int32_t toFrame);
    // After a key moved: keys count as established unless it was at the
    // start; the state cache follows.
    void RefreshAfterKeyMove(int32_t attribute, int32_t frame, int32_t toFrame);
    // The timeline's key services: how many attributes have a key at an
    // absolute frame (0 outside the active transformation), and a key of
    // the attribute moved from `oldFrame` to `newFrame` (absolute; false
    // when either lies outside the active transformation): the node counts
    // as animated unless the key went to the start, and its cached states
    // are refreshed.
    int32_t GetKeyCountAt(int32_t frame) const;
    bool KeyMoved(int32_t attribute, int32_t newFrame, int32_t oldFrame);

    // ---- whole key records (NodeKeyRecords.cpp) ----
    // A copy of the attribute's key at the frame (absolute with `absolute`,
    // else relative) in the transformation (null: the active one), which the
    // node must own; false without a key, or outside the transformation
    // unless `noRangeCheck`.
    bool GetKeyRecord(int32_t frame, int32_t attribute, CTransformation* transformation, bool absolute,
                      bool noRangeCheck, KeyFrame& key) const;
    // Writes the record at its own (relative) frame for the attribute (-1:
    // the record's own id). False without the transformation, for a frame
    // outside it, or an attribute the primitive does not animate.
    bool SetKeyRecord(const KeyFrame& key, int32_t attribute, CTransformation* transformation);
    // The keys of every attribute at absolute frame `from` move to `to`;
    // false when either lies outside the active transformation or no key moved.
    bool MoveKeysAt(int32_t from, int32_t to);
    // One attribute's key between absolute frames (from the first frame only
    // for AoE); the node's states follow. False outside.
    bool MovePlaybackEventKey(int32_t attribute, int32_t from, int32_t to);
    // The track's keys replace the attribute's keys in the active
    // transformation (keys beyond its end are left out); the node's own
    // track, or null without a transformation or for a track without keys inside.
    CKeyTrack* ApplyKeyTrack(const CKeyTrack& track);
    // The node's colour in the timeline: its "_UI_TextColor" (0 without one).
    int32_t GetUIColor() const { return GetTextColour(); }
    // Every animated attribute of the active transformation gets a key at
    // the frame holding its value there, with the ease time and kind.
    bool SetKeysAtFrame(int32_t frame, int32_t easeTime, int32_t interpolation, uint32_t flags);
    // Every value of the state becomes a key at the frame (playback events,
    // which name event lists, are left out); the state is marked as being
    // applied meanwhile.
    bool ApplyStateAsKeys(int32_t frame, CAnimationState& state);
    // Inside the transformation as DeleteKey; at its first or last frame
    // only a plug-in object's node deletes, and then the given entry of the
    // attribute's track.
    bool DeleteKeyOrSelected(int32_t attribute, int32_t frame, const KeyFrame* key);
    // Adds `delta` to every key of the attribute; false without its track.
    bool AddKeyOffset(int32_t attribute, double delta, CTransformation* transformation);
    // Erases the attribute's track; a root node's views hear of it first.
    bool RemoveAttributeKeys(int32_t attribute, CTransformation* transformation);
    // The value as a key at the start of every transformation; mode 1
    // removes the attribute's keys first, mode 2 overwrites a key at the
    // start when there is one. Macro lines are not recorded meanwhile.
    bool SetAttributeAllTransforms(int32_t attribute, double value, int32_t mode);
    // ResizeTransformation(frame, 0, kResizeMacroLine + scale + children).
    bool SetEndFrame(int32_t frame, bool scaleKeys, bool withChildren);
    // Makes the active transformation end at `end` (absolute). False for an
    // end at or before the start; true without an active transformation.
    bool ResizeTransformation(float end, int32_t frame, uint32_t flags);
    // Hold-last on every transformation, and on the children's active ones.
    bool SetHoldLastFrameAll(bool hold);
    // The disabled flag of the active transformation, here and along the
    // chain of linked nodes.
    void SetTransformationDisabled(bool disabled);
    bool IsTransformationDisabled() const;
    void SetHoldLastFrame(bool hold);
    // Hold-last on the active transformation of every descendant; a child
    // whose primitive cannot hold frames is passed over with its subtree.
    // Then the linked node, its descendants and its own linked node in
    // turn, up to a linked node whose primitive cannot hold.
    void SetHoldLastFrameChildren(bool hold);

    // ---- linked nodes ----
    // The GUID of the node linked to a media primitive (or to a primitive
    // that reports linked audio): its value "Vexo Audio GUID" in the clip
    // board object's "<board>::Vexo Clip Properties", as text; empty for
    // other primitives, without a board object or without the value.
    QString GetLinkedAudioGuid() const;
    // The scene's node labelled with that GUID, or, without one, with the
    // label of the audio clip an output made from this node's movie; null
    // when neither names a node of the scene.
    CNode* GetLinkedNode() const;
    bool HasLinkedNode() const;
    // The label of the node of the audio clip made from this node's movie
    // (empty: none). The clip is made again whenever the movie loads, so the
    // link is not stored.
    void SetAudioClipLabel(const std::string& label) { m_audioClipLabel = label; }
    bool GetHoldLastFrame() const;
    // The primitive can hold its first or last frame (a node without one can).
    bool CanHoldFrames() const;

    // ---- playback flags of the message page (NodePlaybackFlags.cpp) ----
    // The active transformation's loop flag (false without one).
    bool GetLoopFlag() const;
    // The loop flag of the active transformation, here and down the chain of
    // linked nodes, each re-evaluated.
    void SetLoop(bool loop);
    // Looping and allowed to loop smoothly (the active transformation's).
    bool GetSmoothLoop() const;
    // The active transformation's permission; false when the primitive
    // cannot hold frames or the setting "EnableSmoothLoop" ("Settings") is 0.
    bool GetAllowSmoothLoop() const;
    void SetAllowSmoothLoop(bool allow);
    // Bit 0 of the active transformation's inherit flags.
    bool GetInheritState() const;
    void SetInheritState(bool on);
    // Bits 1 and 2 both set; off clears bit 1 and keeps bit 2 (explicitly not).
    bool GetInheritTextureFrame() const;
    void SetInheritTextureFrame(bool on);
    // Makes `source` active, takes the state at its first frame and makes a
    // transformation named `target` from that state at `start`; false when
    // the source is missing or the new transformation cannot be made.
    bool AddToTransition(const QString& target, const QString& source, int32_t start);

    // ---- attribute names and defaults ----
    // 0-53 the shared names (true); a negative id an empty name (true);
    // larger ids the primitive's name, else "Attribute:%d" (false); without a
    // primitive false and the name untouched.
    bool GetAttributeName(int32_t id, QString* name) const;
    // -2.0 for a node without children whose primitive is not a camera,
    // light, group, 3D template or auto-spacing group; 0.0 otherwise.
    double GetDefaultDepth() const;

    // ---- rendering and queries (NodeRendering.cpp) ----
    // Draws the primitive at the frame and field through its draw wrapper,
    // under the primitive's lock, with the node's pick name loaded unless
    // the thread renders into its pbuffer. False when the node has no scene,
    // takes no part in the pass, is invisible or has no state there.
    bool RenderPrimitive(int32_t frame, int32_t field);
    // The render test of the render order: whether the node draws at the
    // frame and field, and its depth (Z position plus the primitive's depth
    // offset; -2 without a state). `frameBufferFlag`: the output shows this
    // scene; `animating`: the output plays it; `playing`: the scene's
    // elements play; `onOutput`: the scene is on output.
    bool GetRenderOrderInfo(int32_t frame, int32_t field, bool frameBufferFlag, bool animating, bool playing,
                            bool onOutput, double* depth);
    // Cameras, clips, the global light and nodes without scene or output
    // always take part; others when they are not MultiFX pages.
    bool TakesPartInPass() const;
    // The id whose name matches (case-sensitive): shared ids, then
    // 1000-1999, then the per-surface texture ids; 54 when none matches or
    // the node has no state at its current frame.
    int32_t GetAttributeId(const QString& name);
    // The same look-up whatever the node's state: the shared names, and
    // the primitive's own ids when there is a primitive.
    int32_t GetAttributeIdByName(const QString& name) const;
    // The topmost ancestor (a parent link to itself ends the walk).
    CNode* GetRoot();
    // The nearest ancestor whose primitive has the type id, else null.
    CNode* FindAncestorOfType(int32_t typeId) const;
    // Whether the hot-spot tools may use the node.
    bool IsHotSpotCandidate() const;
    // Takes the primitive's pending visibility, then enables it for the
    // frame (with a state, `draw`, and the node taking part) or disables it;
    // true when enabled. `passMask` selects the render categories; `clipFlag`
    // goes to clip primitives, `rebuild` asks the primitive to rebuild.
    bool UpdateEnable(int32_t passMask, int32_t frame, int32_t field, bool draw, bool clipFlag, bool rebuild);
    // False while restricted editing holds the node's edit level; else the
    // primitive's answer when the scene renders fields (true otherwise).
    bool CheckFieldMode() const;
    // Adds every ancestor that the set does not hold yet.
    void CollectAncestorsInto(CNodeMap& set) const;
    // The scene's transform events list the node or an ancestor under the name.
    bool IsOnAnyAncestorTransformation(const QString& name) const;
    // Whether the node can be edited on its own: roots always, children when
    // the parent's primitive stops visibility propagation; never without a
    // scene or while the scene renders fields.
    bool IsSeparatelyEditable() const;
    bool CanKeyPlaybackEvents() const;
    // True when the scene is not running (with an output) or there is no
    // transformation; else the transformation's end test (flag 1: holding
    // the last frame is not finished; flag 2: disabled is finished).
    bool IsFinished(uint32_t flags) const;
    // Appends the data source of every database link whose key still
    // exists, over all transformations (links of deleted keys are left
    // out); the number appended.
    int32_t CollectDBLinks(QStringList& names) const;
    // Reads the value of a key's database link: 1 with `text` set, 0 when
    // nothing was read (the key keeps its value), -1 to stop the whole update.
    using KeyLinkQuery = std::function<int32_t(const KeyDBLink& link, QString* text)>;
    // Every key that carries a database link, over all transformations,
    // takes the number `query` reads for it (text read as "%f"; a text that
    // is no number leaves the key alone). The number of keys updated, or -1
    // as soon as a query answers -1.
    int32_t UpdateKeyFrameDataLinks(const KeyLinkQuery& query);
    // The node follows another: it has auto-follow settings naming a reference.
    bool HasAutoFollow() const;

    // ---- auto-follow (NodeAutoFollow.cpp) ----
    // AutoFollow flags: write keys (else only the state's values are set),
    // animate the scale over time, measure the reference through its
    // "Default" transformation.
    static constexpr uint32_t kFollowWriteKeys = 0x1;
    static constexpr uint32_t kFollowAnimateScale = 0x2;
    static constexpr uint32_t kFollowFromDefault = 0x4;
    // Settings flags: the reference's parent transform stays out of its box,
    // the relation is applied once as keys, the one-time application is suspended.
    static constexpr uint32_t kSettingsNoParentTransform = 0x1;
    static constexpr uint32_t kSettingsAsKeys = 0x2;
    static constexpr uint32_t kSettingsSuspended = 0x4;
    // Copies the settings in (null clears them). False when the named target
    // refuses this node (the program-wide refusal flag is raised), when the
    // reference is empty, or when a one-time application fails; a live
    // relation answers true at once.
    bool SetAutoFollow(const CAutoFollowSettings* settings);
    void ClearAutoFollow();
    // The reference the settings (null: the node's own) name, or null; a
    // found reference records this node as its follower.
    CNode* GetAutoFollowTarget(const CAutoFollowSettings* settings = nullptr);
    // The same; a sibling reference must also accept this node.
    CNode* GetAutoFollowTargetChecked(const CAutoFollowSettings* settings = nullptr);
    // Asked of a prospective reference: whether `follower` may follow it
    // (no clock, attribute 0 available, no cycle, not its child); records
    // the follower when it may.
    bool CanAutoFollow(CNode* follower, const CAutoFollowSettings* settings);
    CNode* GetFollower() const { return m_follower; }
    // Drops the recorded follower when it is `follower` (a node leaving the scene).
    void ForgetFollower(const CNode* follower)
    {
        if (m_follower == follower) {
            m_follower = nullptr;
        }
    }
    // The followers recorded on this node and on each ancestor, in that order.
    std::vector<CNode*> GetFollowerChain() const;
    // Places and sizes the node on its reference at relative frame `frame`
    // into the state (or as keys); true when any attribute was written.
    bool AutoFollow(int32_t frame, int32_t field, CAnimationState* state, uint32_t flags);
    // A one-time relation is written again as keys of "Default" (frame
    // relative to it); a live one only drops the cached states. False
    // without a relation or when the keys could not be made.
    bool ReapplyAutoFollow(int32_t frame);
    // The transformation's auto-follow frame after a keyed scale animation, or -1.
    int32_t InheritAndAutoScale(CTransformation* transformation);
    void DeleteAutoFollowKeys(CTransformation* transformation);
    // Writes an attribute's value into the state, or with `makeKey` as a key
    // at the state's (absolute) frame in the state's transformation.
    bool SetAttributeValue(int32_t attribute, double* value, CAnimationState* state, bool makeKey);
    // Set when a reference refused a follower in SetAutoFollow; the caller reports it.
    static bool GetAutoFollowRefused() { return s_autoFollowRefused.load(); }
    static void ClearAutoFollowRefused() { s_autoFollowRefused.store(false); }
    bool IsDefaultTransformationActive() const;
    int32_t GetCurrentFrame() const;
    // Program-wide: the two display flags (lights are not drawn while the
    // first is set and the second clear) and the restricted-editing setting.
    static void SetLightDisplayFlags(bool first, bool second)
    {
        s_lightDisplayFirst.store(first);
        s_lightDisplaySecond.store(second);
    }
    static void SetRestrictedEditing(bool on) { s_restrictedEditing.store(on); }
    static bool IsRestrictedEditing() { return s_restrictedEditing.load(); }
    // The primitive's named property "_UI_TextColor" (0 when absent); a
    // nonzero colour on an event primitive also sets the text-colour flag.
    int32_t GetTextColour() const;
    void SetTextColour(int32_t colour);
    // The start-fired latch of the render pass's triggers.
    bool GetStartFiredLatch() const { return m_activationWord != 0; }
    void SetStartFiredLatch(bool fired) { m_activationWord = fired ? 1 : 0; }

    // ---- record (NodeRecord.cpp, docs/formats/node.md) ----
    // The versions this program writes: 11 with the text-colour flag, else 10.
    static constexpr uint32_t kRecordVersion = 10;
    static constexpr uint32_t kRecordVersionWithTextColour = 11;
    // Stores when the archive stores, loads otherwise. `offset` null or -1
    // stores the active transformation's start as it is; another value the
    // start less the offset (not below 0). Loading reads versions 1 to 11;
    // child ids become placeholders that the scene's loader resolves.
    void Serialize(CArchive& ar, const int32_t* offset);
    // Writes the active transformation (or with `all` every one, in name
    // order) with the range made relative to each transformation.
    void SerializeTransformations(CArchive& ar, CTransformation::FrameRange range, bool all);
    int32_t GetLoadedStart() const { return m_loadedStart; }
    void SetLoadedStart(int32_t start) { m_loadedStart = start; }
    bool GetSecondStoredFlag() const { return m_secondStoredFlag; }
    void SetSecondStoredFlag(bool flag) { m_secondStoredFlag = flag; }
    bool GetTextColourFlag() const { return m_textColourFlag; }
    // The auto-follow settings, or null when the node follows nothing.
    CAutoFollowSettings* GetAutoFollowSettings() const { return m_autoFollowSettings.get(); }
    void SetTextColourFlag(bool flag) { m_textColourFlag = flag; }
    // A new label: a GUID in registry format.
    static std::string NewLabel();

    static void SetDiagnostics(bool on) { s_diagnostics.store(on); }

    // ---- IAnimationNode ----
    bool GetAttributeDefault(int32_t attributeId, double& value) const override;
    void RefreshAnimationState(const CTransformation& transformation) override;
    std::string GetAnimationOwnerName() const override { return GetName(); }

protected:
    // Runs only from Release reaching zero.
    /*  5 */ ~CNode() override;

private:
    // After an "AoE" key of `value` was set: the effect it selects hears of it.
    void NotifySelectedEffect(double value);
    struct EvaluationContext;

    // Rendering helpers (NodeRendering.cpp).
    double OrderDepth(CAnimationState* state, int32_t frame, int32_t field);
    bool HasTransformationInChain(const QString& name) const;
    void DrawLocked(CAnimationState* state, int32_t frame, int32_t field);

    // Hold-last on the descendants alone (NodeLinks.cpp).
    void SetHoldLastFrameDescendants(bool hold);

    // Key edits' helpers (NodeKeyEdits.cpp).
    bool RecordsMacroLines() const;
    void RecordKeyFrameEdit(int32_t attribute, int32_t frame, double value, int32_t interpolation);
    CTransformation* OwnedOrActive(CTransformation* transformation) const;
    void ResizeDescendants(float end, float delta, int32_t frame, uint32_t flags);

    void StoreRecord(CArchive& ar, const int32_t* offset);
    void LoadRecord(CArchive& ar);
    void LoadRecordTail(CArchive& ar, uint32_t version);
    void LoadAutoFollowSettings(CArchive& ar);
    // Auto-follow helpers (NodeAutoFollow.cpp).
    CNode* ResolveAutoFollowTarget(const CAutoFollowSettings& settings) const;
    bool OneTimeAutoFollow(int32_t activeStart);
    CTransformation* OwnTransformation(const CAnimationState& state) const;
    bool UpdateStaticFlagFrom(CNode& reference);

    void CreateDefaultTransformation();
    void RemoveAllChildren();
    void DetachProxies();
    void SetNameInternal(QString name);
    bool InsertIntoChildMap(CNode* child);
    QString TransformSetName() const;
    EvaluationContext MakeEvaluationContext() const;
    void ChainTransformation(CTransformation& added);
    void AddInitialKeys(CTransformation& transformation, const CAnimationState* initialState, int32_t start);
    void LogChildRef(const CNode* child, const char* what, int32_t count, const char* where) const;
    // Inheritance of the starting state by a transformation being activated.
    void InheritStartState(CTransformation& transformation, const CTransformation* previous);

    // The program's diagnostics switch: inheritance is then logged on "Scene".
    static inline std::atomic<bool> s_diagnostics{false};
    static inline std::atomic<bool> s_lightDisplayFirst{false};
    static inline std::atomic<bool> s_lightDisplaySecond{false};
    static inline std::atomic<bool> s_restrictedEditing{false};
    static inline std::atomic<bool> s_autoFollowRefused{false};

    std::atomic<int32_t> m_id{-1};
    int32_t m_loadedId = -1;
    QString m_name;
    CNodeMap m_children;
    std::string m_label;
    std::string m_audioClipLabel; // the audio clip's node, when the board names none
    int32_t m_kindWord = 2;
    std::atomic<int32_t> m_refCount{0};
    CPrimitive* m_primitive = nullptr; // owned
    orvia::TransformationSet m_transformations;
    CNode* m_parent = nullptr;         // not owned
    bool m_keysEstablished = false;
    int32_t m_subObjectIndex = -1;
    CAnimationStateCache m_states;     // primary and secondary cached states
    std::string m_tag;
    int32_t m_lightMask = -1;
    int32_t m_loadedStart = 0;
    CSceneGraph* m_scene = nullptr;    // not owned
    std::atomic<bool> m_static{true};
    bool m_renderFlag = true;
    CNode* m_follower = nullptr;       // not owned
    std::unique_ptr<CAutoFollowSettings> m_autoFollowSettings;
    bool m_autoFollowGuard = false;
    bool m_staticWalk = false; // set while the static flag is taken from the reference chain
    bool m_holdFirstWalk = false; // set while SetHoldFirstFrame runs here (a cycle of links ends)
    int32_t m_editLevel = 3;
    bool m_secondStoredFlag = false;
    int32_t m_armState = 0;
    int32_t m_activationWord = 0;
    bool m_textColourFlag = false;
    orvia::IAutomationProxy* m_proxy = nullptr; // one reference held
    std::shared_ptr<orvia::LivenessToken> m_liveness;
};
