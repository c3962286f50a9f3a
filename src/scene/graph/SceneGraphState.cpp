// CSceneGraph: the getters and setters of its plain state.

#include "scene/graph/SceneGraph.h"

#include "scene/graph/LocalNodesSwitch.h"
#include "scene/graph/SceneGraphPrivate.h"

// The store type mask: the node stream stores only primitives whose type
// id modulo 32 has its bit set (all bits set at first). A store that
// leaves a kind out clears its bit; AddStoreType puts a kind back.
uint32_t CSceneGraph::GetStoreTypeMask() const { return d->m_storeTypeMask; }
void CSceneGraph::SetStoreTypeMask(uint32_t mask) { d->m_storeTypeMask = mask; }
void CSceneGraph::AddStoreType(int32_t typeId) { d->m_storeTypeMask |= 1u << (static_cast<uint32_t>(typeId) % 32u); }
// The scene's parameter list; null when the data provider made none.
orvia::IParameterList* CSceneGraph::GetParameterList() const { return d->m_parameterList.get(); }
// The program's default preload (the main frame's preference).
void CSceneGraph::Data::SetDefaultPreload(int32_t frames) { s_defaultPreload.store(frames); }
// "_OSG Persistant": the scene stays loaded between plays.
bool CSceneGraph::IsPersistent() const { return d->m_persistent.load(); }
void CSceneGraph::Data::StorePersistent(bool on) { m_persistent.store(on); }
// The stream's scene options.
bool CSceneGraph::GetSelectiveLighting() const { return d->m_selectiveLighting; }
void CSceneGraph::SetSelectiveLighting(bool on) { d->m_selectiveLighting = on; }
bool CSceneGraph::GetFirstPassFlag() const { return d->m_firstPassFlag; }
void CSceneGraph::SetFirstPassFlag(bool on) { d->m_firstPassFlag = on; }
bool CSceneGraph::GetTwoPassDepth() const { return d->m_twoPassDepth; }
void CSceneGraph::SetTwoPassDepth(bool on) { d->m_twoPassDepth = on; }
void CSceneGraph::SetDrawOrderByte(uint8_t value) { d->m_drawOrderByte = value; }
// The full-screen 2D text switch (0 or 1; 0 by default): while it is on,
// captures of a text-window element show the window expanded to the
// whole canvas, and image-like elements hand out image objects over
// their primitive.
uint8_t CSceneGraph::GetFullScreen2DText() const { return d->m_fullScreen2DText.load(); }
void CSceneGraph::SetFullScreen2DText(bool on) { d->m_fullScreen2DText.store(on ? 1 : 0); }
bool CSceneGraph::GetFbxManagerFlag() const { return d->m_fbxManagerFlag; }
// The imported scene the scene's bound nodes follow (an FBX import's),
// kept for the scene's life or until another import replaces it.
const std::shared_ptr<IImportedScene>& CSceneGraph::GetImportedScene() const { return d->m_importedScene; }
void CSceneGraph::SetImportedScene(std::shared_ptr<IImportedScene> scene) { d->m_importedScene = std::move(scene); }
void CSceneGraph::SetStoredTransformName(const QString& name) { d->m_storedTransformName = name; }
int32_t CSceneGraph::GetNextNodeId() const { return d->m_nextNodeId.load(); }
void CSceneGraph::SetNextNodeId(int32_t id) { d->m_nextNodeId.store(id); }
const CSceneGraph::MaskSet& CSceneGraph::GetMaskSet() const { return d->m_maskSet; }
const CSceneGraph::MaskSet& CSceneGraph::GetMaskedSet() const { return d->m_maskedSet; }
bool CSceneGraph::IsResizing() const { return d->m_resizing.load(); }
float CSceneGraph::GetTimeScale() const { return d->m_timeScale.load(); }
// Set while GenerateObjectTextures runs: what is drawn then goes into an
// object texture, not into a view (text windows measure where they draw).
bool CSceneGraph::IsGeneratingObjectTextures() const { return d->m_generatingObjectTextures.load(); }
orvia::ISceneElementsCanvas* CSceneGraph::GetSceneElementsCanvas() const { return d->m_elementsCanvas.load(); }
// The play item that holds the scene, as its transitions reach it
// (null: none); DetachSceneElements forgets it.
orvia::IScenePlayEntry* CSceneGraph::GetPlayEntry() const { return d->m_playEntry.load(std::memory_order_acquire); }
void CSceneGraph::SetPlayEntry(orvia::IScenePlayEntry* entry)
{
    d->m_playEntry.store(entry, std::memory_order_release);
}
bool CSceneGraph::HasSceneElements() const { return d->m_hasSceneElements.load(std::memory_order_acquire); }
// The scene's serial number, the next of a process-wide counter when
// the scene was made (macro texts of playback events name it).
uint64_t CSceneGraph::GetSerial() const { return d->m_serial; }
// The play item's pending play-state word (0 without a play item).
uint32_t CSceneGraph::GetPendingPlayStateWord() const { return d->m_pendingPlayState.load(std::memory_order_acquire); }
void CSceneGraph::SetPendingPlayStateWord(uint32_t word)
{
    d->m_pendingPlayState.store(word, std::memory_order_release);
}
// "View Frustum Culling".
bool CSceneGraph::GetViewFrustumCulling() const { return d->m_viewFrustumCulling; }
void CSceneGraph::SetViewFrustumCulling(bool on) { d->m_viewFrustumCulling = on; }
// Only this node is ordered while set (object-texture captures).
CNode* CSceneGraph::GetCaptureNode() const { return d->m_captureNode.load(); }
void CSceneGraph::SetCaptureNode(CNode* node) { d->m_captureNode.store(node); }
// Program-wide switches: the scene trace (coplanar push-backs logged),
// the timeline's show-active-transition-only toggle, and the cue override
// that holds back start triggers.
void CSceneGraph::SetSceneTrace(bool on) { Data::s_sceneTrace.store(on); }
void CSceneGraph::Data::SetShowActiveTransitionOnly(bool on) { s_activeTransitionOnly.store(on); }
void CSceneGraph::SetCueOverride(bool on) { Data::s_cueOverride.store(on); }
void orvia::SetShowLocalNodes(bool on) { CSceneGraph::Data::s_activeTransitionOnly.store(on); }
bool orvia::IsShowingLocalNodes() { return CSceneGraph::Data::s_activeTransitionOnly.load(); }
const CSceneGraph::ZMap& CSceneGraph::GetZMap() const { return d->m_zmap; }
bool CSceneGraph::GetDrawForward() const { return d->m_drawForward; }
// The neighbours in draw order of the node being drawn.
CNode* CSceneGraph::GetPreviousDrawNode() const { return d->m_previousDrawNode; }
CNode* CSceneGraph::GetNextDrawNode() const { return d->m_nextDrawNode; }
void CSceneGraph::Data::SetRenderFilter(CPrimitive* primitive) { m_renderFilter = primitive; }
const QString& CSceneGraph::GetLastDrawnNodeName() const { return d->m_lastDrawnName; }
uint32_t CSceneGraph::GetRenderOptions() const { return d->m_renderOptions; }
// Outline-suppress word: while it is non-zero no primitive of the scene
// draws its editor outline (a caller that draws the scene for a picture
// of its own sets it around the draw). Read by the drawing thread.
uint32_t CSceneGraph::GetOutlineSuppress() const { return d->m_outlineSuppress.load(std::memory_order_acquire); }
void CSceneGraph::SetOutlineSuppress(uint32_t word) { d->m_outlineSuppress.store(word, std::memory_order_release); }
void CSceneGraph::SetRenderOptions(uint32_t options) { d->m_renderOptions = options; }
// Primitives drawn, and entered but not drawn, since the last reset.
int32_t CSceneGraph::GetDrawnCount() const { return d->m_drawnCount.load(); }
int32_t CSceneGraph::GetNotDrawnCount() const { return d->m_notDrawnCount.load(); }
void CSceneGraph::AddDrawnCount(int32_t delta) { d->m_drawnCount.fetch_add(delta); }
void CSceneGraph::AddNotDrawnCount(int32_t delta) { d->m_notDrawnCount.fetch_add(delta); }
void CSceneGraph::ResetDrawCounters()
{
    d->m_drawnCount.store(0);
    d->m_notDrawnCount.store(0);
}
int32_t CSceneGraph::GetLightCount() const { return d->m_lightCount.load(); }
bool CSceneGraph::GetEnableMaskState() const { return d->m_enableMaskState.load(); }
// The program runs for an editing system ("-VARORIZIR").
void CSceneGraph::SetEditingSystemMode(bool on) { Data::s_editingSystemMode.store(on); }
bool CSceneGraph::IsEditingSystemMode() { return Data::s_editingSystemMode.load(); }
bool CSceneGraph::Data::IsManagerUpdating() const { return m_managerUpdate.load(); }
// Takes the name out of the queue (an element whose value now comes
// from its image's metadata).
void CSceneGraph::RemoveQueuedName(const QString& name)
{
    d->m_queuedNames.With([&name](QStringList& names) { names.removeAll(name); });
}
bool CSceneGraph::IsXMPRuleDeferral() const { return d->m_xmpRules.IsDeferred(); }
QStringList CSceneGraph::GetDeferredXMPRules() const { return d->m_xmpRules.GetDeferred(); }
// The scene's number with the metadata library (negative when missing).
int32_t CSceneGraph::GetMetadataSceneNumber() const { return d->m_xmpRules.GetSceneNumber(); }
void CSceneGraph::RemoveFromLabelMap(const CNode* node) { d->m_labels.RemoveNode(node); }
void CSceneGraph::Data::ClearLabelMap() { m_labels.Clear(); }
CNode* CSceneGraph::LookupLabel(const std::string& label) const { return d->m_labels.Find(label); }
CTriggerMap& CSceneGraph::GetStartTriggers() { return d->m_startTriggers; }
CTriggerMap& CSceneGraph::GetUpdateTriggers() { return d->m_updateTriggers; }
CTriggerMap& CSceneGraph::GetEndTriggers() { return d->m_endTriggers; }
orvia::ITransformEvents& CSceneGraph::GetTransformEvents() { return *d->m_transformEvents; }
orvia::ITransitionRules& CSceneGraph::GetTransitionRules() { return *d->m_transitionRules; }
orvia::ISceneOutput* CSceneGraph::GetDefaultFrameBuffer() const { return d->m_defaultOutput.load(); }
void CSceneGraph::SetDefaultFrameBuffer(orvia::ISceneOutput* output) { d->m_defaultOutput.store(output); }
// The play item's current play-state word (0 without a play item).
uint32_t CSceneGraph::GetPlayStateWord() const { return d->m_playState.load(std::memory_order_acquire); }
void CSceneGraph::SetPlayStateWord(uint32_t word) { d->m_playState.store(word, std::memory_order_release); }
orvia::SceneLock& CSceneGraph::GetSceneLock() { return d->m_sceneLock; }
orvia::ISceneDocument* CSceneGraph::GetDocument() const { return d->m_document; }
orvia::IPropertyManager* CSceneGraph::GetPropertyManager() const { return d->m_propertyManager.load(); }
void CSceneGraph::SetPropertyManager(orvia::IPropertyManager* manager) { d->m_propertyManager.store(manager); }
CPrimitive* CSceneGraph::GetCamera() const { return d->m_camera.load(); }
CPrimitive* CSceneGraph::GetGlobalLight() const { return d->m_globalLight.load(); }
CNode* CSceneGraph::GetLoopNode() const { return d->m_loopNode.load(); }
CNode* CSceneGraph::GetPauseNode() const { return d->m_pauseNode.load(); }
// The node whose crawl, roll or type-on holds the scene in a pause (not owned; null: none).
void CSceneGraph::SetPausedNode(CNode* node) { d->m_pausedNode.store(node); }
CNode* CSceneGraph::GetPausedNode() const { return d->m_pausedNode.load(); }
CNode* CSceneGraph::GetEventsNode() const { return d->m_eventsNode.load(); }
CNode* CSceneGraph::Data::GetEventAnnouncementNode() const { return m_eventAnnouncementNode.load(); }
void CSceneGraph::SetEventAnnouncementNode(CNode* node) { d->m_eventAnnouncementNode.store(node); }
int32_t CSceneGraph::GetMeshCount() const { return d->m_meshCount.load(); }
int32_t CSceneGraph::GetCachedClockCount() const { return d->m_cachedClockCount.load(); }
bool CSceneGraph::GetStaticFlag() const { return d->m_staticFlag.load(); }
bool CSceneGraph::IsPristine() const { return d->m_pristine.load(); }
// While set, primitives keep the updates handed to them (DeferUpdate) and
// apply them later.
bool CSceneGraph::IsHoldingUpdates() const { return d->m_holdUpdates.load(std::memory_order_acquire); }
void CSceneGraph::SetHoldingUpdates(bool hold) { d->m_holdUpdates.store(hold, std::memory_order_release); }
bool CSceneGraph::IsLoading() const { return d->m_loading.load(std::memory_order_acquire); }
void CSceneGraph::Data::SetLoading(bool loading) { m_loading.store(loading, std::memory_order_release); }
bool CSceneGraph::UsesQuaternions() const { return d->m_useQuaternions.load(); }
// The flag as a loaded message states it (no keys are converted).
void CSceneGraph::LoadUseQuaternions(bool use) { d->m_useQuaternions.store(use); }
int32_t CSceneGraph::GetFormatVersion() const { return d->m_formatVersion; }
int32_t CSceneGraph::GetMaskingMode() const { return d->m_maskingMode.load(); }
void CSceneGraph::SetMaskingMode(int32_t mode) { d->m_maskingMode.store(mode); }
// Flat text windows are drawn 1.2 units in front of the scene (the
// setting "_Flat Depth"; on unless a message turns it off).
bool CSceneGraph::UsesFlatDepth() const { return d->m_flatDepth.load(); }
void CSceneGraph::SetFlatDepth(bool on) { d->m_flatDepth.store(on); }
int32_t CSceneGraph::GetTwoPassBlendMode() const { return d->m_twoPassBlendMode; }
int32_t CSceneGraph::GetRenderingMode() const { return d->m_renderingMode; }
int32_t CSceneGraph::GetRenderVersion() const { return d->m_renderVersion; }
int32_t CSceneGraph::GetScenePriority() const { return d->m_scenePriority; }
// "_OSG Scene Priority": the key of the scene in a scene manager's play map.
void CSceneGraph::SetScenePriority(int32_t priority) { d->m_scenePriority = priority; }
uint8_t CSceneGraph::GetDrawOrderByte() const { return d->m_drawOrderByte; }
int32_t CSceneGraph::GetBuildCode() const { return d->m_buildCode; }
const QString& CSceneGraph::GetMessageName() const { return d->m_messageName; }
void CSceneGraph::SetMessageName(const QString& name) { d->m_messageName = name; }
void CSceneGraph::SetMessageDescription(const QString& description) { d->m_messageDescription = description; }
const QString& CSceneGraph::GetMessageDescription() const { return d->m_messageDescription; }
const QString& CSceneGraph::GetStoredTransformName() const { return d->m_storedTransformName; }
const QString& CSceneGraph::GetVersionAndBuild() const { return d->m_versionAndBuild; }
// The writer version text of a loaded message ("<product> <version> (<kind>
// <build>)" or "... (<kind> <major>.<minor>.<patch>)").
void CSceneGraph::SetVersionAndBuild(const QString& text) { d->m_versionAndBuild = text; }
const std::shared_ptr<orvia::LivenessToken>& CSceneGraph::GetLivenessToken() const { return d->m_liveness; }
// The proxy kept in the slot (null: none); the scene keeps its reference.
orvia::IAutomationProxy* CSceneGraph::GetKeptProxy() const { return d->m_proxy; }
// The next GetCachedAnimationLength measures again.
void CSceneGraph::InvalidateCachedAnimationLength() { d->m_cachedAnimationLength.store(-1); }
// An editing system plays the scene as a clip: the capture converter
// (CDelayCalc) lays the scene's timing out as output frames.
// The editing-system plug-in mode: the editing-system mode with an
// automation client attached (the client's going away clears it).
void CSceneGraph::SetPluginClientAttached(bool attached) { Data::s_pluginClientAttached.store(attached); }
bool CSceneGraph::IsPluginWorkflowActive() { return IsEditingSystemMode() && Data::s_pluginClientAttached.load(); }
int32_t CSceneGraph::GetCapturePosition() const { return d->m_capturePosition.load(); }
// The frame a play of the canvas message starts at, process-wide: the
// playing thread sets it at the start of a play and puts it back to 0 at
// the end; the scene's clips are cued for it.
void CSceneGraph::SetGlobalCurrentFrame(int32_t frame) { Data::s_globalCurrentFrame.store(frame); }
int32_t CSceneGraph::GetGlobalCurrentFrame() { return Data::s_globalCurrentFrame.load(); }
// A clip that starts playing by itself becomes the scene's first clip.
void CSceneGraph::SetFirstClip(CPrimitive* clip) { d->m_firstClip.store(clip); }
