#pragma once

// CSceneGraph: one scene, the nodes of one message with the registries that
// find them by id, role, label and frame; the scene-wide settings, named
// transforms and transition rules; and the lock under which playout threads
// render it while the user interface edits it. This header is what callers
// may use; each call's contract stands above its definition (a section names
// its main files; plain getters and setters are in SceneGraphState.cpp).
// The state, the registries, the full lock order and the private steps are
// in SceneGraphPrivate.h, which only this folder reads.
//
// A node enters through AddLink (or AddOrphan), which gives it an id and
// takes the scene's reference, and leaves through RemoveNode or Clear.
// Locks, in the order a thread takes them (never back): the deferred-transform
// lock, the scene lock (GetSceneLock), one registry's lock per step of a walk,
// the leaf locks (triggers, labels, node vector, light pass, queued names),
// then node and primitive locks. A playout thread binds its output for its
// pass (BindFrameBuffer); output queries answer for the calling thread's
// output, else the default one. Failures come back as results (false, null,
// -1). Virtual operations keep the slot numbers of the scene's interface.

#include "scene/animation/Transformation.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class IImportedScene;
class CArchive;
class CKeyTrack;
class CNode;
class CNodeList;
class CNodeReleaseQueue;
class CPendingRecord;
struct AnimationClipboardEntry;
class CPrimitive;
class CTriggerMap;

namespace orvia {
class IAutomationProxy;
class IOverlayPainter;
class IPropertyManager;
class ISceneElementsCanvas;
class IScenePlayEntry;
class ISceneManager;
class ISceneDocument;
class ISceneOutput;
class ITransformEvents;
class ITransitionRules;
class IParameterList;
class LivenessToken;
class SceneLock;
class Variant;
} // namespace orvia

class CSceneGraph
{
public:
    // Flags of Clear.
    enum ClearFlag : uint32_t {
        kClearAll = 0x4,           // every node, and the registries reset
        kClearFlagged = 0x8,       // the nodes whose primitive answers HoldsFrames true
        kClearDestroying = 0x10,   // passed by the destructor
    };
    // Criteria of CollectNodes.
    enum Criterion : int32_t { kAllNodes = 0, kInRenderSet = 1, kTransformName = 2, kLightMask = 3,
                               kTextWindowsAndTemplates = 4, kTemplates = 6 };
    static constexpr int32_t kFormatVersion = 17;
    static constexpr int32_t kMaxLightIndex = 7;
    // GL_LIGHT0.
    static constexpr uint32_t kFirstGLLight = 0x4000;

    explicit CSceneGraph(bool createDefaultContent, orvia::ISceneDocument* document = nullptr);
    CSceneGraph(const CSceneGraph&) = delete;
    CSceneGraph& operator=(const CSceneGraph&) = delete;
    // Removes every node (Clear with 4, 8 and 16) under the scene lock.
    virtual ~CSceneGraph();

    // ---- default content and defaults (SceneGraph.cpp, SceneGraphDefaultContent.cpp) ----
    void CreateDefaultContent();
    void ApplyNewSceneDefaults();
    CNode* GetOrCreateLight(uint32_t index);
    CNode* GetLightNode(uint32_t index) const;
    bool IsDefaultContentOnly() const;
    static void SetDefaultTextInNewMessages(bool on);
    CNode* CreateDefaultCamera(int32_t kind);
    CNode* GetNextLight(const CNode* after, int32_t kind) const;
    static void SetDefaultRenderingMode(int32_t mode);
    static int32_t GetDefaultRenderingMode();

    // ---- primitives, the message stream and its loading steps (SceneGraphStream.cpp, SceneGraphLoadSteps.cpp) ----
    static CPrimitive* CreatePrimitive(int32_t typeId);
    static void SetNodeExportMode(int32_t mode);
    static int32_t GetNodeExportMode();
    // The claimed-by answer the operator asked to keep, for the program run.
    enum class ClaimAnswer : int32_t { Ask = 0, AlwaysMove = 1, NeverMove = 2 };
    static ClaimAnswer GetRememberedClaimAnswer();
    static void SetRememberedClaimAnswer(ClaimAnswer answer);
    void StoreNodeList(CArchive& ar, const std::vector<CNode*>& nodes, bool withSettings = true,
                       CTransformation::FrameRange range = {});
    int32_t LoadScene(CArchive& ar, int32_t version = -1);
    void SerializeMessage(CArchive& ar, CTransformation::FrameRange range = {});
    void CollectStoreNodes(std::vector<CNode*>& nodes, CTransformation::FrameRange range) const;
    uint32_t GetStoreTypeMask() const;
    void SetStoreTypeMask(uint32_t mask);
    void AddStoreType(int32_t typeId);
    void RekeyRenderSet();
    void OnNodeLoaded(orvia::ISceneDocument* document, CNode* node);
    CNode* GetEventsNode(bool* create, const QString& transformName);
    bool RescaleLoadedCameraAspect(CPrimitive* camera);

    // ---- control nodes and events (SceneGraphControlNodes.cpp, SceneGraphEvents.cpp) ----
    CNode* GetLoopsNode(bool* create);
    CNode* GetPauseNode(bool* create);
    bool IsPausedAt(int32_t frame, int32_t field);
    CTransformation* GetEventsTransformation() const;
    CNode* AddEventNode(const QString& transformName);
    CNode* FindEventNodeForTransform(bool create, const QString& transformName);
    void SetFollowNode(CNode* node);
    CNode* GetFollowNode() const;
    bool IsWaitingAtEvent() const;
    bool SignalEventsGpiPause();
    bool ContinueEvents(CTransformation* transformation, bool clearOnly);
    bool ContinueTransformEvent(CTransformation* transformation);
    bool TriggerEventsTransformation(CTransformation* transformation);
    bool ResumeEvents();
    /* 19 */ virtual int32_t GetNextEventFrame(int32_t frame);
    /* 20 */ virtual int32_t GetPreviousEventFrame(int32_t frame);
    // Codes of GetEventFrame; a code above 1 is the (code - 1)-th event.
    static constexpr int32_t kLastEvent = -6;
    static constexpr int32_t kNextEventFromDisplay = -4;
    static constexpr int32_t kPreviousEventFromDisplay = -3;
    /* 21 */ virtual int32_t GetEventFrame(int32_t code);

    // ---- settings on the global light (SceneGraphSettings.cpp) ----
    bool GetSceneSetting(const QString& key, orvia::Variant* value) const;
    bool GetSceneSettingLong(const QString& key, int32_t* number) const;
    bool SetSceneSetting(const QString& key, const orvia::Variant& value);
    bool SetSceneSettingText(const QString& key, const QString& text);
    bool SetSceneSettingLong(const QString& key, int32_t number);
    bool SetSceneSetting(const QString& key, const QString& text);
    bool RemoveSceneSetting(const QString& key);
    orvia::IParameterList* GetParameterList() const;
    bool StoreParameterList();
    QString& LoadParameterList(QString& out);
    bool SetParameterListText(const QString& text);
    // The order flags: `store` writes the setting; `readStored` reads it (the default when missing).
    bool GetPositivePushBack(bool readStored);
    void SetCoplanarFix(bool on, bool store);
    bool GetCoplanarFix(bool readStored);
    bool GetUsePolygonOffset(bool readStored);
    void SetGroupPriority(bool on, bool store);
    bool GetGroupPriority(bool readStored);
    bool GetOrderFlag(int32_t index) const;
    void SetOrderFlag(int32_t index, bool on);
    bool SetPreload(int32_t frames);
    int32_t GetPreloadFrames() const;
    bool SetPreviewFrame(int32_t frame);
    int32_t GetPreviewFrame(bool* found, bool* usedDefault) const;
    bool SetReadMacro(const QString& text, bool skip);
    bool GetReadMacro(QString* text, bool skip) const;
    bool GetVersionAndBuild(QString* text) const;
    bool GetStoredBuild(float* version, int32_t* build, int32_t* date) const;
    bool UpdatePlayableFlag(bool recompute);
    bool IsPlayableFlagClear() const;
    void PublishMaskingMode(int32_t mode, bool publish);
    void ChangeMaskingMode(int32_t mode);
    void SetTwoPassBlendMode(int32_t mode, bool publish);
    void ApplyBlendMode();
    bool SetRenderingMode(int32_t mode);
    void SetUseQuaternions(bool use);
    void ExchangeSettings(CArchive& ar);
    void ReadSceneSettings();
    void ApplyLoadFixups();
    bool MergeLoopsAndPausesIntoEvents();

    // ---- timeline navigation and pauses (SceneGraphNavigation.cpp) ----
    /* 14 */ virtual bool ForEachPausableNode(int32_t argument);
    /* 15 */ virtual int32_t GetNextKeyFrame(int32_t frame);
    /* 16 */ virtual int32_t GetPreviousKeyFrame(int32_t frame);
    /* 17 */ virtual int32_t GetNextTimelineKeyFrame(int32_t frame);
    /* 18 */ virtual int32_t GetPreviousTimelineKeyFrame(int32_t frame);
    int32_t GetMinStartFrame() const;
    bool ShowPauseStatus(int32_t kind, int32_t gpiNumber);
    int32_t ResetKind8PlaybackEvents();
    void CheckGpiPauseConflicts();

    // ---- identity in the scene managers (SceneGraphIdentity.cpp) ----
    void SetName(const QString& name);
    bool IsPersistent() const;
    void SetPersistent(bool on);
    void SetPriority(int32_t priority);

    // ---- node-tree stream (SceneGraphTreeStream.cpp) ----
    // What a load does with a transformation named apart from the active transform.
    enum TreeImportMode : int32_t { kImportAsk = 0, kImportRename = 1, kImportKeepNames = 2 };
    void SerializeScene(CArchive& ar, orvia::ISceneDocument* document, bool notify, bool thumbnail,
                        bool allTransformations, int32_t mode);
    bool SerializeNodeRecord(CArchive& ar, CNode* node, bool allTransformations);
    // The compressed form of automation node streams (length and one zlib
    // stream); a load refuses blocks above the caps before inflating.
    static constexpr uint32_t kMaxCompressedTreeBytes = 64u << 20;
    static constexpr uint32_t kMaxInflatedTreeBytes = 256u << 20;
    std::vector<uint8_t> StoreNodeTreeCompressed(bool allTransformations);
    void LoadNodeTreeCompressed(const uint8_t* data, std::size_t size, int32_t mode);
    bool GetSelectiveLighting() const;
    void SetSelectiveLighting(bool on);
    bool GetFirstPassFlag() const;
    void SetFirstPassFlag(bool on);
    bool GetTwoPassDepth() const;
    void SetTwoPassDepth(bool on);
    void SetDrawOrderByte(uint8_t value);
    uint8_t GetDrawOrderByte() const;
    uint8_t GetFullScreen2DText() const;
    void SetFullScreen2DText(bool on);
    bool GetFbxManagerFlag() const;
    const std::shared_ptr<IImportedScene>& GetImportedScene() const;
    void SetImportedScene(std::shared_ptr<IImportedScene> scene);
    void SetStoredTransformName(const QString& name);
    int32_t GetNextNodeId() const;
    void SetNextNodeId(int32_t id);

    // ---- node files and the clipboard (SceneGraphNodeFiles.cpp, SceneGraphNodeExport.cpp) ----
    // Flags of LoadNodesFromArchive and StoreNodesToArchive.
    static constexpr uint32_t kFromClipboard = 0x1; // a paste
    static constexpr uint32_t kFromNodeFile = 0x2;  // a node file that begins with its version
    static constexpr uint32_t kNotifyViews = 0x4;   // the document's views are told afterwards
    bool LoadNodesFromArchive(CArchive& ar, uint32_t flags);
    bool StoreNodesToArchive(CArchive& ar, uint32_t flags);

    // ---- render order and render pass (SceneRender.cpp, SceneRenderMasks.cpp) ----
    // Depth -> node, in draw order from the first entry when drawn forward.
    using ZMap = std::multimap<double, CNode*>;
    // Mask sets: render target -> node.
    using MaskSet = std::multimap<int32_t, CNode*>;
    bool Render(int32_t mask, int32_t frame, int32_t field, uint32_t options, bool eventsOnly);
    bool BuildRenderOrder(int32_t mask, ZMap& zmap, bool eyeSpace, int32_t frame, int32_t field);
    bool BuildRenderOrder(int32_t mask, ZMap& zmap, int32_t frame, int32_t field);
    void UpdateMaskSets(const ZMap& zmap);
    const MaskSet& GetMaskSet() const;
    const MaskSet& GetMaskedSet() const;
    using NodePredicate = bool (*)(void* context, CNode* node);
    ZMap& CollectOrderedNodes(ZMap& out, NodePredicate predicate, void* context) const;
    const ZMap& GetZMap() const;
    bool GetDrawForward() const;
    CNode* GetPreviousDrawNode() const;
    CNode* GetNextDrawNode() const;
    const QString& GetLastDrawnNodeName() const;
    bool InvertMaskData(int32_t layer);
    bool IsFastOrder() const;
    bool GetViewFrustumCulling() const;
    void SetViewFrustumCulling(bool on);
    CNode* GetCaptureNode() const;
    void SetCaptureNode(CNode* node);
    static void SetSceneTrace(bool on);
    static void SetCueOverride(bool on);
    // Render options word; kShowAll: no pass suppression applies.
    static constexpr uint32_t kShowAll = 0x40;
    uint32_t GetRenderOptions() const;
    void SetRenderOptions(uint32_t options);
    uint32_t GetOutlineSuppress() const;
    void SetOutlineSuppress(uint32_t word);
    int32_t GetDrawnCount() const;
    int32_t GetNotDrawnCount() const;
    void AddDrawnCount(int32_t delta);
    void AddNotDrawnCount(int32_t delta);
    void ResetDrawCounters();

    // ---- transform activation (SceneRenderTransforms.cpp) ----
    // Flags of ActivateTransform.
    static constexpr uint32_t kRefreshViews = 0x1; // the document's views follow
    static constexpr uint32_t kActivateNow = 0x2;  // never deferred
    bool SetActiveTransform(const QStringList& names);
    bool ActivateTransform(const QString& name, uint32_t flags);
    void DeferTransform(const QString& name);
    int32_t ActivateDeferredTransforms();
    void ClearDeferredTransforms();
    QStringList GetDeferredTransforms();
    bool ActivateTransformByKey(uint32_t key, bool shift, bool control, bool alt);

    // ---- transform names, roles, completion and length (SceneGraphTransforms.cpp) ----
    static int32_t GetTransformKind(const QString& name);
    QString GetRoleTransformName(int32_t kind, const QString& defaultName) const;
    QString GetRoleName(int32_t kind) const;
    void AssignTransformRole(int32_t kind, const QString& name);
    bool HasTransform(const QString& name) const;
    bool HasRoleTransform(int32_t kind, const QString& defaultName) const;
    bool GetTransformEvent(const QString& name, bool create, bool noCreateEvent);
    void DeleteTransitionRules();
    bool StartRoleTransform(int32_t kind);
    bool GetNextTransformName(QString& name, const CNode* node) const;
    int32_t RemoveNodeFromTransforms(CNode* node);
    CNode* FindLastEndingNode(const QString& name, bool filtered) const;
    bool IsTransformAtEnd(const QString& name, const CNode* node, uint32_t mode) const;
    bool IsFinished(bool a, bool b);
    // ---- the play state automation follows (SceneGraphPlayQueries.cpp) ----
    bool IsPlayingOnOutput() const;
    bool IsInTransferEffect() const;
    int32_t GetEventsPauseKind() const;
    bool ContinueFromPause();
    bool ReleaseGPIWait();
    bool HasObjectPlayingToItsEnd(int32_t frame) const;
    void UpdateOutTransformEnds(bool update);
    bool IsOutTransformAtEnd(bool update) const;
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
    bool SetAnimationLength(float newLength, int32_t fromFrame, uint32_t flags, bool allTransforms,
                            const QString* transformName = nullptr);
    bool FollowTransform(float newLength, uint32_t flags, const QString* transformName = nullptr);
    int32_t ScaleAnimationLength(float factor);
    bool ResizeAnimationFrom(int32_t newLength, int32_t fromFrame, bool extra);
    bool IsResizing() const;
    int32_t GetMaxEndFrame() const;
    int32_t GetCachedAnimationLength(bool recompute);
    void InvalidateCachedAnimationLength();
    void UpdateTransformEvents(bool argument);
    float GetTimeScale() const;
    QString GetTransformSetName() const;
    QString GetActiveTransformName() const;
    void SetActiveTransformName(const QString& name);
    orvia::ITransformEvents& GetTransformEvents();
    orvia::ITransitionRules& GetTransitionRules();

    // ---- animation data waiting to be applied, saved start frames (SceneGraphStartFrames.cpp) ----
    void SetPendingValue(double value);
    void SetPendingKeyValues(const int32_t* ids, const double* values, int32_t count);
    void SetPendingKeyTrack(const CKeyTrack& track);
    void SetPendingTransformation(const CTransformation& transformation);
    void FreePendingRecord();
    const CPendingRecord* GetPendingRecord() const;
    bool ProcessPendingTransformation(uint32_t flags);
    // ---- the animation clipboard over the record above (SceneGraphAnimationClipboard.cpp) ----
    bool GetAnimationClipboard(AnimationClipboardEntry& entry) const;
    void CopyKeyValue(double value);
    void CopyKeyTrack(const CKeyTrack& track);
    void CopyTransformation(const CTransformation& transformation);
    int32_t CopyKeysAtFrame(const CTransformation& transformation, int32_t frame);
    bool PasteTimeline(uint32_t word);
    bool SaveNodeStartFrames();
    bool RestoreNodeStartFrames();

    // ---- object textures (SceneGraphObjectTextures.cpp) ----
    // Options of GenerateObjectTextures.
    static constexpr uint32_t kObjectTexturesAll = 0x1;      // every snapshot (not while playing off output)
    static constexpr uint32_t kObjectTexturesStale = 0x2;    // snapshots of kind 6 that are out of date
    static constexpr uint32_t kObjectTexturesPlugins = 0x4;  // plug-in textures
    static constexpr uint32_t kObjectTexturesAnnounce = 0x8; // the views hear of the rendered sources
    bool GenerateObjectTextures(uint32_t options, CPrimitive* only, int32_t layer);
    void PrepareObjectTextureTargets();
    QStringList GetPluginTextureNames(const QString& sourceName) const;
    bool IsGeneratingObjectTextures() const;
    void UpdateObjectTextureNode(CNode* node, bool remove);
    CNode* FindObjectTextureUser(const CNode* node) const;

    // ---- play items and output state (SceneRenderTransforms.cpp) ----
    void AttachSceneElements(orvia::ISceneManager* manager);
    void AttachSceneElements(orvia::ISceneManager* manager, orvia::ISceneElementsCanvas* canvas);
    void DetachSceneElements();
    orvia::ISceneElementsCanvas* GetSceneElementsCanvas() const;
    orvia::IScenePlayEntry* GetPlayEntry() const;
    void SetPlayEntry(orvia::IScenePlayEntry* entry);
    bool HasSceneElements() const;
    uint64_t GetSerial() const;
    uint32_t GetPlayStateWord() const;
    void SetPlayStateWord(uint32_t word);
    uint32_t GetPendingPlayStateWord() const;
    void SetPendingPlayStateWord(uint32_t word);
    bool GetElementsStateBit0() const;
    bool GetElementsStateBit1() const;
    bool IsRunning() const;
    bool IsRunning(bool withOutput, bool withPending) const;
    bool IsOnOutput() const;
    bool IsPlayingOffOutput() const;
    bool UsesFieldRendering() const;
    bool IsAnimating() const;
    orvia::ISceneOutput* GetFrameBuffer() const;
    void BindFrameBuffer(orvia::ISceneOutput* output);
    orvia::ISceneOutput* GetDefaultFrameBuffer() const;
    void SetDefaultFrameBuffer(orvia::ISceneOutput* output);

    // ---- membership (SceneGraph.cpp) ----
    int32_t AddLink(CNode* node, CNode* parent, int32_t id, bool registerTransforms);
    CNode* RemoveNode(CNode* node, bool removeChildren, bool keepAsOrphan);
    /* 11 */ virtual CNode* RemoveNodeChecked(CNode* node, bool removeChildren, bool keepAsOrphan);
    void Clear(uint32_t flags);
    void ApplyNodeList(CNodeList& list, bool remove, bool notify);
    CNodeReleaseQueue& GetNodeReleaseQueue();
    int32_t AllocateNodeId(CNode* node, int32_t requested, bool* found);
    void AddOrphan(CNode* node);
    bool IsOrphan(const CNode* node) const;
    bool RemoveFromNodeVector(CNode* node);
    bool AddToNodeVector(CNode* node);
    CNode* GetNextRootNode(const CNode* node) const;
    CNode* GetPrevRootNode(const CNode* node) const;
    std::size_t GetRootNodeCount() const;

    // ---- look-ups and walks (SceneGraph.cpp, SceneGraphLookups.cpp; priority moves: SceneGraphPriority.cpp) ----
    // The node map: every node by id, walked in id order (null: from the first).
    bool ContainsNode(const CNode* node) const;
    bool ContainsNodeKey(int32_t key) const;
    /*  9 */ virtual CNode* GetNodeById(int32_t id) const;
    CNode* GetNodeBySecondId(int32_t id) const;
    bool SetSecondId(int32_t id, CNode* node);
    CNode* GetLastNode(bool renderSet) const;
    bool IsInRenderSet(const CNode* node) const;
    int32_t NodeCount() const;
    CNode* GetNextNode(const CNode* node) const;
    bool IsNodeInTimeline(const CNode* node) const;
    CNode* GetNextTimelineNode(const CNode* node) const;
    CNode* GetPreviousTimelineNode(const CNode* node) const;
    bool AddTimelineNode(CNode* node);
    bool AddTimelineNodeIfHeld(CNode* node);
    bool RemoveTimelineNode(const CNode* node);
    bool RemoveTimelineNodeById(const CNode* node);
    void ClearTimelineNodes();
    bool HasTimelineAncestor(const CNode* node) const;
    int32_t GetTimelineNodeCount() const;
    void ForEachTimelinePrimitive(const std::function<void(CPrimitive&)>& operation) const;
    uint32_t GetGLLightId(int32_t lightNumber);
    void ResetLightPass();
    int32_t GetLightCount() const;
    CNode* FindNodeByPrimitiveId(int32_t typeId, const CNode* after, int32_t* ordinal) const;
    CPrimitive* FindLastTimelinePrimitiveOfType(int32_t typeId) const;
    CNode* GetFirstTextWindowNode() const;
    CNode* GetSingleEventNode() const;
    /* 12 */ virtual void CollectNodes(CNodeList& list, int32_t criterion, bool selectMatching,
                                      const QString* text) const;
    /*  7 */ virtual CNode* FindNodeW(const QString& name, const CNode* after) const;
    /*  8 */ virtual CNode* FindNode(const std::string& name, const CNode* after) const;
    CNode* FindNodeMatching(const QString& name, const CNode* after) const;
    /* 10 */ virtual CNode* FindNodeByLabel(const std::string& label) const;
    /* 13 */ virtual CNode* FindNodeByTag(const std::string& tag, const CNode* after) const;
    const void* FindByGuid(const QString& guid) const;
    static void SplitQualifiedName(const QStringList& names, QString& prefix, QString& suffix);
    CNode* GetNextNodeInTransform(const CNode* after, const QString* name) const;
    CPrimitive* GetNextTextPrimitive(const CPrimitive* after, bool activeTransformOnly) const;
    CNode* GetNextNodeInSet(const CNode* after, const QString* name) const;
    CNode* GetPrevNodeInSet(const CNode* before) const;
    int32_t CountNodesWithNamePrefix(const QString& prefix) const;
    bool HasNodeOfType(int32_t typeId) const;
    bool HasClockTimerNodes() const;
    int32_t CountEventPrimitiveNodes(const QString& transformName) const;
    CPrimitive* GetNextTextWindow(const CPrimitive* after, bool inActiveTransform) const;
    CPrimitive* GetNext3DTemplate(const CPrimitive* after, bool inActiveTransform) const;
    CPrimitive* GetFlipbook(int32_t index) const;
    int32_t CountShownFlipbooks() const;
    CPrimitive* FindAutoSpacingAncestor(const CNode* node) const;
    bool IsStatic(bool recompute);
    void Set3DTemplateFlags(uint32_t bits, bool apply);
    CNode* FindTextureSourceUser(const CNode* node) const;
    void ForEachClipPrimitive();
    bool HasTimeDrivenContent(bool includeClocks) const;
    bool PrepareMediaFrames(int32_t frame);
    bool SwapPriority(CNode* a, CNode* b);
    static QString SwapPriorityMacroLine(const CNode& a, const CNode& b);
    static bool RecordSwapPriority(const CNode& a, const CNode& b);

    // ---- templates (SceneGraphTemplates.cpp) ----
    // A text window's region template (`owner` the window, `textTemplate`
    // its handle, `region` 1..) or a 3D template (no handle, region 0).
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
    CPrimitive* GetNextTemplate(const CPrimitive* after, bool inActiveTransform) const;
    bool FindTemplateByName(const QString& name, void** element, CPrimitive** window) const;
    bool FindSelectedTemplate(int32_t templateId, void** element, CPrimitive** window) const;
    void CollectTemplates(TemplateList& list, int32_t* count, uint32_t flags) const;
    // One data target of the template update: a node (element null, index
    // -1) or one element of its primitive; the receiver takes its own node
    // reference when it keeps one.
    struct UpdateTarget
    {
        CNode* node = nullptr;
        void* element = nullptr;
        int32_t index = -1;
        QString name;
        QString text;
    };
    int32_t CollectUpdateEntries(const std::vector<int32_t>& types,
                                 const std::function<void(const UpdateTarget&)>& add) const;
    void ResetTextWindowThreadRows();
    void ShowTextWindowScrollBars(bool show);
    void RefreshEmbeddedTextWindows();
    bool NeedsMultiRegionText() const;
    void PrepareTemplates(bool on, bool log);
    void PrepareTemplatesDirect(bool on);

    // ---- scene-wide passes (SceneGraphPasses.cpp, SceneGraphTimelineUpdates.cpp) ----
    bool SetMediaFrame(int32_t frame);
    CPrimitive* CreateAutoSpacingGroup(CPrimitive* member);
    CPrimitive* RemoveAutoSpacingGroup(CPrimitive* group);
    bool ApplyCameraState(int32_t frame, int32_t field);
    bool UpdateCameraForFrame(int32_t frame, int32_t field);
    bool RefreshOverlayLayer();
    void TransformNodeTreeAtFrame(CNode* node, int32_t frame, int32_t field);
    void EnableNodes(int32_t mask, int32_t frame, int32_t field, bool setCamera);
    void EnableNodesAfterCamera(int32_t mask, int32_t frame, int32_t field);
    void Enable(int32_t mask, int32_t frame, int32_t field, bool setCamera);
    bool GetEnableMaskState() const;
    // Flags of ApplyTransformationToTimelineNodes (the low 16 bits: the
    // frame step from one timeline node to the next).
    static constexpr uint32_t kApplyExtendEnds = 0x10000;      // every timeline node ends with the last
    static constexpr uint32_t kApplyKeepPositions = 0x20000;   // positions keep their offsets
    static constexpr uint32_t kApplyKeepStarts = 0x40000;      // each node keeps its start frame
    static constexpr uint32_t kApplyExtendLights = 0x80000;    // lights and cameras reach the last end
    void ApplyTransformationToTimelineNodes(const CTransformation& transformation, uint32_t flags);
    void NotifyAllEffects();
    void EndOfPassUpdate(const ZMap& zmap, bool forward, int32_t frame, bool* allDone, bool bookkeeping);
    void CullNode(CNode* node, std::set<CPrimitive*>& inside);
    bool PrepareForPlay();
    bool BuildAutoFollowList(bool* changed, CNode* node);
    bool ApplyAutoFollow(int32_t frame, CNode* node, bool secondPass);
    int32_t GetAutoFollowCount() const;
    std::vector<CNode*> GetAutoFollowNodes() const;
    void SetNodesFrame(int32_t frame);
    bool SaveNodeFrames();
    bool RestoreNodeFrames();
    int32_t RenderNodeImage(CPrimitive* primitive, void* argument);
    bool PreviewDataObjects(bool force);
    bool RefreshDataObjects();
    void SetTextWindowsFlag(uint8_t value);
    int32_t CountTimerWindows(bool visibleOnly) const;
    int32_t CountClockWindows(bool visibleOnly) const;
    CNode* FindFirstType21Node() const;
    bool HasClocksOrTimers(bool recount);
    static void SetEditingSystemMode(bool on);
    static bool IsEditingSystemMode();
    void ForEachNodeSetFlag();
    void SetChildrenInRenderSet(CNode* parent, bool include);
    void QueueNodeName(const CNode* node);

    // ---- queued names, XMP rules (SceneGraphXmpRules.cpp), labels and triggers ----
    void QueueName(const QString& name);
    bool IsNameQueued(const QString& name) const;
    void ClearQueuedNames();
    void RemoveQueuedName(const QString& name);
    bool ExecuteXMPRules(const QString& guid);
    void DeferXMPRules(bool defer);
    bool IsXMPRuleDeferral() const;
    QStringList GetDeferredXMPRules() const;
    int32_t GetMetadataSceneNumber() const;
    bool AddToLabelMap(CNode* node);
    void RemoveFromLabelMap(const CNode* node);
    CNode* LookupLabel(const std::string& label) const;
    CTriggerMap& GetStartTriggers();
    CTriggerMap& GetUpdateTriggers();
    CTriggerMap& GetEndTriggers();
    void ClearTriggers();
    bool FireTriggers(int32_t frame);
    bool FireStartTriggers(int32_t frame);
    bool RecordTrigger(CTriggerMap& map, int32_t frame, CNode* node);

    // ---- settings and plain state ----
    orvia::SceneLock& GetSceneLock();
    orvia::ISceneDocument* GetDocument() const;
    orvia::IPropertyManager* GetPropertyManager() const;
    void SetPropertyManager(orvia::IPropertyManager* manager);
    CPrimitive* GetCamera() const;
    CPrimitive* ReplaceCamera(CNode* node, CPrimitive* camera);
    CNode* GetReferenceNode() const;
    int32_t GetReferenceEndFrame() const;
    CPrimitive* GetGlobalLight() const;
    CNode* GetLoopNode() const;
    CNode* GetPauseNode() const;
    void SetPausedNode(CNode* node);
    CNode* GetPausedNode() const;
    CNode* GetEventsNode() const;
    void SetEventAnnouncementNode(CNode* node);
    int32_t GetMeshCount() const;
    int32_t GetCachedClockCount() const;
    bool GetStaticFlag() const;
    bool IsPristine() const;
    bool IsHoldingUpdates() const;
    void SetHoldingUpdates(bool hold);
    /*  4 */ virtual int32_t HoldUpdates();
    /*  5 */ virtual int32_t ReleaseUpdates();
    /*  1 */ virtual int32_t Load();
    /*  3 */ virtual int32_t Unload();
    /* 22 */ virtual bool PrepareResources(bool load);
    /* 23 */ virtual bool ResourcesReady(uint32_t timeoutMs);
    bool IsLoading() const;
    bool UsesQuaternions() const;
    void LoadUseQuaternions(bool use);
    int32_t GetFormatVersion() const;
    int32_t GetMaskingMode() const;
    void SetMaskingMode(int32_t mode);
    bool UsesFlatDepth() const;
    void SetFlatDepth(bool on);
    int32_t GetTwoPassBlendMode() const;
    int32_t GetRenderingMode() const;
    int32_t GetRenderVersion() const;
    int32_t GetScenePriority() const;
    void SetScenePriority(int32_t priority);
    int32_t GetBuildCode() const;
    const QString& GetMessageName() const;
    void SetMessageName(const QString& name);
    void SetMessageDescription(const QString& description);
    const QString& GetMessageDescription() const;
    const QString& GetStoredTransformName() const;
    const QString& GetVersionAndBuild() const;
    void SetVersionAndBuild(const QString& text);
    bool GetWriterVersion(float* version, int32_t* build, int32_t* dotted) const;
    static bool ParseWriterVersion(const QString& text, float* version, int32_t* build, int32_t* dotted);
    QString GetStatusText() const;
    void SetStatusText(const QString& text);
    const std::shared_ptr<orvia::LivenessToken>& GetLivenessToken() const;
    void SetProxy(orvia::IAutomationProxy* proxy);
    orvia::IAutomationProxy* GetKeptProxy() const;
    orvia::IAutomationProxy* GetProxy();
    void SetMacroRecording(bool on);
    void AnnounceNodeChange(CNode* node, uint32_t hint);

    // ---- clip form for an editing system (SceneGraphCapture.cpp) ----
    static void SetPluginClientAttached(bool attached);
    static bool IsPluginWorkflowActive();
    void CalculateAnimLength();
    bool GetCaptureOptions() const;
    void SetCaptureOptions(bool on);
    int32_t StartCapture(int32_t position);
    int32_t GetCapturePosition() const;
    bool ActivateStoredTransition();
    int32_t GetAdjustedAnimationLength();
    int32_t MapCaptureFrame(int32_t position, QString* name);
    bool IsCaptureHoldFrame(int32_t position);
    int32_t GetCaptureLength();
    int32_t GetCaptureTransitionLength(const QString& transform);

    // ---- small output operations (SceneGraphOutputOps.cpp) ----
    bool ShouldDrawHotSpots(uint32_t renderMode, bool animating, bool canvasContext) const;
    void PostSceneEventMessage();
    bool GetViewMatrices(double* modelview, double* projection, int32_t* viewport, int32_t frame, int32_t field);
    bool GetCameraFlag() const;
    bool DrawTextWindowOverlays(orvia::IOverlayPainter& painter, int32_t frame);
    bool DrawTextWindowLabels(orvia::IOverlayPainter& painter, int32_t frame);

    // ---- adding and editing transitions (SceneGraphAddEvent.cpp, SceneGraphTransitionEdits.cpp) ----
    bool AddTransition(const QString& name, bool fromCurrentState);
    QString AddEventWithDialog(const QString& name);
    bool RenameTransition(const QString& oldName, const QString& newName);
    bool RenameTransitionDialog(const QString& oldName);
    bool DeleteTransition(const QString& name, bool ask);
    bool ActivateRoleTransform(int32_t role, const QString& defaultName, bool now);
    bool RebuildLabelMap();
    /* 0 */ virtual bool TransferBindings(CSceneGraph& other);
    bool RemoveNodeLabel(const CNode* node);

    // ---- the play's steps on the scene (SceneGraphPlaySteps.cpp, SceneGraphClipChain.cpp) ----
    static void SetGlobalCurrentFrame(int32_t frame);
    static int32_t GetGlobalCurrentFrame();
    void UpdateClockTimers(int32_t frame);
    void CueClips();
    void SetDeferredTransformFlag(bool reentry);
    int32_t UpdateFrameObjects();
    void EndOutput();
    void ResetOutputState();
    void ReleaseEffectResources();
    bool HasTransitionFrames(bool deep) const;
    bool ChainClipPrimitives();
    CPrimitive* GetFirstClip() const;
    void SetFirstClip(CPrimitive* clip);

    struct Data; // the state and the private steps (SceneGraphPrivate.h: this folder only)

private:
    const std::unique_ptr<Data> d;
};
