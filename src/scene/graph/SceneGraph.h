#pragma once

// CSceneGraph: one scene, the nodes of one message with the registries that
// find them by id, by role, by label and by frame; the scene-wide settings;
// the scene's named transforms and transition rules; and the lock under
// which playout threads render it while the user interface edits it.
//
// Registries (each a CNodeMap with its own reader/writer lock):
//   node map          every node of the scene by id; holds one reference each
//   render set        the nodes the render order considers (no reference)
//   second-id map     nodes by the id they had in a loaded stream (no reference)
//   object textures   nodes whose primitive has a dynamic object texture
//   light slots       OpenGL light index 0..7 -> light node (0 the global light)
//   orphan map        nodes kept without a place in the tree; one reference each
//   timeline nodes    the top-level timeline nodes (no reference)
// Beside them: the node vector (top-level nodes in arrival order), the label
// map, three trigger maps, the light-pass map.
//
// A node enters through AddLink (or AddOrphan), which gives it an id and
// takes the scene's reference, and leaves through RemoveNode or ClearNodes,
// which release it. Cameras and the global light are not removable:
// RemoveNode only detaches them; only a clear takes them out.
//
// Locks and their order (a thread takes them in this order, never back):
//   1. the deferred-transform lock (m_deferredLock)
//   2. the scene lock (m_sceneLock, SceneLock.h): render, enable, clear,
//      transform activation, mask inversion, destruction
//   3. one registry's reader/writer lock (a CNodeMap), taken per step of a
//      walk; changes take the write side directly. Where two registries
//      nest, the orphan map comes before the node map, and the node map
//      before the render set, the light slots and the timeline nodes
//   4. a trigger map's lock, the label map's, the node vector's, the
//      light-pass lock, the queued-name lock (leaves)
//   5. node locks (a node's child map, then its transformation set) and
//      primitive locks (CNode, CPrimitive)
// The status lock guards only the status text. Registry guards honour the
// "LockSTL" switch and report a failure, which every operation checks: it
// then answers its failure result without touching the registry.
//
// Threads: the user-interface thread edits; playout threads render and read.
// Output binding: a playout thread binds its output to the scene for the
// duration of its pass (BindFrameBuffer); output queries answer for the
// calling thread's output, else the default output.
//
// Virtual operations keep the slot numbers of the scene's interface (the
// number before a declaration); the slots of the output, stepping and
// loading services join them as those are built.
//
// Failures: operations report by their result (false, null, -1); the
// whole-scene operations (clear, destruction) catch every exception, log
// "<operation> caught exception" at level 15 on "Main" with the exception's
// text, and release their locks.

#include "platform/dispatch/HResult.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/graph/LabelMap.h"
#include "scene/graph/NodeVector.h"
#include "scene/graph/SceneLock.h"
#include "scene/graph/PendingRecord.h"
#include "scene/graph/TriggerMap.h"
#include "scene/graph/XmpSceneRules.h"
#include "scene/node/NodeList.h"
#include "scene/node/NodeMap.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class IImportedScene;

class CAnimationState;
class CArchive;
class CDelayCalc;
class CNode;
class CNodeReleaseQueue;
class CPrimitive;

namespace orvia {
struct CRule;
class IAutomationProxy;
class IObjectTextureTarget;
class IOverlayPainter;
class IPropertyManager;
class ISceneElementsCanvas;
class IScenePlayEntry;
class ITransportView;
class ISceneManager;
class ISceneDocument;
class ISceneOutput;
class ITransformEvents;
class ITransitionRules;
class IParameterList;
class LivenessToken;
class Variant;
} // namespace orvia

class CSceneGraph
{
public:
    // Flags of ClearNodes.
    enum ClearFlag : uint32_t {
        kClearAll = 0x4,           // every node, and the registries reset
        kClearFlagged = 0x8,       // the nodes whose primitive answers HoldsFrames true
        kClearDestroying = 0x10,   // passed by the destructor
    };
    // Criteria of CollectNodes.
    enum Criterion : int32_t {
        kAllNodes = 0,
        kInRenderSet = 1,
        kTransformName = 2,
        kLightMask = 3,
        kTextWindowsAndTemplates = 4,
        kTemplates = 6,
    };
    static constexpr int32_t kFormatVersion = 17;
    static constexpr int32_t kMaxLightIndex = 7;
    // GL_LIGHT0.
    static constexpr uint32_t kFirstGLLight = 0x4000;

    // With `createDefaultContent` the scene starts with its camera and lights.
    explicit CSceneGraph(bool createDefaultContent, orvia::ISceneDocument* document = nullptr);
    CSceneGraph(const CSceneGraph&) = delete;
    CSceneGraph& operator=(const CSceneGraph&) = delete;
    // Removes every node (Clear with 4, 8 and 16) under the scene lock.
    virtual ~CSceneGraph();

    // ---- default content and defaults ----
    // Adds the camera "Camera", the "Global Light" and "Light 1" (hidden,
    // with default keys), as far as the primitive factory can make them,
    // then applies the new-scene defaults.
    void CreateDefaultContent();
    // Render version 1, the process-wide rendering mode, masking mode 4,
    // two-pass blend mode 2, group priority, positive push-back and coplanar
    // fix on, the version-and-build text.
    void ApplyNewSceneDefaults();
    // The light node of an index (made when missing, not added): "Global
    // Light" for 0, "Light %d" for 1..7; null for 8 and up, when seven lights
    // are present already, or when the factory cannot make the light.
    CNode* GetOrCreateLight(uint32_t index);
    CNode* GetLightNode(uint32_t index) const;
    // (SceneGraphDefaultContent.cpp) Whether the scene still holds only the
    // content of a new message: 3 nodes ("Camera", "Global Light", "Light
    // 1"), or 4 with "2D Text 1" when new messages get a text object (with
    // an output; without one either count passes), every one static.
    bool IsDefaultContentOnly() const;
    // Whether new messages start with a text object (the main frame's
    // preference, process-wide).
    static void SetDefaultTextInNewMessages(bool on);
    static bool GetDefaultTextInNewMessages();
    // A new "Camera" node (not added): kind 0 orthographic, 1 perspective;
    // null for another kind or when the camera cannot be made.
    CNode* CreateDefaultCamera(int32_t kind);
    // The next light node after `after` (from the first slot for null) in
    // slot order whose light has the kind (-1: any); null at the end or
    // when `after` holds no slot.
    CNode* GetNextLight(const CNode* after, int32_t kind) const;
    // The lights collected for the frame being drawn.
    int32_t GetActiveLightCount();
    // The rendering mode new scenes take (-1 "Default" at start).
    static void SetDefaultRenderingMode(int32_t mode);
    static int32_t GetDefaultRenderingMode();

    // ---- primitives and node streams (SceneGraphStream.cpp) ----
    // A new default primitive of the type id, owned by the caller; null for
    // ids without a class (15, 18, 21, 23, 25, 31, 33, 34, 40), negative ids,
    // ids above 42, and kinds that no subsystem has registered a maker for.
    // Lights are made with light index -1; a maker answers null for a light
    // that is not ready.
    static CPrimitive* CreatePrimitive(int32_t typeId);
    // The program-wide node-export mode: 2 while nodes are copied to the
    // clipboard, 1 while they are written to a node file, 0 otherwise.
    static void SetNodeExportMode(int32_t mode);
    static int32_t GetNodeExportMode();
    // The answer to the claimed-by question that the operator asked to keep
    // ("&Don't show again"): it holds for every scene for the rest of the
    // program run.
    enum class ClaimAnswer : int32_t { Ask = 0, AlwaysMove = 1, NeverMove = 2 };
    static ClaimAnswer GetRememberedClaimAnswer();
    static void SetRememberedClaimAnswer(ClaimAnswer answer);
    // The message stream: the header, `nodes` (every node's record, type id,
    // primitive record and transformations) and the trailer. The writer
    // always writes version 17. `withSettings` is false for clock/timer
    // message stores. Throws the archive's exceptions.
    // `range` (absolute first and last frame, inclusive; -1 open) is the
    // part of the timeline stored: each node's start counts from the range's
    // first frame and its transformations keep the range's frames only.
    void StoreNodeList(CArchive& ar, const std::vector<CNode*>& nodes, bool withSettings = true,
                       CTransformation::FrameRange range = {});
    // Reads a message stream into this scene. `version` -1 reads the version
    // from the stream; 0 to 5 give a stream without one. Nodes join through
    // AddLink one by one; a failing node stops the load with the archive's
    // exception, and the nodes added before it stay. Returns the count of
    // nodes added.
    int32_t LoadScene(CArchive& ar, int32_t version = -1);
    // Stores (the nodes of CollectStoreNodes) or loads through the message
    // stream. A store of a `range` (absolute first and last frame,
    // inclusive; -1 open) keeps the nodes whose frames overlap it, cut to it
    // as StoreNodeList cuts them; loads ignore it.
    void SerializeMessage(CArchive& ar, CTransformation::FrameRange range = {});
    // Appends, in the walk order of the active transform, every node with a
    // primitive of a stored type (not 17 or 21, at most 511, not made at run
    // time: IRunTimeObjectSceneRole) whose frames overlap the range (-1: open).
    void CollectStoreNodes(std::vector<CNode*>& nodes, CTransformation::FrameRange range) const;
    // The store type mask: the node stream stores only primitives whose type
    // id modulo 32 has its bit set (all bits set at first). A store that
    // leaves a kind out clears its bit; AddStoreType puts a kind back.
    uint32_t GetStoreTypeMask() const { return m_storeTypeMask; }
    void SetStoreTypeMask(uint32_t mask) { m_storeTypeMask = mask; }
    void AddStoreType(int32_t typeId) { m_storeTypeMask |= 1u << (static_cast<uint32_t>(typeId) % 32u); }
    // ---- loading steps (SceneGraphLoadSteps.cpp) ----
    // Brings the render set back in step with the nodes' ids (an entry whose
    // key is not its node's id moves under that id) and drops the 3D
    // characters of templates that keep their characters out of the
    // timeline. The timeline-node set is re-keyed the same way.
    void RekeyRenderSet();
    void RekeyTimelineNodeSet();
    // Books a node that arrived with a message: the document's undo list
    // records its addition, and a text window whose embedded nodes are not
    // the scene's keeps them as orphans. Nothing without a document, a
    // primitive, or for a primitive that cannot be removed.
    void OnNodeLoaded(orvia::ISceneDocument* document, CNode* node);
    // Links every perspective camera to the camera target named by it, both ways.
    void LinkCameraTargets();
    // The events node. Without one and with *create, a new "Events" node is
    // added (*create tells whether it joined); with one and *create, it gets
    // a transformation of the name (empty: the active transform) when it has
    // none, and *create becomes false.
    CNode* GetEventsNode(bool* create, const QString& transformName);
    // ---- control nodes (SceneGraphControlNodes.cpp) ----
    // The "Loops" / "Pauses" node. Without one and with *create, a new node
    // around a new loop / pause primitive joins the scene (*create tells
    // whether it joined); otherwise *create becomes false.
    CNode* GetLoopsNode(bool* create);
    CNode* GetPauseNode(bool* create);
    // The pause node pauses at the frame: it is visible, the field is not
    // 1, and its "PauseEnabled" there is non-zero.
    bool IsPausedAt(int32_t frame, int32_t field);
    // The events node's active transformation (the node is not made); null without.
    CTransformation* GetEventsTransformation() const;
    // A further event node of the transform (empty: the active one):
    // "Events" for the first, "Event %d" (count + 1) for the next ones.
    CNode* AddEventNode(const QString& transformName);
    // The event node for a transform: the first event node of the timeline
    // that has the transformation (any event node for an empty name); with
    // `create`, the first event node met gets the transformation (from its
    // look at the default output's current frame, made active). Without
    // one, the transform's first event node, else the events node
    // (GetEventsNode with `create`).
    CNode* FindEventNodeForTransform(bool create, const QString& transformName);
    // ---- events while playing (SceneGraphEvents.cpp) ----
    // The node whose transformation the scene follows besides its events.
    void SetFollowNode(CNode* node);
    CNode* GetFollowNode() const;
    // The scene plays (with scene elements) and its events transformation,
    // or the follow node's, is paused.
    bool IsWaitingAtEvent() const;
    // A transformation paused for a GPI input takes its input now; false
    // for any other pause.
    bool SignalGpiPause(CTransformation* transformation);
    bool SignalEventsGpiPause();
    // Continues the transformation (null: the events transformation). With
    // `clearOnly` a pending continue or pause is only cleared. Otherwise a
    // GPI pause takes its input, the continue is requested, the pause
    // status is cleared and the document's window hears of it.
    bool ContinueEvents(CTransformation* transformation, bool clearOnly);
    // Every other node of the transformation's transform event leaves its
    // pause; its own node's pause ends after the events' GPI input.
    bool ContinueTransformEvent(CTransformation* transformation);
    // A take or continue pause is continued; a GPI pause on output with the
    // board's input line takes the input (false), else it is continued.
    bool TriggerEventsTransformation(CTransformation* transformation);
    // The events transformation and the follow node's are triggered.
    bool ResumeEvents();
    // Event frames: the events node's pauses of type 4.
    // The next after the frame, else the maximum end frame.
    /* 19 */ virtual int32_t GetNextEventFrame(int32_t frame);
    // The previous before the frame, else 0.
    /* 20 */ virtual int32_t GetPreviousEventFrame(int32_t frame);
    // Codes of GetEventFrame; a code above 1 is the (code - 1)-th event.
    static constexpr int32_t kLastEvent = -6;
    static constexpr int32_t kNextEventFromDisplay = -4;
    static constexpr int32_t kPreviousEventFromDisplay = -3;
    // The last event, the next or previous one from the default output's
    // displayed frame, the n-th event (the maximum end frame when there is
    // none), or for any other code up to 1 the minimum start frame.
    /* 21 */ virtual int32_t GetEventFrame(int32_t code);

    // ---- settings on the global light (SceneGraphSettings.cpp) ----
    // The setting of the key among the global light's internal properties;
    // false without a global light or without the key. The text form is
    // true only for text; the long form is true when the key exists and sets
    // the number only when the value converts.
    bool GetSceneSetting(const QString& key, orvia::Variant* value) const;
    bool GetSceneSettingText(const QString& key, QString* text) const;
    bool GetSceneSettingLong(const QString& key, int32_t* number) const;
    bool GetSceneSettingBool(const QString& key, bool* on) const;
    bool SetSceneSetting(const QString& key, const orvia::Variant& value);
    bool SetSceneSettingText(const QString& key, const QString& text);
    bool SetSceneSettingLong(const QString& key, int32_t number);
    bool SetSceneSettingByte(const QString& key, uint8_t number);
    bool RemoveSceneSetting(const QString& key);
    // ---- message parameters (SceneGraphParameters.cpp) ----
    // The scene's parameter list; null when the data provider made none.
    orvia::IParameterList* GetParameterList() const { return m_parameterList.get(); }
    // Writes the list's text as "MessageParameters" (nothing without a list
    // or a global light); false when nothing was written.
    bool StoreParameterList();
    // Reads "MessageParameters" into the list (SetParameterListText); `out`
    // is emptied and returned.
    QString& LoadParameterList(QString& out);
    // A non-empty text is read into the list; an empty one clears it. False
    // without a list or for a text the list refuses.
    bool SetParameterListText(const QString& text);
    // The order flags with their settings: setting with `store` writes the
    // setting; reading with `readStored` takes the stored value and, when
    // there is none, writes the default ("_Positive PushBack" 1, "_Coplanar
    // Fix" 1 except for format version 13, "_Use Polygon Offset" 0).
    void SetPositivePushBack(bool on, bool store);
    bool GetPositivePushBack(bool readStored);
    void SetCoplanarFix(bool on, bool store);
    bool GetCoplanarFix(bool readStored);
    void SetUsePolygonOffset(bool on, bool store);
    bool GetUsePolygonOffset(bool readStored);
    // "Use Group Priority" (0/1) and "Group Priority Level" ("Off", "Root",
    // "Nested").
    void SetGroupPriority(bool on, bool store);
    bool GetGroupPriority(bool readStored);
    bool SetRenderVersion(int32_t version);
    // "_Preload" is written for 1 frame and more.
    bool SetPreload(int32_t frames);
    // "_Preload" as a time code at the default output's rate (30 without
    // one); nothing positive takes the program's default preload; at least 2.
    int32_t GetPreloadFrames() const;
    // The program's default preload (the main frame's preference).
    static void SetDefaultPreload(int32_t frames) { s_defaultPreload.store(frames); }
    bool SetPreviewFrame(int32_t frame);
    bool SetReadMacro(const QString& text, bool skip);
    bool GetReadMacro(QString* text, bool skip) const;
    // "_VersionAndBuild", and the build and date parsed from it
    // (orvia::ParseStoredBuild).
    bool GetVersionAndBuild(QString* text) const;
    bool GetStoredBuild(float* version, int32_t* build, int32_t* date) const;
    // With `recompute` the playable flag is set unless the rendering mode
    // is "Normal" or "Depth (2 Pass)" (or "Default", which draws as
    // "Normal"); the flag. A change of the mode recomputes it.
    bool UpdatePlayableFlag(bool recompute);
    // The playable flag is clear: the mask collection walks the ordered
    // nodes front to back (backward while it is set). With the inverting
    // option of the default output's main frame the answer is the other way
    // round.
    bool IsPlayableFlagClear() const;
    // "Rendering Mode" read back: the mode of its name; an unnamed mode is
    // the program's default for messages of version 6.0 build 1005 and
    // later, else 1 ("Fast"). False without the setting.
    bool ReadRenderingMode(int32_t* mode);
    // Writes "Masking Mode" and "Legacy Mask" with `publish`, then keeps the mode.
    void PublishMaskingMode(int32_t mode, bool publish);
    // A new masking mode, published. A change between the mask layers (4)
    // and the stencil modes below 4 first drops every primitive's mask
    // state (render layers, mask flag, inverted flag; depth writes off where
    // depth tests are off).
    void ChangeMaskingMode(int32_t mode);
    // "Preview Frame" as a time code at the default output's rate (30
    // without one), at most the maximum end frame; `found` tells whether the
    // setting exists. Without it (or for a negative time) the maximum end
    // frame, with `usedDefault` set.
    int32_t GetPreviewFrame(bool* found, bool* usedDefault) const;
    void SetTwoPassBlendMode(int32_t mode, bool publish);
    // Sets the blend function of the scene's rendering mode and two-pass
    // blend mode on the calling thread's GL (orvia::ApplySceneBlendState).
    void ApplyBlendMode();
    // After the global light's record was read: the settings older
    // versions wrote ("Render Mode", "New Masking", "Legacy Mask" alone,
    // "TwoPassBlendMode" empty or missing, "KOr Preload") become the
    // present ones.
    void UpgradeLegacySettings();
    // Registers "Masking Mode" again with the choices older messages knew
    // (in the application's catalogue); false without a catalogue.
    static bool RegisterLegacyMaskingChoice();
    // One setting from its text (automation, property pages): "Rendering
    // Mode", "Masking Mode", "Use Group Priority", "Group Priority Level",
    // "View Frustum Culling" and "Use Quaternions" change the scene and are
    // stored; any other key re-reads the order flags and answers false
    // (SceneGraphRotationKeys.cpp).
    bool SetSceneSetting(const QString& key, const QString& text);
    // Switches between Euler and quaternion rotation keys: stores "Use
    // Quaternions" and converts every node's rotation keys; nothing when the
    // flag has that value already.
    void SetUseQuaternions(bool use);
    // Every transformation of every node: to quaternions, each Euler
    // rotation key frame gets the quaternion keys (components, marker 1.0
    // and the whole extra turns since the previous key); back to Euler, each
    // complete set of quaternion keys gives XRotation, YRotation and
    // ZRotation keys.
    void ConvertRotationKeys(bool toQuaternions);

    // ---- timeline navigation and pauses (SceneGraphNavigation.cpp) ----
    // Every visible primitive's IsPausable with the argument; the AND (true
    // when no node qualifies).
    /* 14 */ virtual bool ForEachPausableNode(int32_t argument);
    // The nearest key frame strictly after the frame over every node, at
    // most the maximum end frame (which it is when no node has one).
    /* 15 */ virtual int32_t GetNextKeyFrame(int32_t frame);
    // The nearest key frame strictly before the frame, else 0.
    /* 16 */ virtual int32_t GetPreviousKeyFrame(int32_t frame);
    // The same over the timeline nodes only.
    /* 17 */ virtual int32_t GetNextTimelineKeyFrame(int32_t frame);
    /* 18 */ virtual int32_t GetPreviousTimelineKeyFrame(int32_t frame);
    // The smallest start frame of the nodes; INT32_MAX without nodes.
    int32_t GetMinStartFrame() const;
    // The status text of a pause on the calling thread's output (else the
    // default one): "<name>: " and the kind's text (0 clears it, 1
    // "Paused for Keypress", 2 "Paused for Delay", 3 "Paused for GPI" with
    // the number when above 0, others "Paused"). False without an output.
    bool ShowPauseStatus(int32_t kind, int32_t gpiNumber);
    // Before a render to a file: the playback events of kind 8 keyed at the
    // first PlaybackEvent key of every transformation of every events node
    // may fire again. The number of events reset.
    int32_t ResetKind8PlaybackEvents();
    // With the output hardware enabled: a warning prompt for every frame of
    // every node that pauses for a GPI number assigned to a global action.
    void CheckGpiPauseConflicts();

    // The loops and pauses of old messages' "Loops" and "Pauses" nodes move
    // into the events node; false when no events node can be had.
    bool MergeLoopsAndPausesIntoEvents();
    // The scene-wide settings and the internal properties of the global
    // light, which carry them in the message: storing writes the settings
    // into the properties, loading reads them back (absent ones take their
    // defaults). Nothing without a global light or its property container
    // (SceneGraphLoadSettings.cpp).
    void ExchangeSettings(CArchive& ar);
    // The loading half of ExchangeSettings: the scene takes its settings
    // from its global light's properties again (after a load, or when the
    // light is refreshed).
    void ReadSceneSettings();
    // After a message was read (SceneGraphLoadFixups.cpp): auto-follow
    // relations of messages up to 8.5 build 1701 keep the reference's parent
    // out of its box, a scaling follower drops primitive property 30 once,
    // every primitive's effects start again, and messages before build 1360
    // draw in order 1. XMP rules wait meanwhile and run at the end.
    void ApplyLoadFixups();
    // "_OSG Persistant": the scene stays loaded between plays.
    bool IsPersistent() const { return m_persistent.load(); }
    // The flag as a loaded message states it (no scene manager hears of it).
    void StorePersistent(bool on) { m_persistent.store(on); }

    // ---- identity in the scene managers (SceneGraphIdentity.cpp) ----
    // A new message name (the same name in other letter case changes
    // nothing). While the calling thread's output (else the default one) has
    // a main scene manager, the scene is filed there again under the new
    // name and its active transform activated again.
    void SetName(const QString& name);
    // The persistent flag and the scene priority. While a scene manager that
    // is not on air holds the scene, a changed value re-files the scene
    // there (its active transform activated again, the document's entry of
    // the scene refreshed). On air the flag is only stored, and the priority
    // is stored only when the manager moves the scene to it. Without a
    // manager the value is only stored.
    void SetPersistent(bool on);
    void SetPriority(int32_t priority);

    // ---- node-tree stream (SceneGraphTreeStream.cpp) ----
    // Import modes of the node-tree load: ask when a node's transformation
    // is named apart from the active transform, rename it to the active
    // transform, or keep the stored names.
    enum TreeImportMode : int32_t { kImportAsk = 0, kImportRename = 1, kImportKeepNames = 2 };
    // The node-tree stream in either direction: store writes every timeline
    // node with its descendants as nested records (a thumbnail first when
    // asked); load adds the stored trees to this scene. A failing record
    // stops the load with the archive's exception; the nodes added before it
    // stay, linked to their children. `notify` announces loaded top-level
    // nodes to the document's views.
    void SerializeScene(CArchive& ar, orvia::ISceneDocument* document, bool notify, bool thumbnail,
                        bool allTransformations, int32_t mode);
    // Reads one tree record under `parent`, or (null parent) tree records
    // until `remaining` is used up. `mode` may change when the user answers.
    void LoadNodeTree(CArchive& ar, CNode* parent, int64_t& remaining, orvia::ISceneDocument* document, bool notify,
                      bool contextWasCurrent, int32_t& mode);
    // Appends the node and its descendants to `written`; with an archive
    // also writes their tree records.
    void WriteNodeTree(std::vector<CNode*>& written, CNode* node, CArchive* ar, bool allTransformations);
    // One node's record, type id, primitive record and transformations in
    // either direction; false when there is no primitive to write, or the
    // factory makes none for the type id read.
    bool SerializeNodeRecord(CArchive& ar, CNode* node, bool allTransformations);
    // The thumbnail fields of the node-tree stream (store: size and pixels;
    // load: the pixels are passed over).
    void ExchangeThumbnail(CArchive& ar);
    // The node-tree stream in the compressed form that automation node
    // streams carry: the inflated length (DWORD) and one zlib stream.
    // Loading refuses blocks above the caps before anything is inflated.
    static constexpr uint32_t kMaxCompressedTreeBytes = 64u << 20;
    static constexpr uint32_t kMaxInflatedTreeBytes = 256u << 20;
    std::vector<uint8_t> StoreNodeTreeCompressed(bool allTransformations);
    void LoadNodeTreeCompressed(const uint8_t* data, std::size_t size, int32_t mode);
    // The stream's scene options.
    bool GetSelectiveLighting() const { return m_selectiveLighting; }
    void SetSelectiveLighting(bool on) { m_selectiveLighting = on; }
    bool GetFirstPassFlag() const { return m_firstPassFlag; }
    void SetFirstPassFlag(bool on) { m_firstPassFlag = on; }
    bool GetTwoPassDepth() const { return m_twoPassDepth; }
    void SetTwoPassDepth(bool on) { m_twoPassDepth = on; }
    void SetDrawOrderByte(uint8_t value) { m_drawOrderByte = value; }
    // The full-screen 2D text switch (0 or 1; 0 by default): while it is on,
    // captures of a text-window element show the window expanded to the
    // whole canvas, and image-like elements hand out image objects over
    // their primitive.
    uint8_t GetFullScreen2DText() const { return m_fullScreen2DText.load(); }
    void SetFullScreen2DText(bool on) { m_fullScreen2DText.store(on ? 1 : 0); }
    bool GetFbxManagerFlag() const { return m_fbxManagerFlag; }
    // The imported scene the scene's bound nodes follow (an FBX import's),
    // kept for the scene's life or until another import replaces it.
    const std::shared_ptr<IImportedScene>& GetImportedScene() const { return m_importedScene; }
    void SetImportedScene(std::shared_ptr<IImportedScene> scene) { m_importedScene = std::move(scene); }
    void SetStoredTransformName(const QString& name) { m_storedTransformName = name; }
    int32_t GetNextNodeId() const { return m_nextNodeId.load(); }
    void SetNextNodeId(int32_t id) { m_nextNodeId.store(id); }

    // ---- node import (SceneGraphNodeFiles.cpp) ----
    // Flags of LoadNodesFromArchive.
    static constexpr uint32_t kFromClipboard = 0x1; // a paste
    static constexpr uint32_t kFromNodeFile = 0x2;  // a node file that begins with its version
    static constexpr uint32_t kNotifyViews = 0x4;   // the document's views are told afterwards
    // Reads the nodes of a paste or a node file into the scene through the
    // node-tree stream, with the plug-in events around it, and closes the
    // archive. A node-file version above 2 throws the archive's bad-schema
    // exception before anything else happens; a failing read is logged and
    // answers false (the nodes read before the failure stay).
    bool LoadNodesFromArchive(CArchive& ar, uint32_t flags);
    // Writes the scene's nodes through the node-tree stream for the clipboard
    // (kFromClipboard) or a node file (kFromNodeFile: the version word 2
    // first, so that LoadNodesFromArchive reads it back), with the export
    // mode and the document's node-file name set for the duration. A stored
    // node file is announced to the plug-ins (event 2 with the output's
    // number). A failing store aborts the archive's file and answers false
    // (SceneGraphNodeExport.cpp).
    bool StoreNodesToArchive(CArchive& ar, uint32_t flags);
    // Whether exports write every transformation of a node (the main
    // frame's node-export option, process-wide; on at start).
    static void SetExportAllTransformations(bool on);
    static bool GetExportAllTransformations();

    // ---- render order and render pass (SceneRender.cpp) ----
    // Depth -> node, in draw order from the first entry when drawn forward.
    using ZMap = std::multimap<double, CNode*>;
    // Mask sets: render target -> node.
    using MaskSet = std::multimap<int32_t, CNode*>;
    // Fills `zmap` with the render set's nodes whose primitive's category
    // shares a bit with `mask` and that draw at the frame and field, keyed
    // by depth, places each 3D template before the first of its characters,
    // gives every ordered primitive its coplanar push-back and rebuilds the
    // mask sets. With `eyeSpace` the depth is measured in the current
    // modelview space from the reference camera. Returns the draw-forward flag.
    bool BuildRenderOrder(int32_t mask, ZMap& zmap, bool eyeSpace, int32_t frame, int32_t field);
    bool BuildRenderOrder(int32_t mask, ZMap& zmap, int32_t frame, int32_t field)
    {
        return BuildRenderOrder(mask, zmap, false, frame, field);
    }
    // Rebuilds the mask set and the masked set from the ordered nodes.
    void UpdateMaskSets(const ZMap& zmap);
    // Files the masks (`masks`) or the masked primitives of the ordered
    // nodes under their render targets, in the playable flag's direction.
    void CollectMaskSets(const ZMap& zmap, bool masks);
    const MaskSet& GetMaskSet() const { return m_maskSet; }
    const MaskSet& GetMaskedSet() const { return m_maskedSet; }
    // The visible nodes of the last z-map that the predicate accepts, in
    // draw order (no lock taken).
    using NodePredicate = bool (*)(void* context, CNode* node);
    ZMap& CollectOrderedNodes(ZMap& out, NodePredicate predicate, void* context) const;
    // Marks every leaf primitive inside / outside the camera's view frustum
    // (culling state 3 -> 0 or 1); the primitives not outside.
    std::set<CPrimitive*> CullToViewFrustum();
    // The transform-end announcement of the nodes of the z-map; always the
    // not-implemented result.
    int32_t FireTransitionEndEvents(const ZMap& zmap);

    // ---- masks of a pass (SceneRenderMasks.cpp) ----
    // The mask step of the pass for a node (null: the start or the end of
    // the frame). Below masking mode 4, with `maskingMode` not above the
    // scene's: the masks that cut the node (DrawMasksFor). In mode 4, when
    // `maskingMode` is the scene's: the masks of the mask set are drawn into
    // the output's mask target, with each layer's key and invert flag given
    // to the mask programs.
    void RenderMaskLayerKeys(CNode* node, int32_t frame, int32_t field, int32_t maskingMode);
    // Draws the masks of the node's render target before the first masked
    // node of that target is drawn (stencil masking).
    void DrawMasksFor(CNode* node, int32_t frame, int32_t field);
    // Whether a mask of the layer (1-based; 0 every layer) inverts its data;
    // under the scene lock.
    bool InvertMaskData(int32_t layer);
    // The filter pass (SceneRenderFilter.cpp): the 3D templates kept out of
    // the main pass (`filtered`) are drawn with the other late entries
    // (`deferred`, ascending depth) into the output's filter target, their
    // alpha map beside them, and composited onto the frame through the
    // quality filter. Nothing with render option 4, without filtered
    // templates or without the programs; logged without a filter target.
    void RenderFilteredTemplates(const ZMap& filtered, const ZMap& deferred, int32_t frame, int32_t field);

    // ---- transform activation (SceneRenderTransforms.cpp) ----
    // Flags of ActivateTransform.
    static constexpr uint32_t kRefreshViews = 0x1; // the document's views follow
    static constexpr uint32_t kActivateNow = 0x2;  // never deferred
    // Activates the names in order under the scene lock; the last one that
    // the transform-event manager activates becomes the active transform.
    // False without a manager.
    bool SetActiveTransform(const QStringList& names);
    // Activates the named transform; while the scene runs on output (and
    // without kActivateNow) the name is only queued and becomes active at
    // the next rendered frame. False without a manager.
    bool ActivateTransform(const QString& name, uint32_t flags);
    // Queues a name for the next rendered frame.
    void DeferTransform(const QString& name);
    // Activates the queued names in queue order; the number activated.
    int32_t ActivateDeferredTransforms();
    void ClearDeferredTransforms();
    QStringList GetDeferredTransforms();

    // ---- transform names, roles, completion and length (SceneGraphTransforms.cpp) ----
    // Kinds of transform names: "Default" 0, "Update In" 1, "Update Out" 2,
    // "Effect In" 3, "Effect Out" 4, any other name 5 (case-sensitive).
    static int32_t GetTransformKind(const QString& name);
    // The default name of a role kind 0-4; empty for another kind.
    static QString GetRoleDefaultName(int32_t kind);
    // Kinds 0 and 5 give `defaultName`; kinds 1-4 the event bound to the
    // role, else `defaultName`; other kinds an empty name.
    QString GetRoleTransformName(int32_t kind, const QString& defaultName) const;
    // The role's bound name, else the role's own default name.
    QString GetRoleName(int32_t kind) const;
    void AssignTransformRole(int32_t kind, const QString& name);
    bool HasTransform(const QString& name) const;
    bool HasRoleTransform(int32_t kind, const QString& defaultName) const;
    // Finds the transform event of the name. A scene without a manager has
    // none, unless `create` asks for one: the installed factory then makes
    // the manager afresh. With `create` and without `noCreateEvent` a missing
    // event is made. True when the event exists afterwards.
    bool GetTransformEvent(const QString& name, bool create, bool noCreateEvent);
    // The transition rules are given up: the scene keeps none from now on
    // (a load then evaluates no rule).
    void DeleteTransitionRules();
    // The active transform name into `out` (a copy of GetActiveTransformName).
    void GetActiveTransformNameCopy(QString& out) const { out = GetActiveTransformName(); }
    // Activates the transform bound to the role (its default name when unbound).
    bool StartRoleTransform(int32_t kind);
    // Number of transforms of the manager; 0 without one.
    int32_t GetTransformCount() const;
    // Advances `name` to the next transform name (the first for an empty
    // name), skipping transforms without `node` when one is given; false at
    // the end or without a manager.
    bool GetNextTransformName(QString& name, const CNode* node) const;
    // The transform of the name (the active one for null or empty) lists the node.
    bool IsNodeInTransform(const CNode* node, const QString* name) const;
    // Takes the node out of every transform; the number it was listed in.
    int32_t RemoveNodeFromTransforms(CNode* node);
    // The node of the transform whose transformation of that name ends last
    // (the first of equal ones); with `filtered` only visible primitives
    // count. Null without such a transform.
    CNode* FindLastEndingNode(const QString& name, bool filtered) const;
    // Whether the node's transformation of the name (the last-ending visible
    // node's for null) has played to its end; mode bit 0: a held first
    // frame is never at its end; without bit 1 a held last frame is not.
    bool IsTransformAtEnd(const QString& name, const CNode* node, uint32_t mode) const;
    // Whether the scene is done playing (automation's Finished, playlists'
    // wait): static scenes and idle play items are; "Default", "Effect In"
    // and "Update In" are when their last-ending node has reached its end;
    // any other transform is at once. The arguments take no part.
    bool IsFinished(bool a, bool b);
    // Whether an object set to play to its own end (IPlayToEndSceneRole)
    // still has frames to show after `frame`: the scene has not finished then.
    bool HasObjectPlayingToItsEnd(int32_t frame) const;
    // Caches the last-ending node of "Update Out" (update) or "Effect Out".
    void UpdateOutTransformEnds(bool update);
    bool IsOutTransformAtEnd(bool update) const;
    // The largest start + length - 1 over every transform's nodes; 0 without any.
    int32_t GetMaxEndFrameAllTransforms() const;
    // Flags of SetAnimationLength.
    static constexpr uint32_t kLengthTimelineNodes = 0x1;  // the timeline nodes instead of each transform's
    static constexpr uint32_t kLengthMoveStarts = 0x2;     // starts scale too; keys scale
    static constexpr uint32_t kLengthMoveStartsOnly = 0x4; // starts scale, keys do not
    static constexpr uint32_t kLengthExtendEnd = 0x8;      // ends reach the new length
    static constexpr uint32_t kLengthRefreshViews = 0x10;
    static constexpr uint32_t kLengthKeepFrom = 0x20;      // keeps `fromFrame`; nodes save their starts
    static constexpr uint32_t kLengthModeBit4 = 0x40;
    static constexpr uint32_t kLengthModeBit5 = 0x80;
    static constexpr uint32_t kLengthPauseTimeouts = 0x100; // with kLengthMoveStarts: timed pauses scale
    // Stretches or compresses the animation so that it ends at `newLength`.
    // False for a length not above 0 or an animation shorter than 1 frame.
    bool SetAnimationLength(float newLength, int32_t fromFrame, uint32_t flags, bool allTransforms);
    // Every transform scaled by `factor` (message load); 0.
    int32_t ScaleAnimationLength(float factor);
    // False when `fromFrame` is not before `newLength`.
    bool ResizeAnimationFrom(int32_t newLength, int32_t fromFrame, bool extra);
    bool IsResizing() const { return m_resizing.load(); }
    // ---- pending record: animation data waiting to be applied ----
    // Each setter frees the record before. The key track is copied up to
    // the scene's last end frame (nothing is kept for a track without an
    // attribute id); the transformation whole.
    void SetPendingValue(double value);
    void SetPendingKeyValues(const int32_t* ids, const double* values, int32_t count);
    void SetPendingKeyTrack(const CKeyTrack& track);
    void SetPendingTransformation(const CTransformation& transformation);
    void FreePendingRecord();
    // The record kept now (null: none); valid until the next setter.
    const CPendingRecord* GetPendingRecord() const;
    // A pending transformation (automation's CopyTimeline) is applied to
    // the timeline nodes with `flags` (ApplyTransformationToTimelineNodes);
    // any other record, or none, changes nothing. The record stays kept.
    // True when a transformation was applied.
    bool ProcessPendingTransformation(uint32_t flags);
    // Runs the manager's update with the manager-update flag set: nodes
    // whose transformation is activated meanwhile without an inherit name
    // do not inherit from their previous animation.
    // (IsManagerUpdating answers true meanwhile).
    void UpdateTransformEvents(bool argument);
    float GetTimeScale() const { return m_timeScale.load(); }

    // ---- saved start frames (SceneGraphStartFrames.cpp) ----
    // Every node of the node map (id order, children with their parents)
    // saves / restores the start frame of its active transformation; the AND
    // of the nodes' results (true for an empty scene). After restoring, the
    // document's views follow when this is the document's current scene.
    bool SaveNodeStartFrames();
    bool RestoreNodeStartFrames();

    // ---- object textures (SceneGraphObjectTextures.cpp) ----
    // Options of GenerateObjectTextures.
    static constexpr uint32_t kObjectTexturesAll = 0x1;      // every snapshot (not while playing off output)
    static constexpr uint32_t kObjectTexturesStale = 0x2;    // snapshots of kind 6 that are out of date
    static constexpr uint32_t kObjectTexturesPlugins = 0x4;  // plug-in textures
    static constexpr uint32_t kObjectTexturesAnnounce = 0x8; // the views hear of the rendered sources
    // Renders the nodes that other nodes' surfaces show as textures into
    // those textures, through the output's object-texture back end. `only`
    // limits the pass to one primitive; `layer` 0 takes layers 0..3 of a
    // multi-textured primitive (else layer 0), another value only that
    // layer. True when a texture was rendered. Nothing without a default
    // output, while a capture runs, or in a picking pass.
    bool GenerateObjectTextures(uint32_t options, CPrimitive* only, int32_t layer);
    // Makes the targets the object textures will be rendered into ahead of
    // play (the calling thread's output's pool), and switches the output to
    // object textures when a 3D template asks for them.
    void PrepareObjectTextureTargets();
    // The plug-in texture names ("Name{GUID}") of the source `sourceName`
    // that the surfaces of the scene's objects use, in node order (a name
    // as often as surfaces use it).
    QStringList GetPluginTextureNames(const QString& sourceName) const;
    // Set while GenerateObjectTextures runs: what is drawn then goes into an
    // object texture, not into a view (text windows measure where they draw).
    bool IsGeneratingObjectTextures() const { return m_generatingObjectTextures.load(); }

    // ---- camera after a message load (SceneGraphLoadSteps.cpp) ----
    // A loaded camera (record version 6 or more) keeps the picture's
    // proportions on the play item's current output: its aspect is scaled by
    // the display aspect of the stored canvas standard over that of the
    // current one, when the play item's flag word asks for it. False when
    // nothing was changed.
    bool RescaleLoadedCameraAspect(CPrimitive* camera);

    // ---- output state (SceneRenderTransforms.cpp) ----
    // A play item (scene elements) holds the scene; `manager` is the scene
    // manager that plays it (null: none).
    void AttachSceneElements(orvia::ISceneManager* manager);
    // The same with the play item's canvas standards (null: none kept).
    void AttachSceneElements(orvia::ISceneManager* manager, orvia::ISceneElementsCanvas* canvas);
    void DetachSceneElements();
    orvia::ISceneElementsCanvas* GetSceneElementsCanvas() const { return m_elementsCanvas.load(); }
    // The play item that holds the scene, as its transitions reach it
    // (null: none); DetachSceneElements forgets it.
    orvia::IScenePlayEntry* GetPlayEntry() const { return m_playEntry.load(std::memory_order_acquire); }
    void SetPlayEntry(orvia::IScenePlayEntry* entry) { m_playEntry.store(entry, std::memory_order_release); }
    bool HasSceneElements() const { return m_hasSceneElements.load(std::memory_order_acquire); }
    // The scene's serial number, the next of a process-wide counter when
    // the scene was made (macro texts of playback events name it).
    uint64_t GetSerial() const { return m_serial; }
    // The play item's pending play-state word (0 without a play item).
    uint32_t GetPendingPlayStateWord() const { return m_pendingPlayState.load(std::memory_order_acquire); }
    void SetPendingPlayStateWord(uint32_t word) { m_pendingPlayState.store(word, std::memory_order_release); }
    // A play item of an active scene manager holds the scene (whatever
    // output the calling thread renders for).
    bool IsOnOutput() const;
    // The scene runs (play-state bit 2 in the current or pending word)
    // without being on output.
    bool IsPlayingOffOutput() const;
    // The scene is rendered as an output renders it: the calling thread's
    // output (else the default one) plays field by field, or a play item of
    // an active scene manager holds the scene (IsOnOutput).
    bool UsesFieldRendering() const;
    // The play item counts the scene as running: play-state bit 2 of the
    // current word; with `withPending` also bits 9, 12 or 11 (moving into
    // play); with `withOutput` also bits 8 or 10; and in any case bit 2 of
    // the pending word. False without a play item.
    bool IsRunning(bool withOutput, bool withPending) const;
    // "View Frustum Culling".
    bool GetViewFrustumCulling() const { return m_viewFrustumCulling; }
    void SetViewFrustumCulling(bool on) { m_viewFrustumCulling = on; }
    // Set while the rendering mode is neither "Normal" (0) nor "Depth (2
    // Pass)" (2): the z-map is drawn from the back.
    bool IsFastOrder() const;
    // Stores the mode (3 as 0), sets the two-pass depth flag for 2 and
    // writes "Rendering Mode" with the mode's name (SceneGraphSettings.cpp);
    // false without a global light (the member is set all the same).
    bool SetRenderingMode(int32_t mode);
    // Only this node is ordered while set (object-texture captures).
    CNode* GetCaptureNode() const { return m_captureNode.load(); }
    void SetCaptureNode(CNode* node) { m_captureNode.store(node); }
    // The reference node's state at the frame; outside its range the frame
    // is clamped to its start or end. `used` receives the frame (0 without a
    // reference node).
    CAnimationState* GetStateForFrame(int32_t frame, int32_t field, int32_t* used);
    // Program-wide switches: the scene trace (coplanar push-backs logged),
    // the timeline's show-active-transition-only toggle, and the cue override
    // that holds back start triggers.
    static void SetSceneTrace(bool on) { s_sceneTrace.store(on); }
    static void SetShowActiveTransitionOnly(bool on) { s_activeTransitionOnly.store(on); }
    static void SetCueOverride(bool on) { s_cueOverride.store(on); }
    // Draws one frame or field (mask -1 every category) under the scene
    // lock; true when nothing in the scene still animates. Options bit 0 or
    // 1: no play bookkeeping (no triggers recorded). `eventsOnly` draws only
    // event nodes and skips the pre- and post-frame hooks.
    bool Render(int32_t mask, int32_t frame, int32_t field, uint32_t options, bool eventsOnly);
    const ZMap& GetZMap() const { return m_zmap; }
    bool GetDrawForward() const { return m_drawForward; }
    // The neighbours in draw order of the node being drawn.
    CNode* GetPreviousDrawNode() const { return m_previousDrawNode; }
    CNode* GetNextDrawNode() const { return m_nextDrawNode; }
    // Only this primitive draws while set (null: all).
    void SetRenderFilter(CPrimitive* primitive) { m_renderFilter = primitive; }
    const QString& GetLastDrawnNodeName() const { return m_lastDrawnName; }

    // ---- render pass counters and options ----
    // Render options word; bit 0x40: the scene shows everything (no pass
    // suppression applies).
    static constexpr uint32_t kShowAll = 0x40;
    uint32_t GetRenderOptions() const { return m_renderOptions; }
    // Outline-suppress word: while it is non-zero no primitive of the scene
    // draws its editor outline (a caller that draws the scene for a picture
    // of its own sets it around the draw). Read by the drawing thread.
    uint32_t GetOutlineSuppress() const { return m_outlineSuppress.load(std::memory_order_acquire); }
    void SetOutlineSuppress(uint32_t word) { m_outlineSuppress.store(word, std::memory_order_release); }
    void SetRenderOptions(uint32_t options) { m_renderOptions = options; }
    // Primitives drawn, and entered but not drawn, since the last reset.
    int32_t GetDrawnCount() const { return m_drawnCount.load(); }
    int32_t GetNotDrawnCount() const { return m_notDrawnCount.load(); }
    void AddDrawnCount(int32_t delta) { m_drawnCount.fetch_add(delta); }
    void AddNotDrawnCount(int32_t delta) { m_notDrawnCount.fetch_add(delta); }
    void ResetDrawCounters()
    {
        m_drawnCount.store(0);
        m_notDrawnCount.store(0);
    }

    // ---- membership ----
    // The node's id in this scene, or -1 when it could not be added (no
    // primitive, an id clash at insertion, a light slot already taken). A node
    // already here keeps its id (and joins `parent` when given). A light
    // refused for its slot is released again (deleted when no one else holds it).
    int32_t AddLink(CNode* node, CNode* parent, int32_t id, bool registerTransforms);
    // Takes the node out and releases the scene's reference; the node that
    // followed it in the node map, or null. A node whose primitive is not
    // removable (a camera, the global light) is only detached from its
    // parent and returned itself.
    CNode* RemoveNode(CNode* node, bool removeChildren, bool keepAsOrphan);
    // RemoveNode when the scene holds the node; otherwise the first node, or null.
    /* 11 */ virtual CNode* RemoveNodeChecked(CNode* node, bool removeChildren, bool keepAsOrphan);
    // Empties the scene as the flags say (kClearAll, kClearFlagged).
    void ClearNodes(uint32_t flags);
    // ClearNodes under the scene lock; exceptions are caught and logged.
    void Clear(uint32_t flags);

    // Adds (AddLink under each node's present parent with its id; animated
    // elements also as orphans, their loaded id in the second-id map) or
    // removes (with children) the listed nodes. With `notify` the current
    // canvas document records additions for undo and announces each node.
    void ApplyNodeList(CNodeList& list, bool remove, bool notify);
    // The queue of nodes let go of that leave the scene on the
    // user-interface thread (NodeReleaseQueue.h); made on first use. A clear
    // of the whole scene drains it first.
    CNodeReleaseQueue& GetNodeReleaseQueue();

    // ---- ids, orphans and the node vector ----
    // A free id: the requested one or the next one counted (-1), moved up
    // past ids held by other nodes. `found` is set when the node itself holds
    // the id.
    int32_t AllocateNodeId(CNode* node, int32_t requested, bool* found);
    // The next free id above `taken` (another node's) from the hint, under
    // the node map's read lock.
    int32_t NextFreeNodeId(CNode* node, int32_t taken, bool* found);
    void AddOrphan(CNode* node);
    bool IsOrphan(const CNode* node) const;
    bool RemoveFromNodeVector(CNode* node);
    bool AddToNodeVector(CNode* node);
    // The top-level node after / before `node` in arrival order (first /
    // last for null).
    CNode* GetNextRootNode(const CNode* node) const;
    CNode* GetPrevRootNode(const CNode* node) const;
    std::size_t GetRootNodeCount() const;

    // ---- membership queries and look-ups ----
    // Whether the node map holds this node (the pointer, not its id).
    bool ContainsNode(const CNode* node) const;
    /*  9 */ virtual CNode* GetNodeById(int32_t id) const;
    CNode* GetNodeBySecondId(int32_t id) const;
    bool SetSecondId(int32_t id, CNode* node);
    CNode* GetLastNode(bool renderSet) const;
    bool IsInRenderSet(const CNode* node) const;
    int32_t NodeCount() const;
    // The next / previous node of the node map in id order (first / last for null).
    CNode* GetNextNode(const CNode* node) const;
    CNode* GetPrevNode(const CNode* node) const;

    // ---- timeline nodes ----
    bool IsNodeInTimeline(const CNode* node) const;
    CNode* GetNextTimelineNode(const CNode* node) const;
    CNode* GetPreviousTimelineNode(const CNode* node) const;
    bool AddTimelineNode(CNode* node);
    bool RemoveTimelineNode(const CNode* node);
    bool RemoveTimelineNodeById(const CNode* node);
    void ClearTimelineNodes();
    bool HasTimelineAncestor(const CNode* node) const;
    int32_t GetTimelineNodeCount() const;
    // Calls the operation on the primitive of every timeline node, in id order.
    void ForEachTimelinePrimitive(const std::function<void(CPrimitive&)>& operation) const;

    // ---- lights ----
    // False when the index is taken (never overwritten).
    bool AddLightSlot(int32_t index, CNode* node);
    bool RemoveLightSlot(int32_t index);
    // The OpenGL light (GL_LIGHT0 + n) a light number uses in this light
    // pass: lights get GL_LIGHT0, GL_LIGHT1, ... in the order they ask.
    uint32_t GetGLLightId(int32_t lightNumber);
    // Starts a light pass (the light-pass map empties).
    void ResetLightPass();
    int32_t GetLightCount() const { return m_lightCount.load(); }

    // ---- searches ----
    // The first node after `after` whose primitive has the type id; with
    // `ordinal`, the match's 1-based place among the nodes of that type.
    CNode* FindNodeByPrimitiveId(int32_t typeId, const CNode* after, int32_t* ordinal) const;
    CPrimitive* FindLastTimelinePrimitiveOfType(int32_t typeId) const;
    CNode* GetFirstTextWindowNode() const;
    // The one event node among the timeline nodes; null for none or several.
    CNode* GetSingleEventNode() const;
    // Appends the nodes that meet the criterion (see Criterion), in id order.
    // `text` defaults to the active transform name; for kLightMask it is a
    // number n, testing the bit 1 << n (n above 0), else the value 2.
    /* 12 */ virtual void CollectNodes(CNodeList& list, int32_t criterion, bool selectMatching,
                                      const QString* text) const;

    // ---- finders ----
    // Name match (the node's name, else the primitive's object name),
    // ignoring case; after `after` (null: from the first node).
    /*  7 */ virtual CNode* FindNodeW(const QString& name, const CNode* after) const;
    /*  8 */ virtual CNode* FindNode(const std::string& name, const CNode* after) const;
    // Case-sensitive; an empty label gives null.
    /* 10 */ virtual CNode* FindNodeByLabel(const std::string& label) const;
    // Case-sensitive.
    /* 13 */ virtual CNode* FindNodeByTag(const std::string& tag, const CNode* after) const;
    // The first primitive that answers for the GUID (with braces added when
    // the text lacks them): the object it gives, or null.
    const void* FindByGuid(const QString& guid) const;
    // Splits the first text at its last ":" into prefix and suffix.
    static void SplitQualifiedName(const QStringList& names, QString& prefix, QString& suffix);

    // ---- walks ----
    // The node after `after` in the named transform's node list (insertion
    // order); the node map (id order) for no name, "Default", or a name that
    // has no event.
    CNode* GetNextNodeInTransform(const CNode* after, const QString* name) const;
    // The same over the render set; a named transform without an event gives null.
    CNode* GetNextNodeInSet(const CNode* after, const QString* name) const;
    CNode* GetPrevNodeInSet(const CNode* before) const;
    int32_t CountNodesWithNamePrefix(const QString& prefix) const;
    bool HasNodeOfType(int32_t typeId) const;
    bool HasClockTimerNodes() const;
    CNode* GetNextEventPrimitiveNode(const CNode* after, const QString& transformName) const;
    int32_t CountEventPrimitiveNodes(const QString& transformName) const;
    // The next primitive of render-pass mask 16 (text windows) / type 24 (3D
    // templates) after the given one, over the node map or the active
    // transform's nodes.
    CPrimitive* GetNextTextWindow(const CPrimitive* after, bool inActiveTransform) const;
    CPrimitive* GetNext3DTemplate(const CPrimitive* after, bool inActiveTransform) const;
    // The index-th flipbook (type 19) in id order, and the visible ones counted.
    CPrimitive* GetFlipbook(int32_t index) const;
    int32_t CountShownFlipbooks() const;
    // The first auto-spacing group (type 39) on the chain node, parent, ...
    CPrimitive* FindAutoSpacingAncestor(const CNode* node) const;
    bool IsStatic(bool recompute);
    // The largest end frame of the nodes of the active transform, 0 for
    // none (SceneGraphTransforms.cpp).
    int32_t GetMaxEndFrame() const;
    // The same answer under the name the output's play code asks for.
    int32_t GetAnimationEndFrame() const { return GetMaxEndFrame(); }
    int32_t GetCachedAnimationLength(bool recompute);
    void InvalidateAllStateCaches();

    // ---- priority moves (SceneGraphPriority.cpp) ----
    // Node ids are draw priorities. Moves `a` to `b`'s priority: `a` takes
    // `b`'s id, and `b` with every node between them moves one id towards
    // `a`'s old id, keeping their order; the id-keyed registries follow and
    // the auto-follow list is rebuilt. A camera or the global light keeps its
    // place: `b` on one moves on to the next node that is neither (true when
    // that is `a` itself). False for a missing node, a node of another
    // scene, `a` a camera or the global light, or no node left for `b`.
    bool SwapPriority(CNode* a, CNode* b);
    // The macro line that replays the move (the names as string literals).
    static QString SwapPriorityMacroLine(const CNode& a, const CNode& b);
    // Records that line when macros are being recorded; false otherwise.
    static bool RecordSwapPriority(const CNode& a, const CNode& b);

    // ---- media frame and auto-spacing groups (SceneGraphPasses.cpp) ----
    // Hands the frame to the media of every node (id order): movies, flipbooks,
    // 3D objects' material movies, plug-in objects, 3D characters and 3D
    // templates (MediaFrameRole.h). The answer of the last of them, false
    // without any. Play start passes 0, a reset -1.
    bool SetMediaFrame(int32_t frame);
    // Turns the group node of `member` (null: the event announcement node)
    // into an auto-spacing group: a new auto-spacing primitive (from the
    // primitive factory) takes its spacing from the scene and replaces the
    // node's primitive, which is deleted. Null, changing nothing, for a node
    // without children, a 3D template or a 3D template's child, a node
    // inside an auto-spacing group, or without a maker of the group kind.
    CPrimitive* CreateAutoSpacingGroup(CPrimitive* member);
    // The reverse: the group (null: the first one on the event announcement
    // node's parent chain) spaces its children once more and gives way to a
    // plain group primitive, which is returned; the auto-follow list is
    // rebuilt. Null, changing nothing, for no group or a group without children.
    CPrimitive* RemoveAutoSpacingGroup(CPrimitive* group);

    // ---- templates (SceneGraphTemplates.cpp) ----
    // One entry of the template list: a text window's region template
    // (`owner` the window, `textTemplate` the window's handle, `region` 1..)
    // or a 3D template (`owner` the template, no handle, region 0).
    struct TemplateEntry
    {
        CPrimitive* owner = nullptr;
        void* textTemplate = nullptr;
        int32_t region = 0;
    };
    using TemplateList = std::vector<TemplateEntry>;
    // Flags of CollectTemplates.
    enum TemplateListFlag : uint32_t {
        kSkipTemplatesWithoutId = 0x1, // text templates with an id below 0 stay out
        kMultiRegionOnly = 0x4,        // 3D templates only with their multi-region word set
        kSkip3DTemplates = 0x8,
        kAltTOnly = 0x10,              // 3D templates only when shown in Alt-T (GetShowInAltT)
    };
    // The next 3D template, or text window that is not a clock, timer or
    // spline window, after the given primitive (null: from the first), over
    // the node map or the active transform's nodes.
    CPrimitive* GetNextTemplate(const CPrimitive* after, bool inActiveTransform) const;
    // The first text window holding a display element of the name; the
    // outputs (each may be null) are left alone when none does.
    bool FindTemplateByName(const QString& name, void** element, CPrimitive** window) const;
    // Id -1: the first text window with an active template element;
    // otherwise the first text window with a template element of that id.
    bool FindSelectedTemplate(int32_t templateId, void** element, CPrimitive** window) const;
    // Appends, for every node that passes its field-mode check (id order),
    // the region templates of text windows and the 3D templates as the
    // flags allow; `count` (may be null) grows by the entries appended.
    void CollectTemplates(TemplateList& list, int32_t* count, uint32_t flags) const;
    // One data target of the template update: a node (element null, index
    // -1) or one element of its primitive with its place in the primitive's
    // list. The receiver takes its own node reference when it keeps one.
    struct UpdateTarget
    {
        CNode* node = nullptr;
        void* element = nullptr;
        int32_t index = -1;
        QString name;
        QString text;
    };
    // The result of CollectUpdateEntries for a scene without nodes.
    // Hands `add` a target for every node of the "Default" transform that
    // passes its field-mode check and whose primitive's type id is listed
    // (a mesh object only when it names itself), then one for each element
    // the primitive lists (kind 4). 0, or orvia::E_POINTER without nodes.
    int32_t CollectUpdateEntries(const std::vector<int32_t>& types,
                                 const std::function<void(const UpdateTarget&)>& add) const;
    // Node map: every text window forgets its regions' per-thread row data.
    void ResetTextWindowThreadRows();
    // Render set: every text window shows or hides its scroll bars.
    void ShowTextWindowScrollBars(bool show);
    // Node map: every text window with embedded objects lays itself out again.
    void RefreshEmbeddedTextWindows();
    // Some text window has more than one region, or some primitive has its
    // multi-region word set.
    bool NeedsMultiRegionText() const;

    // ---- look-ups over primitives of a kind (SceneGraphLookups.cpp) ----
    // With `apply` and non-zero bits: every 3D template of the render set
    // whose flag word has bit 4 (0x10) set takes the bits into it.
    void Set3DTemplateFlags(uint32_t bits, bool apply);
    // The first node (id order) with a surface (1 .. the surface count)
    // whose texture source is of kind 3 (another node's picture) and whose
    // source name finds `node` by name; null for none or a null node.
    CNode* FindTextureSourceUser(const CNode* node) const;
    // Every clip of the scene stops when it must not run on.
    void ForEachClipPrimitive();
    // Some visible node that has not reached its end plays a movie, a
    // flipbook, (with `includeClocks`) a clock or timer, or carries an
    // object effect of kind 2: a still frame may then not be held.
    bool HasTimeDrivenContent(bool includeClocks) const;
    // Every open movie and loaded flipbook prepares the frame; false at the
    // first that refuses it.
    bool PrepareMediaFrames(int32_t frame);

    // ---- camera state (SceneGraphPasses.cpp) ----
    // The reference camera takes its node's state at (frame, field); when
    // there is none there, at the node's start frame (frame before the
    // node's end) or end frame. False without a camera, its node or a state.
    bool ApplyCameraState(int32_t frame, int32_t field);
    // The reference camera at a frame of the output: the frame resolved
    // through the reference node's active transformation (its loops and
    // pauses), held inside the node's start and end, and the node's state
    // there handed to the camera, which then enables itself. False without
    // a camera, its node, a transformation or a state.
    bool UpdateCameraForFrame(int32_t frame, int32_t field);
    // The default output's overlay layer follows the frame just drawn (the
    // render pass calls it after a bookkeeping pass); false when the output
    // has no overlay layer.
    bool RefreshOverlayLayer();
    // Places a node and its subtree at a frame without drawing them: inside
    // one matrix push, every node with an active transformation and a
    // primitive has its state evaluated at the frame resolved through that
    // transformation, and its primitive, under its own lock, applies the
    // transform and enables itself for the state; then the node's children
    // the same way (their matrices nest in their parent's).
    void TransformNodeTreeAtFrame(CNode* node, int32_t frame, int32_t field);

    // ---- scene-wide passes (SceneGraphPasses.cpp) ----
    // The enable pass of the render categories of `mask` (8 the lights, in
    // slot order, after a new light pass begins; otherwise the render set):
    // every node with a transformation enables or disables its primitive
    // for the frame; with mask 4 the walk ends at the scene's camera. With
    // `setCamera` the modelview matrix starts from the identity. The masking
    // state of the pass (categories 0x33: masking mode not 1) is kept.
    void EnableNodes(int32_t mask, int32_t frame, int32_t field, bool setCamera);
    // ---- whole-scene updates (SceneGraphTimelineUpdates.cpp) ----
    // EnableNodes under the scene lock; an exception is logged ("Main",
    // "CSceneGraph::Enable caught exception") and the lock released.
    void Enable(int32_t mask, int32_t frame, int32_t field, bool setCamera);
    // Enters a node the scene holds in the timeline-node set; whether it
    // was newly entered (false for a node the scene does not hold).
    bool AddTimelineNodeIfHeld(CNode* node);
    // Flags of ApplyTransformationToTimelineNodes (the low 16 bits are the
    // frame step from one timeline node to the next).
    static constexpr uint32_t kApplyExtendEnds = 0x10000;      // every timeline node ends with the last
    static constexpr uint32_t kApplyKeepPositions = 0x20000;   // positions keep their offsets
    static constexpr uint32_t kApplyKeepStarts = 0x40000;      // each node keeps its start frame
    static constexpr uint32_t kApplyExtendLights = 0x80000;    // lights and cameras reach the last end
    // Gives every timeline node (in order) a copy of the transformation as
    // its active one, starting one step after the previous node.
    void ApplyTransformationToTimelineNodes(const CTransformation& transformation, uint32_t flags);
    bool GetEnableMaskState() const { return m_enableMaskState.load(); }
    // NotifyEffects on the camera, the global light, every light and the
    // picture primitives of the last z-map.
    void NotifyAllEffects();
    // The last step of a render pass: each ordered primitive's OnFramePass in
    // draw order (an update still due on a node that holds its last frame
    // clears `allDone`); then, with bookkeeping, every node but cameras is
    // marked seen (play mark 3) and moves on to its next transformation
    // when the running one ended (a move of a node that was not playing
    // clears `allDone`); without bookkeeping any such node clears it.
    void EndOfPassUpdate(const ZMap& zmap, bool forward, int32_t frame, bool* allDone, bool bookkeeping);
    // A primitive not yet tested (culling state 3) is transformed at the
    // node's frame and field and asked of the camera: outside its view
    // frustum gives state 1, inside state 0 and a place in `inside`.
    void CullNode(CNode* node, std::set<CPrimitive*>& inside);
    // Before a scene plays: the media are reset (SetMediaFrame(-1)), text
    // windows leave object-texture drawing, their
    // flag goes to 0, every transformation is reset to the start, and the
    // transform set is activated again (not in the editing-system mode).
    bool PrepareForPlay();

    // ---- auto-follow list (SceneGraphPasses.cpp) ----
    // Rebuilds the list of following nodes (references first) and brings
    // content conditions and pending visibilities up to date (`changed` is
    // set when a content condition or a group's spacing changed something);
    // the first 3D template with a layout pending lays itself out, the scene
    // is enabled on its default output while it is neither running nor
    // taking pending visibility, and (for no node, or a node inside one) the
    // auto-spacing groups space their children again. True when the list
    // has entries.
    bool BuildAutoFollowList(bool* changed, CNode* node);
    // Applies the list at the frame (a thread without a GL context borrows
    // the default output's view context for it). With a node: the one-time relations of
    // the followers recorded on it and its ancestors (live ones count as
    // applied); without: every entry, once more with `secondPass` when the
    // order could not be settled. False without entries.
    bool ApplyAutoFollow(int32_t frame, CNode* node, bool secondPass);
    // Entries of the list (0 before the first build).
    int32_t GetAutoFollowCount() const;
    // The live nodes of the list in list order.
    std::vector<CNode*> GetAutoFollowNodes() const;
    // Resets the play state of the active transformation of every node of
    // the named transform (all nodes for null or "Default") to `frame`.
    bool ResetTransformations(int32_t frame, const QString* name);
    // Every node's active transformation moves to `frame` (its pauses,
    // loops and holds stay as they are): a take starts the message's
    // animations there.
    void SetNodesFrame(int32_t frame);
    // Renders the primitive's node alone through the default output (the
    // scene counts as loading meanwhile); a hidden primitive stays hidden.
    // 0 without a primitive, an output or a node of this scene.
    int32_t RenderNodeImage(CPrimitive* primitive, void* argument);
    // Every data object of the render set previews (`force`: its first
    // record even when it does not preview on read); whether any did.
    bool PreviewDataObjects(bool force);
    // Every data object of the render set takes its stored source and its
    // targets again (CPrimitive::Refresh), as a read does once the
    // message's named properties are in place; whether there was one.
    bool RefreshDataObjects();
    // Render set: every text window takes the byte.
    void SetTextWindowsFlag(uint8_t value);
    // Text windows of kind 4 or 5 / 3 (visible ones only when asked).
    int32_t CountTimerWindows(bool visibleOnly) const;
    int32_t CountClockWindows(bool visibleOnly) const;
    // The first node (id order) of a MultiFX page (type 21).
    CNode* FindFirstType21Node() const;
    // Visible clocks and timers exist; counted again when asked or unknown.
    bool HasClocksOrTimers(bool recount);
    // The program runs for an editing system ("-VARORIZIR").
    static void SetEditingSystemMode(bool on) { s_editingSystemMode.store(on); }
    static bool IsEditingSystemMode() { return s_editingSystemMode.load(); }
    bool IsManagerUpdating() const { return m_managerUpdate.load(); }
    void NotifyAllLeftScene();
    void ForEachNodeSetFlag();
    void SetChildrenInRenderSet(CNode* parent, bool include);
    bool HoldLastFramesAtEnd();
    void QueueNodeName(const CNode* node);
    void UpdateObjectTextureNode(CNode* node, bool remove);
    // The first node (node-map order) whose primitive shows `node` as an
    // object texture: a surface layer of source kind 3 whose source name
    // finds `node`; null without a node or such a user.
    CNode* FindObjectTextureUser(const CNode* node) const;

    // ---- queued names ----
    void QueueName(const QString& name);
    bool IsNameQueued(const QString& name) const;
    void ClearQueuedNames();
    // Takes the name out of the queue (an element whose value now comes
    // from its image's metadata).
    void RemoveQueuedName(const QString& name)
    {
        std::lock_guard<std::mutex> guard(m_queuedNamesLock);
        m_queuedNames.removeAll(name);
    }

    // ---- XMP rules (SceneGraphXmpRules.cpp) ----
    // Runs the rules the metadata library holds for the element: false
    // without an output, for an empty GUID, without rules, or when a
    // validation rule failed (reported in a message box); true otherwise,
    // and at once while the rules are deferred (the GUID then waits).
    bool ExecuteXMPRules(const QString& guid);
    // Sets the deferral; clearing it runs the waiting GUIDs' rules in order.
    void DeferXMPRules(bool defer);
    bool IsXMPRuleDeferral() const { return m_xmpRules.IsDeferred(); }
    QStringList GetDeferredXMPRules() const { return m_xmpRules.GetDeferred(); }
    // The scene's number with the metadata library (negative when missing).
    int32_t GetMetadataSceneNumber() const { return m_xmpRules.GetSceneNumber(); }
    // The message box of a failed validation rule (parsed and unparsed
    // forms of the rule; either may be missing).
    void ReportXMPValidationFailure(const QString& guid, const orvia::CRule* parsed, const orvia::CRule* unparsed,
                                    int32_t reason);

    // ---- label map and triggers ----
    bool AddToLabelMap(CNode* node);
    void RemoveFromLabelMap(const CNode* node) { m_labels.RemoveNode(node); }
    void ClearLabelMap() { m_labels.Clear(); }
    CNode* LookupLabel(const std::string& label) const { return m_labels.Find(label); }
    CTriggerMap& GetStartTriggers() { return m_startTriggers; }
    CTriggerMap& GetUpdateTriggers() { return m_updateTriggers; }
    CTriggerMap& GetEndTriggers() { return m_endTriggers; }
    // Empties the start, end and update-event maps, each under its own lock.
    void ClearTriggers();
    // ---- firing (SceneGraphTriggers.cpp) ----
    // Fires the start, update-event and end triggers of the frame, all three
    // in any case; true when all three did.
    bool FireTriggers(int32_t frame);
    // Each map's nodes of the frame in map order: their primitives are
    // activated (start), send their update events (update) or end their
    // range (end). A null node makes the answer false; a node the scene no
    // longer holds stops the walk; the start map disarms each node it fires
    // and announces a fired frame (plug-in event 16 with the output's
    // number). Every entry of the frame is erased. True when every primitive
    // called answered true.
    bool FireStartTriggers(int32_t frame);
    bool FireUpdateTriggers(int32_t frame);
    bool FireEndTriggers(int32_t frame);
    // Records the node in the map at the frame while the scene runs on
    // output and its play state (bits 9, 11, 12) does not hold triggers back;
    // a map equal to the start map (the start map itself) arms the node and
    // its primitive. False when nothing was recorded.
    bool RecordTrigger(CTriggerMap& map, int32_t frame, CNode* node);

    // ---- transforms ----
    // The transform set's name ("Default" without a manager).
    QString GetTransformSetName() const;
    QString GetActiveTransformName() const;
    void SetActiveTransformName(const QString& name);
    orvia::ITransformEvents& GetTransformEvents() { return *m_transformEvents; }
    orvia::ITransitionRules& GetTransitionRules() { return *m_transitionRules; }

    // ---- output binding and play state ----
    // The calling thread's bound output, else the default output; null without.
    orvia::ISceneOutput* GetFrameBuffer() const;
    // Binds the calling thread's output (null unbinds) for its passes.
    void BindFrameBuffer(orvia::ISceneOutput* output);
    orvia::ISceneOutput* GetDefaultFrameBuffer() const { return m_defaultOutput.load(); }
    void SetDefaultFrameBuffer(orvia::ISceneOutput* output) { m_defaultOutput.store(output); }
    // The play item's current play-state word (0 without a play item).
    uint32_t GetPlayStateWord() const { return m_playState.load(std::memory_order_acquire); }
    void SetPlayStateWord(uint32_t word) { m_playState.store(word, std::memory_order_release); }
    bool GetElementsStateBit0() const { return (GetPlayStateWord() & 0x1u) != 0; }
    // The scene plays (play-state bit 2).
    bool IsRunning() const { return (GetPlayStateWord() & 0x4u) != 0; }
    // The scene runs on output (IsOnOutput and play-state bit 2 in the
    // current or pending word); the same answer on every thread.
    bool IsAnimating() const;

    // ---- locks ----
    orvia::SceneLock& GetSceneLock() { return m_sceneLock; }

    // ---- settings and plain state ----
    orvia::ISceneDocument* GetDocument() const { return m_document; }
    orvia::IPropertyManager* GetPropertyManager() const { return m_propertyManager.load(); }
    void SetPropertyManager(orvia::IPropertyManager* manager) { m_propertyManager.store(manager); }
    CPrimitive* GetCamera() const { return m_camera.load(); }
    // Gives the reference camera's node another camera (taken over), which
    // becomes the reference; returns the camera it held, now the caller's.
    // Null (nothing changed) when the node holds no reference camera of
    // this scene or the scene lock cannot be had.
    CPrimitive* ReplaceCamera(CNode* node, CPrimitive* camera);
    CNode* GetReferenceNode() const;
    // The reference (camera) node's end frame; 0 without one.
    int32_t GetReferenceEndFrame() const;
    // A node of the node map has the id (under its read lock).
    bool ContainsNodeKey(int32_t key) const;
    CPrimitive* GetGlobalLight() const { return m_globalLight.load(); }
    CNode* GetLoopNode() const { return m_loopNode.load(); }
    CNode* GetPauseNode() const { return m_pauseNode.load(); }
    // The node whose crawl, roll or type-on holds the scene in a pause (not owned; null: none).
    void SetPausedNode(CNode* node) { m_pausedNode.store(node); }
    CNode* GetPausedNode() const { return m_pausedNode.load(); }
    CNode* GetEventsNode() const { return m_eventsNode.load(); }
    CNode* GetEventAnnouncementNode() const { return m_eventAnnouncementNode.load(); }
    void SetEventAnnouncementNode(CNode* node) { m_eventAnnouncementNode.store(node); }
    int32_t GetMeshCount() const { return m_meshCount.load(); }
    int32_t GetCachedClockCount() const { return m_cachedClockCount.load(); }
    bool GetStaticFlag() const { return m_staticFlag.load(); }
    bool IsPristine() const { return m_pristine.load(); }
    // While set, primitives keep the updates handed to them (DeferUpdate) and
    // apply them later.
    bool IsHoldingUpdates() const { return m_holdUpdates.load(std::memory_order_acquire); }
    void SetHoldingUpdates(bool hold) { m_holdUpdates.store(hold, std::memory_order_release); }
    // Sets the hold; 0 (SceneGraphUpdates.cpp).
    /*  4 */ virtual int32_t HoldUpdates();
    // Every primitive of the node map (id order) that has a pending update
    // applies it, then the hold is cleared; an exception is logged ("Main",
    // "CSceneGraph::ReleaseUpdates caught exception") and leaves the hold as
    // it was. Always 0.
    /*  5 */ virtual int32_t ReleaseUpdates();
    // ---- resources of a play item (SceneGraphUpdates.cpp) ----
    // Loads the resources (PrepareResources(true)), then evaluates the
    // transition rules for trigger 8; the rules' answer.
    /*  1 */ virtual int32_t Load();
    // Releases the resources and empties the trigger maps; 0.
    /*  3 */ virtual int32_t Unload();
    // Every primitive of the node map (id order) loads or releases its
    // resources; loading then waits for them (ResourcesReady(5000)),
    // releasing answers false at once.
    /* 22 */ virtual bool PrepareResources(bool load);
    // Every primitive is asked whether its resources are ready, each
    // waiting up to `timeoutMs`; the AND (true without primitives).
    /* 23 */ virtual bool ResourcesReady(uint32_t timeoutMs);
    // Text windows of the render set into (on) or out of object-texture
    // drawing; with `on` and `log` they publish their per-thread rows.
    void PrepareTemplates(bool on, bool log);
    // Text windows publish (on) or reset their per-thread rows; the
    // deferred transforms are dropped.
    void PrepareTemplatesDirect(bool on);
    // Play-state bits of the current word (false without a play item).
    bool GetElementsStateBit1() const;
    bool GetElementsStateBit8() const;
    bool GetElementsStateBit10() const;
    bool GetElementsStateBits9Or12() const;
    // The pending updates of the node map applied without touching the hold:
    // the render pass runs it before a frame of a scene that does not hold
    // its updates, so that a change made on air (a picture loaded into its
    // double buffer) appears at a frame boundary. Returns the updates applied.
    int32_t ApplyPendingUpdates();
    bool IsLoading() const { return m_loading.load(std::memory_order_acquire); }
    void SetLoading(bool loading) { m_loading.store(loading, std::memory_order_release); }
    bool UsesQuaternions() const { return m_useQuaternions.load(); }
    // The flag as a loaded message states it (no keys are converted).
    void LoadUseQuaternions(bool use) { m_useQuaternions.store(use); }
    int32_t GetFormatVersion() const { return m_formatVersion; }
    int32_t GetMaskingMode() const { return m_maskingMode.load(); }
    void SetMaskingMode(int32_t mode) { m_maskingMode.store(mode); }
    // Flat text windows are drawn 1.2 units in front of the scene (the
    // setting "_Flat Depth"; on unless a message turns it off).
    bool UsesFlatDepth() const { return m_flatDepth.load(); }
    void SetFlatDepth(bool on) { m_flatDepth.store(on); }
    int32_t GetTwoPassBlendMode() const { return m_twoPassBlendMode; }
    int32_t GetRenderingMode() const { return m_renderingMode; }
    int32_t GetRenderVersion() const { return m_renderVersion; }
    int32_t GetScenePriority() const { return m_scenePriority; }
    // "_OSG Scene Priority": the key of the scene in a scene manager's play map.
    void SetScenePriority(int32_t priority) { m_scenePriority = priority; }
    uint8_t GetDrawOrderByte() const { return m_drawOrderByte; }
    int32_t GetBuildCode() const { return m_buildCode; }
    const QString& GetMessageName() const { return m_messageName; }
    void SetMessageName(const QString& name) { m_messageName = name; }
    void SetMessageDescription(const QString& description) { m_messageDescription = description; }
    const QString& GetMessageDescription() const { return m_messageDescription; }
    const QString& GetStoredTransformName() const { return m_storedTransformName; }
    const QString& GetVersionAndBuild() const { return m_versionAndBuild; }
    // The writer version text of a loaded message ("<product> <version> (<kind>
    // <build>)" or "... (<kind> <major>.<minor>.<patch>)").
    void SetVersionAndBuild(const QString& text) { m_versionAndBuild = text; }
    // The writer version parsed (SceneGraphWriterVersion.cpp): with a dotted
    // release, build = 1000 and dotted = major x 10000 + minor x 100 + patch;
    // with one build number, build = that number and dotted = 0. False when
    // the text does not parse.
    bool GetWriterVersion(float* version, int32_t* build, int32_t* dotted) const;
    static bool ParseWriterVersion(const QString& text, float* version, int32_t* build, int32_t* dotted);
    // Order flags: group priority, nested priority, positive push-back,
    // coplanar fix, polygon offset.
    bool GetOrderFlag(int32_t index) const;
    void SetOrderFlag(int32_t index, bool on);
    QString GetStatusText() const;
    void SetStatusText(const QString& text);
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const { return m_liveness; }
    // The scene's own proxy slot: the scene holds one reference on it and
    // releases it when it dies.
    void SetProxy(orvia::IAutomationProxy* proxy);
    // The proxy kept in the slot (null: none); the scene keeps its reference.
    orvia::IAutomationProxy* GetKeptProxy() const { return m_proxy; }
    // The proxy's record flag: node edits record their macro lines only
    // while it is set (and macros are being recorded).
    void SetMacroRecording(bool on);
    // The next GetCachedAnimationLength measures again.
    void InvalidateCachedAnimationLength() { m_cachedAnimationLength.store(-1); }
    // The document's views hear of a change of the node (its hint).
    void AnnounceNodeChange(CNode* node, uint32_t hint);

    // ---- transform keys (SceneRenderTransforms.cpp) ----
    // Activates, as a user activation does (kRefreshViews), every transform
    // whose trigger key and modifiers equal the arguments, in the manager's
    // order; true when one matched.
    bool ActivateTransformByKey(uint32_t key, bool shift, bool control, bool alt);

    // ---- clip form for an editing system (SceneGraphCapture.cpp) ----
    // An editing system plays the scene as a clip: the capture converter
    // (CDelayCalc) lays the scene's timing out as output frames.
    // The editing-system plug-in mode: the editing-system mode with an
    // automation client attached (the client's going away clears it).
    static void SetPluginClientAttached(bool attached) { s_pluginClientAttached.store(attached); }
    static bool IsPluginWorkflowActive() { return IsEditingSystemMode() && s_pluginClientAttached.load(); }
    // Rebuilds the converter from the scene; an exception is logged ("OSG",
    // "CSceneGraph::CalculateAnimLength caught exception").
    void CalculateAnimLength();
    // The converter's capture-options flag (the transition workflow); a
    // change rebuilds it.
    bool GetCaptureOptions() const;
    void SetCaptureOptions(bool on);
    // Stores the capture position. With the capture options on: the output
    // frame's source frame, activating the transform that plays there when
    // it is not the active one. Otherwise the stored transition of the
    // editing-system mode is activated and the position returned.
    int32_t StartCapture(int32_t position);
    int32_t GetCapturePosition() const { return m_capturePosition.load(); }
    // In the editing-system mode: activates the message's "_Active
    // Transition"; false otherwise.
    bool ActivateStoredTransition();
    // The converter's length in the plug-in mode when it is above 0; else
    // GetMaxEndFrame.
    int32_t GetAdjustedAnimationLength();
    // The converter's answers (under its lock): the source frame of an
    // output frame with the transform playing there (`name` may be null),
    // whether it is a hold frame, the output length, and the output length
    // of one transform (-1 when it does not play).
    int32_t MapCaptureFrame(int32_t position, QString* name);
    bool IsCaptureHoldFrame(int32_t position);
    int32_t GetCaptureLength();
    int32_t GetCaptureTransitionLength(const QString& transform);

    // ---- small output operations (SceneGraphOutputOps.cpp) ----
    // Whether the pass draws the hot spots of its nodes: never while
    // animating; the hot-spot dialog must be shown and (without
    // `canvasContext`) the pass not a picking pass (`renderMode` GL_SELECT);
    // in the canvas view's context also the default output must show hot
    // spots and the scene must not be on output.
    bool ShouldDrawHotSpots(uint32_t renderMode, bool animating, bool canvasContext) const;
    // Tells the document's current style window that the scene has events
    // to show (the scene and the default output's number).
    void PostSceneEventMessage();
    // The reference camera takes its state at the frame (within its node's
    // range) and field; then the current GL modelview, projection and
    // viewport go into the outputs that are given. False without a GL.
    bool GetViewMatrices(double* modelview, double* projection, int32_t* viewport, int32_t frame, int32_t field);
    // The reference camera's stored eye-offset flag; true without a camera.
    bool GetCameraFlag() const;
    // The canvas editor's frames and labels of the text windows of the
    // active transform at the frame (SceneGraphOutputOps.cpp). False
    // without a default output with an overlay view (labels: also unless
    // labels are drawn apart); true without drawing while the scene runs
    // or overlays are off.
    bool DrawTextWindowOverlays(orvia::IOverlayPainter& painter, int32_t frame);
    bool DrawTextWindowLabels(orvia::IOverlayPainter& painter, int32_t frame);

    // ---- adding transitions (SceneGraphAddEvent.cpp) ----
    // Adds the transition of the name: from the current state of the
    // timeline nodes at the default output's frame (each gets a
    // transformation of that name starting there), or as an event without
    // keys. The views hear of it. False when the manager makes no event.
    bool AddTransition(const QString& name, bool fromCurrentState);
    // The add-transition command: the dialog (a rename of `name` when it is
    // given) chooses a name, which is made unique ("%s %d" from 2 on) when a
    // transition has it already. The name of the transition added; empty on
    // Cancel, without a dialog or when nothing was added.
    QString AddEventWithDialog(const QString& name);

    // ---- editing transitions and update labels (SceneGraphTransitionEdits.cpp) ----
    // Renames a transition; the active one stays active under its new name.
    // The same name succeeds at once and touches nothing. False when the
    // manager refuses (the new name is taken, no such transition) or the
    // scene has none. The views hear of a rename.
    bool RenameTransition(const QString& oldName, const QString& newName);
    // Asks for the new name ("New name for selected transition:", at most
    // 256 characters) and renames; a refused rename says "Could not Rename
    // Transition". False on Cancel, without a dialog or when refused.
    bool RenameTransitionDialog(const QString& oldName);
    // Deletes a transition: its transformation leaves every node of its
    // event, then the event goes. The transform set's own transition is
    // never deleted. With `ask`, a transition with nodes asks first
    // ("Transition \"%s\" is not empty. Delete?", OK/Cancel); Cancel keeps
    // it. Deleting the active one, or a name without an event, activates the
    // transform set. False when nothing was deleted.
    bool DeleteTransition(const QString& name, bool ask);
    // Activates the transform bound to the role (1 "Update In" ... 4
    // "Effect Out"; `defaultName` without a binding), at once when `now`.
    bool ActivateRoleTransform(int32_t role, const QString& defaultName, bool now);
    // With an "Update In" or "Update Out" transition, enters every node of
    // the node map under its description (its primitive's name first);
    // false, and nothing rebuilt, without one.
    bool RebuildLabelMap();
    // Each node of this scene's label map takes over the animation of the
    // node of the same label in `other` (the outgoing scene); entries of
    // `other` whose node has left it are dropped. True at once when either
    // map is empty; false after the walk.
    /* 0 */ virtual bool TransferBindings(CSceneGraph& other);
    // Drops the entry of the node's description; true when there was one.
    bool RemoveNodeLabel(const CNode* node);

    // ---- the play's steps on the scene (SceneGraphPlaySteps.cpp) ----
    // The frame a play of the canvas message starts at, process-wide: the
    // playing thread sets it at the start of a play and puts it back to 0 at
    // the end; the scene's clips are cued for it.
    static void SetGlobalCurrentFrame(int32_t frame) { s_globalCurrentFrame.store(frame); }
    static int32_t GetGlobalCurrentFrame() { return s_globalCurrentFrame.load(); }
    // The time-driven primitives of every node take the frame: the media
    // (SetMediaFrame) and the clocks and timers (ILiveObjectSceneRole). A
    // play passes its first frame (0 without a preload) at its start and -1
    // at its end.
    void UpdateClockTimers(int32_t frame);
    // Every clip of the scene that the board's own clip player does not
    // play is cued for the global current frame.
    void CueClips();
    // The transform-event manager's update, with its re-entry flag
    // (UpdateTransformEvents): transforms activated meanwhile take effect.
    void SetDeferredTransformFlag(bool reentry) { UpdateTransformEvents(reentry); }
    // Once per output frame: every live object (clocks and timers) brings
    // what it shows up to date. The number of live values shown.
    int32_t UpdateFrameObjects();
    // After a play, or when the message leaves an output: its media stop
    // (SetMediaFrame(-1)), its clocks and timers follow the system clock
    // again and its clips stop at their end.
    void EndOutput();
    // The scene's state of that output goes back to rest: transforms still
    // queued for its next frame are dropped and the clip chain of the play
    // is forgotten.
    void ResetOutputState();
    // Every object's effects free what they made in the calling thread's
    // GL context (CPrimitive::ReleaseEffectResources): an output calls it on
    // its play thread as the scene joins a play and when it leaves.
    void ReleaseEffectResources();
    // The scene's active transform is one of its transitions ("Update In",
    // "Update Out", "Effect In", "Effect Out" or the names bound to them)
    // and has not played to its end: its last-ending visible node (with
    // `deep` any node) still has frames to play.
    bool HasTransitionFrames(bool deep) const;

    // ---- clip chain (SceneGraphClipChain.cpp) ----
    // Links the scene's clips (render category 64, not on the board's own
    // clip player) in the order of their start frames: the first becomes the
    // scene's first clip, each hands over to the next, and the first clip of
    // each channel is cued. The frame buffer runs it before it plays,
    // preloads or shows a frame. True.
    bool ChainClipPrimitives();
    // The first clip of the last chain while the scene still holds it; null otherwise.
    CPrimitive* GetFirstClip() const;
    // A clip that starts playing by itself becomes the scene's first clip.
    void SetFirstClip(CPrimitive* clip) { m_firstClip.store(clip); }

private:
    // The data provider's list for a new scene; null (logged) when it has
    // no factory or the factory throws. The release is guarded the same way.
    static std::unique_ptr<orvia::IParameterList> MakeParameterList();
    void ReleaseParameterList();
    // The message stream's parts (SceneGraphStream.cpp).
    void StoreHeader(CArchive& ar, bool withSettings);
    void StoreTrailer(CArchive& ar);
    void StoreEntry(CArchive& ar, CNode* node, CTransformation::FrameRange range);
    int32_t LoadHeader(CArchive& ar, int32_t version, bool& withSettings);
    CNode* LoadEntry(CArchive& ar, int32_t version);
    void LoadTrailer(CArchive& ar, int32_t version);
    void SkipTransformations(CArchive& ar);
    // Links the loaded nodes to the parents that list them; `document` is
    // the one a node-tree import announces to (null for a message load).
    void LinkLoadedNodes(const orvia::ISceneDocument* document);
    // Reads a node's primitive type, makes the primitive through the factory
    // and gives it to the node (both ways); a type without a maker is refused
    // with badIndex.
    CPrimitive* LoadNodePrimitive(CArchive& ar, CNode* node);
    // The node-tree stream's parts (SceneGraphTreeStream.cpp).
    void ReadPrimitiveRecord(CArchive& ar, CNode* node, CPrimitive* primitive);
    void LoadTreeRecord(CArchive& ar, CNode* parent, int64_t& remaining, orvia::ISceneDocument* document,
                        bool notify, int32_t& mode);
    void FinishTreeLoad(const orvia::ISceneDocument* document);
    // Takes the writer version of a loaded message from its global light's
    // setting "_VersionAndBuild".
    void TakeWriterVersion(CPrimitive& light);
    // Adds the transformation to an event node and makes it active; false
    // when the node refuses it.
    bool GiveEventNodeTransform(CNode& node, const QString& transformName);
    // The nodes of the node map, taken under its read lock.
    std::vector<CNode*> SnapshotNodeMap() const;
    static void DropMaskState(CPrimitive& primitive);
    // The default output's frame rate rounded, 30 without one.
    int32_t GetDefaultOutputRate() const;
    // The scene manager whose play item holds the scene; null without one.
    orvia::ISceneManager* GetHoldingSceneManager() const;
    // Runs the change with the scene taken out of the manager and filed
    // again, then activates the active transform again.
    void RefileInSceneManager(orvia::ISceneManager& manager, const std::function<void()>& change);
    // Whether a loaded child that another parent holds moves to the parent
    // that claims it: the remembered answer, else the claimed-by question
    // (unattended: no), whose "&Don't show again" box remembers the answer.
    static bool AskToMoveChild(CNode* child, CNode* present, CNode* claimant);
    // Drops, from every loaded node's child list, the ids that name a deeper
    // descendant (early messages listed grandchildren too).
    void PruneIndirectChildIds();
    // Whether a message load of this format version must prune indirect child ids.
    bool NeedsIndirectChildPruning() const;
    // The render pass's parts (SceneRender.cpp).
    struct OrderWalk;
    struct PassContext;
    bool RenderNodes(int32_t mask, int32_t frame, int32_t field, uint32_t options, bool eventsOnly);
    bool IsCameraFlipped(CAnimationState* cameraState, bool eyeSpace, int32_t frame);
    CNode* FirstInOrderWalk(const OrderWalk& walk) const;
    CNode* NextInOrderWalk(const OrderWalk& walk, CNode* node, CNode*& root) const;
    void OrderNode(OrderWalk& walk, CNode* node, ZMap& zmap);
    void PlaceTemplates(ZMap& zmap, std::vector<CNode*>& listA, std::vector<CNode*>& listB, bool forward);
    static bool IsDecliningTemplateParent(const CNode* parent);
    void AssignPushBacks(const ZMap& zmap, const std::map<double, int32_t>& coplanar, bool polygonOffset,
                         int32_t frame, int32_t field);
    void ResetCullingStates();
    void PrepareFrame(const ZMap& zmap, bool forward, int32_t frame);
    void FinishFrame(const ZMap& zmap, const ZMap& filtered, const ZMap& deferred, bool forward, int32_t frame,
                     int32_t field);
    void DrawOrderedEntry(PassContext& pass, double depth, CNode* node, CNode* next);
    void RecordPassTriggers(PassContext& pass, CNode* node, CTransformation& transformation, int32_t frame);
    bool RecordPassTrigger(CTriggerMap& map, int32_t frame, CNode* node);
    bool IsPassBusy() const;
    // The object-texture pass's parts (SceneGraphObjectTextures.cpp).
    struct ObjectTextureWalk;
    void WalkObjectTextureLayers(ObjectTextureWalk& walk, CPrimitive* target);
    void RenderObjectTextureSource(ObjectTextureWalk& walk, CPrimitive* target, int32_t surface, int32_t layer,
                                   int32_t kind, const QString& name);
    void RenderPluginTexture(ObjectTextureWalk& walk, CPrimitive* target, int32_t surface, int32_t layer,
                             const QString& source);
    // The canvas view whose transport follows transform activations, or null.
    orvia::ITransportView* CanvasTransportView() const;
    // Renders the scene's capture node alone into the target, keeping the
    // pass in progress (its z-map, masks and counters) as it was.
    bool RenderCaptureInto(orvia::IObjectTextureTarget& target);

    // Walks a registry one step at a time under its read lock.
    CNode* NextIn(const CNodeMap& map, const CNode* after) const;
    CNode* PrevIn(const CNodeMap& map, const CNode* before) const;
    CNode* FindIn(const CNodeMap& map, int32_t id) const;
    bool HoldsIn(const CNodeMap& map, const CNode* node) const;
    bool InsertIn(CNodeMap& map, int32_t id, CNode* node);
    bool EraseNodeIn(CNodeMap& map, const CNode* node);
    void ClearMap(CNodeMap& map);
    // Walks the node map under one read lock, stopping when `visit` answers true.
    CNode* FindFirst(const std::function<bool(CNode&)>& visit, const CNode* after = nullptr) const;
    // The primitive of the next node after `after`'s node (from the start
    // when null) that `wanted` accepts, walking the scene's transform order
    // (the active transform only when `inActiveTransform`); null when none
    // follows, or when `after` has no node.
    CPrimitive* GetNextPrimitiveWhere(const CPrimitive* after, bool inActiveTransform,
                                      const std::function<bool(const CNode&)>& wanted) const;

    int32_t CountTextWindowsOfKinds(int32_t first, int32_t second, bool visibleOnly) const;
    void DecrementTextWindowCount();
    // An order flag from its setting; the default is written when missing.
    bool ReadOrderSetting(const char* key, int32_t index, bool fallback);
    // Clears the pause status and posts the continue to the document.
    void PostContinue();
    // Finds or makes the "Loops" or "Pauses" node.
    CNode* GetOrCreateControlNode(std::atomic<CNode*>& member, bool* create, std::unique_ptr<CPrimitive> (*make)(),
                                  const QString& name);
    // AddLink's steps.
    // False for a 3D character that its template draws itself.
    static bool IsDrawnOnItsOwn(const CNode& node);
    void LinkCameraTarget(CPrimitive* target, const QString& name);
    void UnlinkCameraTarget(CPrimitive* target);
    // A text window's embedded nodes join (remove false) or leave the scene
    // with it, when the window says they belong to the scene.
    void ApplyEmbeddedNodes(CPrimitive* window, bool remove);
    bool InsertNewNode(CNode* node, int32_t id);
    bool RegisterByCategory(CNode* node, CPrimitive* primitive);
    void RegisterTransforms(CNode* node);
    // RemoveNode's steps.
    void UnregisterByCategory(CNode* node, CPrimitive* primitive, bool keepAsOrphan);
    void RemoveChildrenOf(CNode* node);
    CNode* DetachUnremovable(CNode* node);
    // A removed node leaves the auto-follow list; its reference forgets it.
    void LeaveAutoFollow(CNode* node);
    CNode* EraseAndRelease(CNode* node);
    void ForgetNodeMembers(const CNode* node);
    // ClearNodes' steps.
    static bool ShouldClear(const CPrimitive* primitive, uint32_t flags);
    void ClearOneNode(CNode* node);
    void ResetRegistries();
    void ReleaseOrphans();
    void ReleaseLight(CNode* node, CPrimitive* primitive);

    CNodeMap m_nodes;             // ref
    CNodeMap m_renderSet;
    CNodeMap m_secondIds;
    CNodeMap m_objectTextureNodes;
    std::atomic<int32_t> m_nextNodeId{0};
    // Where the search for a free id starts when a requested id is taken.
    std::atomic<int32_t> m_takenIdHint{0};
    std::atomic<uint32_t> m_outlineSuppress{0};
    CXmpSceneRules m_xmpRules;
    CNodeMap m_lightSlots;
    std::atomic<CNode*> m_loopNode{nullptr};
    std::atomic<CNode*> m_pauseNode{nullptr};
    std::atomic<CNode*> m_pausedNode{nullptr};
    std::atomic<CNode*> m_captureNode{nullptr};
    CNodeMap m_orphans;           // ref
    int32_t m_renderVersion = 0;
    uint32_t m_storeTypeMask = 0xFFFFFFFFu;
    orvia::NodeVector m_nodeVector;
    uint32_t m_renderOptions = 0;
    QString m_storedTransformName = QStringLiteral("Default");
    mutable std::mutex m_queuedNamesLock; // guards m_queuedNames
    QStringList m_queuedNames;
    CTriggerMap m_startTriggers;
    CTriggerMap m_updateTriggers;
    CTriggerMap m_endTriggers;
    orvia::LabelMap m_labels;
    std::atomic<bool> m_staticFlag{true};
    std::atomic<bool> m_pristine{true};
    std::atomic<int32_t> m_meshCount{0};
    std::atomic<int32_t> m_cachedAnimationLength{-1};
    std::atomic<bool> m_staticComputed{false};
    std::atomic<int32_t> m_cachedClockCount{-1};
    uint8_t m_drawOrderByte = 255;
    std::atomic<uint8_t> m_fullScreen2DText{0}; // set by the automation clients, read by captures
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_holdUpdates{false};
    std::atomic<bool> m_enableMaskState{false};
    std::atomic<int32_t> m_textWindowCount{0}; // text windows (category 16) in the node map
    std::atomic<bool> m_managerUpdate{false};
    static inline std::atomic<bool> s_editingSystemMode{false};
    orvia::SceneLock m_sceneLock;
    // The frame UpdateClockTimers last took the time-driven objects to (-1:
    // none since the play ended).
    std::atomic<int32_t> m_clockFrame{-1};
    std::atomic<CNode*> m_eventAnnouncementNode{nullptr};
    CNodeMap m_timelineNodes;
    mutable std::mutex m_statusLock; // guards m_statusText
    QString m_statusText;
    int32_t m_renderingMode = -1;
    std::atomic<bool> m_playableFlag{false};
    static inline std::atomic<int32_t> s_defaultPreload{0};
    static inline std::atomic<bool> s_defaultTextInNewMessages{false};
    static inline std::atomic<bool> s_exportAllTransformations{true};
    std::atomic<CNode*> m_followNode{nullptr}; // not owned
    bool m_orderFlags[5] = {true, true, true, true, true};
    std::atomic<int32_t> m_maskingMode{4};
    std::atomic<bool> m_flatDepth{true};
    std::atomic<bool> m_generatingObjectTextures{false};
    int32_t m_twoPassBlendMode = 2;
    std::atomic<CPrimitive*> m_camera{nullptr};
    std::atomic<CPrimitive*> m_globalLight{nullptr};
    int32_t m_formatVersion = kFormatVersion;
    bool m_selectiveLighting = false;
    bool m_firstPassFlag = false;
    bool m_twoPassDepth = false;
    bool m_fbxManagerFlag = false;
    std::shared_ptr<IImportedScene> m_importedScene;
    std::atomic<int32_t> m_drawnCount{0};
    std::atomic<int32_t> m_notDrawnCount{0};
    ZMap m_zmap;
    bool m_drawForward = true;
    CNode* m_previousDrawNode = nullptr; // not owned; valid during and after a pass
    CNode* m_nextDrawNode = nullptr;     // not owned
    CPrimitive* m_renderFilter = nullptr; // not owned
    QString m_currentNodeName;
    QString m_lastDrawnName;
    MaskSet m_maskSet;
    MaskSet m_maskedSet;
    bool m_viewFrustumCulling = false;
    bool m_cullingStatesSet = false; // a pass marked culling states
    static inline std::atomic<bool> s_sceneTrace{false};
    static inline std::atomic<bool> s_activeTransitionOnly{false};
    static inline std::atomic<int32_t> s_globalCurrentFrame{0};
    static inline std::atomic<bool> s_cueOverride{false};
    int32_t m_buildCode = -1;
    orvia::ISceneDocument* const m_document;
    std::atomic<orvia::ISceneOutput*> m_defaultOutput{nullptr};
    std::atomic<int32_t> m_lightCount{0};
    std::atomic<CNode*> m_eventsNode{nullptr};
    mutable std::mutex m_activeNameLock; // guards m_activeTransformName
    QString m_activeTransformName;
    std::unique_ptr<orvia::ITransformEvents> m_transformEvents;
    std::unique_ptr<orvia::ITransitionRules> m_transitionRules;
    std::unique_ptr<orvia::IParameterList> m_parameterList; // null: the data provider made none
    std::atomic<bool> m_useQuaternions{false};
    int32_t m_scenePriority = 3;
    QString m_messageName = QStringLiteral("Untitled");
    QString m_messageDescription;
    QString m_versionAndBuild;
    std::atomic<bool> m_resizing{false};
    mutable std::mutex m_pendingRecordLock; // guards m_pendingRecord
    std::unique_ptr<CPendingRecord> m_pendingRecord;
    std::atomic<float> m_timeScale{1.0f};
    std::atomic<CNode*> m_lastUpdateOutNode{nullptr};
    std::atomic<CNode*> m_lastEffectOutNode{nullptr};
    std::mutex m_deferredLock; // guards m_deferredTransforms
    QStringList m_deferredTransforms;
    std::atomic<bool> m_hasSceneElements{false};
    std::atomic<orvia::ISceneManager*> m_sceneManager{nullptr};
    std::atomic<orvia::ISceneElementsCanvas*> m_elementsCanvas{nullptr};
    std::atomic<orvia::IScenePlayEntry*> m_playEntry{nullptr};
    std::atomic<uint32_t> m_pendingPlayState{0};
    std::atomic<bool> m_persistent{false};
    std::mutex m_lightPassLock; // guards m_lightPass
    std::map<int32_t, uint32_t> m_lightPass;
    std::atomic<orvia::IPropertyManager*> m_propertyManager{nullptr};
    std::atomic<uint32_t> m_playState{0};
    orvia::IAutomationProxy* m_proxy = nullptr; // one reference held
    std::shared_ptr<orvia::LivenessToken> m_liveness;
    mutable std::mutex m_autoFollowLock; // guards m_autoFollowList
    std::unique_ptr<CTemplateDataList> m_autoFollowList;
    // Distinguishes this scene from any earlier one at the same address in
    // the threads' output bindings.
    const uint64_t m_serial;
    // The clip form of the scene (SceneGraphCapture.cpp).
    static inline std::atomic<bool> s_pluginClientAttached{false};
    // Made on first use; deleted where the converter is complete.
    struct DelayCalcDeleter
    {
        void operator()(CDelayCalc* converter) const;
    };
    // The converter with its lock held.
    CDelayCalc& ConverterLocked();
    mutable std::mutex m_captureLock; // guards m_captureConverter
    std::unique_ptr<CDelayCalc, DelayCalcDeleter> m_captureConverter;
    std::atomic<int32_t> m_capturePosition{0};
    std::atomic<CPrimitive*> m_firstClip{nullptr}; // not owned; set by ChainClipPrimitives
    // Last, so that it goes first, while the node map still stands.
    mutable std::mutex m_releaseQueueLock; // guards the making of m_releaseQueue
    std::unique_ptr<CNodeReleaseQueue> m_releaseQueue;
};
