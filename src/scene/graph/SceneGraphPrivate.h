#pragma once

// CSceneGraph::Data: the scene's state and its private steps, kept out of
// the public header so that the files that only call the scene do not read
// them. Only the files of this folder include it. A step reaches the scene's
// public operations through q.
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
// Failures: the whole-scene operations (clear, destruction) catch every
// exception, log "<operation> caught exception" at level 15 on "Main" with
// the exception's text, and release their locks.

#include "scene/graph/SceneGraph.h"

#include "platform/threads/Guarded.h"
#include "scene/graph/LabelMap.h"
#include "scene/graph/NodeVector.h"
#include "scene/graph/PendingRecord.h"
#include "scene/graph/SceneLock.h"
#include "scene/graph/TemplateDataList.h"
#include "scene/graph/TriggerMap.h"
#include "scene/graph/XmpSceneRules.h"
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

class CAnimationState;
class CDelayCalc;

namespace orvia {
struct CRule;
class IObjectTextureTarget;
class ITransportView;
} // namespace orvia

struct CSceneGraph::Data
{
    Data(CSceneGraph& scene, orvia::ISceneDocument* document, uint64_t serial);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // The scene this state belongs to.
    CSceneGraph& q;

    // ---- operations only the scene's own files call ----
    // -- settings and their legacy forms (SceneGraphSettings.cpp, SceneGraphLoadSettings.cpp and others)
    bool GetSceneSettingText(const QString& key, QString* text) const;
    bool GetSceneSettingBool(const QString& key, bool* on) const;
    bool SetSceneSettingByte(const QString& key, uint8_t number);
    void SetPositivePushBack(bool on, bool store);
    void SetUsePolygonOffset(bool on, bool store);
    bool SetRenderVersion(int32_t version);
    // "Rendering Mode" read back: the mode of its name; an unnamed mode is
    // the program's default for messages of version 6.0 build 1005 and
    // later, else 1 ("Fast"). False without the setting.
    bool ReadRenderingMode(int32_t* mode);
    // After the global light's record was read: the settings older
    // versions wrote ("Render Mode", "New Masking", "Legacy Mask" alone,
    // "TwoPassBlendMode" empty or missing, "KOr Preload") become the
    // present ones.
    void UpgradeLegacySettings();
    // Registers "Masking Mode" again with the choices older messages knew
    // (in the application's catalogue); false without a catalogue.
    static bool RegisterLegacyMaskingChoice();
    // Every transformation of every node: to quaternions, each Euler
    // rotation key frame gets the quaternion keys (components, marker 1.0
    // and the whole extra turns since the previous key); back to Euler, each
    // complete set of quaternion keys gives XRotation, YRotation and
    // ZRotation keys.
    void ConvertRotationKeys(bool toQuaternions);
    // The flag as a loaded message states it (no scene manager hears of it).
    void StorePersistent(bool on);
    static void SetDefaultPreload(int32_t frames);
    static bool GetDefaultTextInNewMessages();
    static void SetShowActiveTransitionOnly(bool on);

    // -- the streams and loading (SceneGraphTreeStream.cpp, SceneGraphLoadSteps.cpp, SceneGraphNodeExport.cpp)
    // Reads one tree record under `parent`, or (null parent) tree records
    // until `remaining` is used up. `mode` may change when the user answers.
    void LoadNodeTree(CArchive& ar, CNode* parent, int64_t& remaining, orvia::ISceneDocument* document, bool notify,
                      bool contextWasCurrent, int32_t& mode);
    // Appends the node and its descendants to `written`; with an archive
    // also writes their tree records.
    void WriteNodeTree(std::vector<CNode*>& written, CNode* node, CArchive* ar, bool allTransformations);
    // The thumbnail fields of the node-tree stream (store: size and pixels;
    // load: the pixels are passed over).
    void ExchangeThumbnail(CArchive& ar);
    void RekeyTimelineNodeSet();
    // Links every perspective camera to the camera target named by it, both ways.
    void LinkCameraTargets();
    static void SetExportAllTransformations(bool on);
    static bool GetExportAllTransformations();
    void SetLoading(bool loading);

    // -- the render pass (SceneRender.cpp, SceneRenderMasks.cpp, SceneRenderFilter.cpp)
    // Files the masks (`masks`) or the masked primitives of the ordered
    // nodes under their render targets, in the playable flag's direction.
    void CollectMaskSets(const ZMap& zmap, bool masks);
    // Marks every leaf primitive inside / outside the camera's view frustum
    // (culling state 3 -> 0 or 1); the primitives not outside.
    std::set<CPrimitive*> CullToViewFrustum();
    // The transform-end announcement of the nodes of the z-map; always the
    // not-implemented result.
    int32_t FireTransitionEndEvents(const ZMap& zmap);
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
    // The filter pass (SceneRenderFilter.cpp): the 3D templates kept out of
    // the main pass (`filtered`) are drawn with the other late entries
    // (`deferred`, ascending depth) into the output's filter target, their
    // alpha map beside them, and composited onto the frame through the
    // quality filter. Nothing with render option 4, without filtered
    // templates or without the programs; logged without a filter target.
    void RenderFilteredTemplates(const ZMap& filtered, const ZMap& deferred, int32_t frame, int32_t field);
    // The reference node's state at the frame; outside its range the frame
    // is clamped to its start or end. `used` receives the frame (0 without a
    // reference node).
    CAnimationState* GetStateForFrame(int32_t frame, int32_t field, int32_t* used);
    // Only this primitive draws while set (null: all).
    void SetRenderFilter(CPrimitive* primitive);
    // The lights collected for the frame being drawn.
    int32_t GetActiveLightCount();
    // The pending updates of the node map applied without touching the hold:
    // the render pass runs it before a frame of a scene that does not hold
    // its updates, so that a change made on air (a picture loaded into its
    // double buffer) appears at a frame boundary. Returns the updates applied.
    int32_t ApplyPendingUpdates();

    // -- membership, look-ups and lights (SceneGraph.cpp)
    // Empties the scene as the flags say (kClearAll, kClearFlagged).
    void ClearNodes(uint32_t flags);
    // False when the index is taken (never overwritten).
    bool AddLightSlot(int32_t index, CNode* node);
    bool RemoveLightSlot(int32_t index);
    CNode* GetPrevNode(const CNode* node) const;
    void ClearLabelMap();
    CNode* GetNextEventPrimitiveNode(const CNode* after, const QString& transformName) const;
    CNode* GetEventAnnouncementNode() const;
    void InvalidateAllStateCaches();
    void NotifyAllLeftScene();
    bool HoldLastFramesAtEnd();
    // The next free id above `taken` (another node's) from the hint, under
    // the node map's read lock.
    int32_t NextFreeNodeId(CNode* node, int32_t taken, bool* found);

    // -- transforms, events and triggers
    // The default name of a role kind 0-4; empty for another kind.
    static QString GetRoleDefaultName(int32_t kind);
    // Number of transforms of the manager; 0 without one.
    int32_t GetTransformCount() const;
    // The transform of the name (the active one for null or empty) lists the node.
    bool IsNodeInTransform(const CNode* node, const QString* name) const;
    bool IsManagerUpdating() const;
    void GetActiveTransformNameCopy(QString& out) const { out = q.GetActiveTransformName(); }
    // The same answer under the name the output's play code asks for.
    int32_t GetAnimationEndFrame() const { return q.GetMaxEndFrame(); }
    // Resets the play state of the active transformation of every node of
    // the named transform (all nodes for null or "Default") to `frame`.
    bool ResetTransformations(int32_t frame, const QString* name);
    // A transformation paused for a GPI input takes its input now; false
    // for any other pause.
    bool SignalGpiPause(CTransformation* transformation);
    // The nodes of `map` at the frame: each primitive's `fire` runs (its
    // update events, the end of its range); false when a node was missing
    // or a primitive's answer was false.
    bool FireMapTriggers(CTriggerMap& map, int32_t frame, bool (CPrimitive::*fire)(int32_t));
    bool GetElementsStateBit8() const;
    bool GetElementsStateBit10() const;
    bool GetElementsStateBits9Or12() const;
    // The message box of a failed validation rule (parsed and unparsed
    // forms of the rule; either may be missing).
    void ReportXMPValidationFailure(const QString& guid, const orvia::CRule* parsed, const orvia::CRule* unparsed,
                                    int32_t reason);

    // ---- private steps ----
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
    // -- the enable pass (SceneGraphPasses.cpp): EnableNodes, and with
    // `keepCamera` EnableNodesAfterCamera.
    void EnablePass(int32_t mask, int32_t frame, int32_t field, bool setCamera, bool keepCamera);
    class FollowerScratch;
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

    // The converter with its lock held.
    CDelayCalc& ConverterLocked();

    // ---- state ----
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
    // SaveNodeFrames: node id -> the frame its active transformation was at.
    // User-interface thread only.
    std::map<int32_t, int32_t> m_savedNodeFrames;
    CNodeMap m_orphans;           // ref
    int32_t m_renderVersion = 0;
    uint32_t m_storeTypeMask = 0xFFFFFFFFu;
    orvia::NodeVector m_nodeVector;
    uint32_t m_renderOptions = 0;
    QString m_storedTransformName = QStringLiteral("Default");
    orvia::Guarded<QStringList> m_queuedNames;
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
    orvia::Guarded<QString> m_statusText;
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
    orvia::Guarded<QString> m_activeTransformName;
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
    // The enable pass's copy of the list's nodes, kept from pass to pass so
    // that a pass allocates nothing; taken by one pass at a time (a pass
    // that finds it taken, on another thread or inside a pass, uses a copy
    // of its own).
    std::vector<CNode*> m_enableFollowers;
    std::atomic<bool> m_enableFollowersTaken{false};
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
    mutable std::mutex m_captureLock; // guards m_captureConverter
    std::unique_ptr<CDelayCalc, DelayCalcDeleter> m_captureConverter;
    std::atomic<int32_t> m_capturePosition{0};
    std::atomic<CPrimitive*> m_firstClip{nullptr}; // not owned; set by ChainClipPrimitives
    // Last, so that it goes first, while the node map still stands.
    mutable std::mutex m_releaseQueueLock; // guards the making of m_releaseQueue
    std::unique_ptr<CNodeReleaseQueue> m_releaseQueue;
};
