// CPrimitive: the plain getters and setters and the base's one-line
// hooks; each contract stands above its definition.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

// Whether Copy and Cut may take the primitive (their menu items are
// enabled by it): on for the kinds made by the operator; cameras, lights
// and the camera target turn it off when they are built.
bool CPrimitive::IsCopyable() const
{
    return d->m_copyable;
}

void CPrimitive::SetCopyable(bool on)
{
    d->m_copyable = on;
}

// ---- attributes and classification ----

bool CPrimitive::IsEventPrimitive() const
{
    return false;
}

// ---- drawing, transform and lifecycle ----

// Slot 14 as the auto-follow measurement calls it: enables the primitive
// for an evaluated state so that its bounds are current. The base passes
// on to Enable(1), as the enable pass does; a primitive whose enable
// needs the state overrides this.
void CPrimitive::EnableWithState(CAnimationState* state)
{
    (void)state;
    Enable(1);
}

bool CPrimitive::GetStoreMatrix() const
{
    return d->m_storeMatrix;
}

// The primitive's depth offset for the render order.
double CPrimitive::GetDepthOffset()
{
    return 0.0;
}

bool CPrimitive::Arm(int32_t frame)
{
    return true;
}

bool CPrimitive::Activate(int32_t frame)
{
    return true;
}

bool CPrimitive::HandleUpdateEvent(int32_t event)
{
    return true;
}

// End-of-activation hook (a clip hands over to the next clip here).
bool CPrimitive::OnActivationEnd(int32_t argument)
{
    return true;
}

bool CPrimitive::Select()
{
    return true;
}

bool CPrimitive::Reserved27()
{
    return true;
}

void CPrimitive::Reserved31()
{
}

// ---- content and file names ----

// The node was made an orphan of its scene (animated elements).
void CPrimitive::OnMadeOrphan()
{
}

// The node leaves its scene.
void CPrimitive::OnLeavingScene(bool releaseMedia, bool leaving)
{
}

// Whether the primitive holds an image (pictures, flipbooks).
bool CPrimitive::HasImage()
{
    return false;
}

// Run when the node leaves the scene and on every primitive by a full clear.
void CPrimitive::OnLeftScene()
{
}

// Readiness test of pictures for the node's draw check.
bool CPrimitive::IsReadyToDraw(int32_t argument)
{
    return true;
}

int32_t CPrimitive::Reserved44(int32_t first, int32_t second)
{
    return 0;
}

// ---- subclass hooks with trivial defaults ----

// Load (true) or release (false) the primitive's resources.
void CPrimitive::LoadResources(bool load)
{
}

// Whether the resources are ready within the time-out.
bool CPrimitive::AreResourcesReady(uint32_t timeoutMs)
{
    return false;
}

void CPrimitive::Reserved80()
{
}

// Receives the node's render flag.
bool CPrimitive::TakeNodeRenderFlag(bool renderFlag)
{
    return false;
}

// A plain flag that only subclasses read.
void CPrimitive::SetReservedFlag82(bool value)
{
    d->m_reservedFlag82 = value;
}

bool CPrimitive::GetReservedFlag82() const
{
    return d->m_reservedFlag82;
}

// Reloads the primitive's pictures from their files; asked when the
// scene refreshes its textures. False when nothing was reloaded.
bool CPrimitive::ReloadFromDisk()
{
    return false;
}

// Asked of every visible primitive by the scene's enable check.
bool CPrimitive::IsPausable(int32_t argument)
{
    return false;
}

bool CPrimitive::Reserved86(int32_t first, int32_t second, int32_t third)
{
    return false;
}

bool CPrimitive::StopsVisibilityPropagation() const
{
    return true;
}

// A child node goes (88) or was added (89).
void CPrimitive::OnChildNodeRemoved(CNode* child)
{
}

void CPrimitive::OnChildNodeAdded(CNode* child)
{
}

// True makes the node report a linked audio identifier.
bool CPrimitive::HasLinkedAudio()
{
    return false;
}

// Whether the primitive takes over another node's animation.
bool CPrimitive::CanTakeAnimationFrom(CNode* source)
{
    return true;
}

uint32_t CPrimitive::GetFlags() const
{
    return d->m_flags;
}

// Whether an update is pending.
bool CPrimitive::HasPendingUpdate()
{
    return false;
}

// ---- texture filter and state ----

void CPrimitive::SetGLRenderState(int32_t stateNumber, CAnimationState* state)
{
}

bool CPrimitive::SetupTextureState(bool enable)
{
    return false;
}

// ---- visibility and plain flags ----

// The primitive holds its frames: drawn outside its node's range it
// shows the first or last frame, and a plain clear of the scene keeps it
// (clocks and timers that run across messages).
bool CPrimitive::HoldsFrames() const
{
    return d->m_holdsFrames;
}

void CPrimitive::SetHoldsFrames(bool value)
{
    d->m_holdsFrames = value;
}

bool CPrimitive::Reserved118()
{
    return false;
}

bool CPrimitive::IsMaskObject() const
{
    return d->m_maskObject;
}

// The object menu's alpha-trim switch.
void CPrimitive::SetAlphaTrimOn(bool value)
{
    d->m_alphaTrim = value;
}

bool CPrimitive::IsAlphaTrimOn() const
{
    return d->m_alphaTrim;
}

void CPrimitive::SetSecondMask(bool value)
{
    d->m_secondMask = value;
}

bool CPrimitive::IsSecondMask() const
{
    return d->m_secondMask;
}

bool CPrimitive::IsClip() const
{
    return false;
}

bool CPrimitive::GetClipData(void* record)
{
    return false;
}

bool CPrimitive::SetClipData(const void* record)
{
    return false;
}

int32_t CPrimitive::GetRenderPassMask() const
{
    return d->m_renderPassMask;
}

int32_t CPrimitive::Reserved132()
{
    return 0;
}

int32_t CPrimitive::Reserved133()
{
    return 0;
}

QString CPrimitive::GetOwnerDescription() const
{
    return QString();
}

// Locked against position, scale, rotation and centre edits (the
// editor refuses drags of a locked primitive).
bool CPrimitive::IsPositionLocked() const
{
    return d->m_positionLocked;
}

void CPrimitive::SetPositionLocked(bool value)
{
    d->m_positionLocked = value;
}

// The editor draws the bounding box.
bool CPrimitive::GetShowBoundingBox() const
{
    return d->m_showBoundingBox;
}

void CPrimitive::SetShowBoundingBox(bool value)
{
    d->m_showBoundingBox = value;
}

// Selected in the editor.
void CPrimitive::SetSelected(bool value)
{
    d->m_selected = value;
}

// The editor shows the centre of rotation.
void CPrimitive::SetShowRotationCentre(bool value)
{
    d->m_showRotationCentre = value;
}

// ---- editor drawing and effects ----

// The 3D template's begin (false) and end (true) around filtered drawing.
void CPrimitive::OnFilteredDraw(bool end, int32_t argument)
{
}

// Per-frame node pass of the scene.
void CPrimitive::OnFramePass(CNode* owner, int32_t frame, bool bookkeeping)
{
}

// Run after an initial state was written as keys of a new transformation.
bool CPrimitive::OnInitialKeysWritten()
{
    return false;
}

bool CPrimitive::OnEffectAdded(orvia::IObjectEffect* effect)
{
    return false;
}

bool CPrimitive::OnEffectRemoved(orvia::IObjectEffect* effect)
{
    return false;
}

// A plain word that only subclasses read.
void CPrimitive::SetReservedWord156(int32_t value)
{
    d->m_reservedWord156 = value;
}

int32_t CPrimitive::GetFixedFrontFace() const
{
    return d->m_fixedFrontFace;
}

void CPrimitive::SetFixedFrontFace(int32_t value)
{
    d->m_fixedFrontFace = value;
}

void CPrimitive::SetShowMotionPath(bool show)
{
    d->m_showMotionPath = show;
}

// What the editor's last pick hit of the object: a sub-element (an
// index, -1 none) and whether one of its node's sub-objects is selected.
int32_t CPrimitive::GetSubElementIndex() const
{
    return d->m_subElementIndex;
}

void CPrimitive::SetSubElementIndex(int32_t index)
{
    d->m_subElementIndex = index;
}

bool CPrimitive::IsSubObjectSelected() const
{
    return d->m_subObjectSelected;
}

void CPrimitive::SetSubObjectSelected(bool selected)
{
    d->m_subObjectSelected = selected;
}

// The motion path is being edited (its handles are shown).
void CPrimitive::SetMotionPathEditing(bool value)
{
    d->m_motionPathEditing = value;
}

bool CPrimitive::GetMotionPathEditing() const
{
    return d->m_motionPathEditing;
}

// The model-view matrix Transform stored (16 floats, column-major).
const float* CPrimitive::GetStoredMatrix() const
{
    return d->m_storedMatrix.data();
}

void* CPrimitive::GetExternalDispatch()
{
    return nullptr;
}

// ---- named properties and updates ----

int32_t CPrimitive::GetTypeId() const
{
    return d->m_typeId;
}

void CPrimitive::SetRenderLayerBits(uint8_t bits)
{
    d->m_renderLayerBits = bits;
}

uint8_t CPrimitive::GetRenderLayerBits() const
{
    return d->m_renderLayerBits;
}

// ---- masks and layers ----

void CPrimitive::SetMaskInverted(bool inverted)
{
    d->m_maskInverted = inverted;
}

bool CPrimitive::IsMaskInverted() const
{
    return d->m_maskInverted;
}

void CPrimitive::SetMaskInvertedFor(int32_t ignored, bool inverted)
{
    d->m_maskInverted = inverted;
}

bool CPrimitive::IsMaskInvertedFor(int32_t ignored) const
{
    return d->m_maskInverted;
}

bool CPrimitive::TakesPartInMasking() const
{
    return GetFlags() != 0;
}

bool CPrimitive::AllowsMaskSource() const
{
    return (GetFlags() & kMaskWordSourceAllowed) != 0;
}

bool CPrimitive::IsLumaSource() const
{
    return (GetFlags() & kMaskWordLuma) != 0;
}

bool CPrimitive::GetShowSourceGhost() const
{
    return (GetFlags() & kMaskWordGhost) != 0;
}

// The layer byte becomes 0: active at no mask layer.
void CPrimitive::ClearMaskLayers()
{
    d->m_renderLayerBits = 0;
}

// Bit 0x100 of the stored flag word: the primitive changes from frame to
// frame and needs an update (NeedsUpdate, the scene's animation test).
void CPrimitive::SetUpdateFlag(bool value)
{
    d->m_updateFlag = value;
}

bool CPrimitive::GetUpdateFlag() const
{
    return d->m_updateFlag;
}

bool CPrimitive::NeedsUpdate() const
{
    return GetUpdateFlag();
}

// Asked by the node's field-mode check when the scene renders fields.
bool CPrimitive::RendersFields() const
{
    return false;
}

// ---- counters, rebuild and attachments ----

int32_t CPrimitive::GetMaskPass() const
{
    return d->m_maskPass;
}

void CPrimitive::ResetMaskPass()
{
    d->m_maskPass = 0;
}

void CPrimitive::NextMaskPass()
{
    ++d->m_maskPass;
}

void CPrimitive::SetGenZarnDL(bool value)
{
    d->m_genZarnDL = value;
}

bool CPrimitive::GetGenZarnDL() const
{
    return d->m_genZarnDL;
}

bool CPrimitive::GetGenWinDL() const
{
    return d->m_genWinDL;
}

CPrimitive* CPrimitive::GetTextureOwner()
{
    return this;
}

bool CPrimitive::GetTextureId(uint32_t* texture)
{
    return false;
}

bool CPrimitive::Reserved209(int32_t* first, int32_t* second)
{
    return false;
}

bool CPrimitive::Reserved210(int32_t* first, int32_t* second)
{
    return false;
}

bool CPrimitive::PushTextureMatrix(bool enable)
{
    return false;
}

bool CPrimitive::BindTexture()
{
    return false;
}

bool CPrimitive::SetupTexture(int32_t first, int32_t second, int32_t third)
{
    return false;
}

// ---- frame, geometry and effects list ----

int32_t CPrimitive::GetReservedWord218() const
{
    return d->m_reservedWord218;
}

bool CPrimitive::HasEffects() const
{
    return !d->m_effects.empty();
}

// ---- data links, further hooks and element names ----

// Pre-set (226) and post-set (227) hooks of a node's attribute change.
bool CPrimitive::OnSetAttribute(int32_t attribute, double* value, CAnimationState* state)
{
    return false;
}

bool CPrimitive::OnAttributeSet()
{
    return false;
}

void CPrimitive::SetShowInAltT(bool value)
{
    d->m_showInAltT = value;
}

bool CPrimitive::GetShowInAltT() const
{
    return d->m_showInAltT;
}

// The object menu's "Continuous Update" switch, stored as given.
bool CPrimitive::GetContinuous() const
{
    return d->m_continuous;
}

void CPrimitive::SetContinuous(bool on)
{
    d->m_continuous = on;
}

// Whether the object updates by itself when the switch is on (the
// message page offers "Continuous Update" only then).
bool CPrimitive::SupportsContinuous() const
{
    return false;
}

int32_t CPrimitive::GetAntiAliasMode() const
{
    return d->m_antiAliasMode;
}

void CPrimitive::SetAntiAliasMode(int32_t mode)
{
    d->m_antiAliasMode = mode;
}

// Copies from the source's primitive when a node takes over another's animation.
bool CPrimitive::TakeOverFrom(CPrimitive* source)
{
    return false;
}

bool CPrimitive::GetDataLink(void* record)
{
    return false;
}

bool CPrimitive::SetDataLink(int32_t index, const void* record)
{
    return false;
}

bool CPrimitive::Reserved234(int32_t first, int32_t second)
{
    return false;
}

bool CPrimitive::Reserved235(int32_t argument)
{
    return false;
}

bool CPrimitive::SetDataLinkName(const std::string& name)
{
    return false;
}

QString CPrimitive::Reserved238()
{
    return QString();
}

int32_t CPrimitive::GetNextDataLink(int32_t position, void* record, uint32_t flags)
{
    return 0;
}

// ---- surfaces and elements ----

int32_t CPrimitive::Reserved258(int32_t argument)
{
    return 0;
}

void* CPrimitive::GetSurfaceTextureRecord(int32_t surfaceIndex, int32_t channel)
{
    return nullptr;
}

int32_t CPrimitive::Reserved260(int32_t argument)
{
    return 0;
}

int32_t CPrimitive::Reserved261(int32_t first, int32_t second)
{
    return 0;
}

int32_t CPrimitive::Reserved262(int32_t first, int32_t second)
{
    return 0;
}

QString CPrimitive::GetXmpRule()
{
    return QString();
}

void CPrimitive::SetXmpRule(const QString& rule)
{
}

// Told when the node's active transformation changes.
void CPrimitive::OnActiveTransformChanged()
{
}

// ---- placement (not a slot of the stored interface) ----

// Readies a primitive that code has just placed in a scene (an element's
// node, an entry of a group) for its first draw; false when it cannot be
// placed yet. The base has nothing to place and answers true.
bool CPrimitive::Prepare()
{
    return true;
}

// The scaling mode word (stored); mode 1 keeps the node's scale out of a
// text window's layout.
void CPrimitive::SetScalingMode(int32_t mode)
{
    d->m_scalingMode = mode;
}

int32_t CPrimitive::GetScalingMode() const
{
    return d->m_scalingMode;
}

// The primitive's extents for a caller that places it: six floats (x from,
// x to, y from or bottom, y to or top, two depths). A positive answer gives
// them in the primitive's own units, a negative one in window pixels that
// the caller unprojects; 0: none (the base).
int32_t CPrimitive::GetProjectedExtents(float extents[6])
{
    (void)extents;
    return 0;
}

// ---- texture iteration (not a slot of the stored interface) ----

// The object's next texture after `after` (null: the first) for a kind
// (0: every texture; 4: those the template update shows), with its
// surface (numbered from 1, as the texture properties count them) and its
// name; null at the end. A handle is the object's own record of the
// texture (for a 3D model, the layer's orvia::MaterialLayerTexture) and
// stays the same while the object keeps the texture. The base has none.
void* CPrimitive::GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name)
{
    return nullptr;
}

// Gives one texture of the iteration (its handle, on `surface`) the
// image file `file`; false when the object does not take it (the base
// lists no textures).
bool CPrimitive::SetTextureImage(void* texture, int32_t surface, const QString& file)
{
    (void)texture;
    (void)surface;
    (void)file;
    return false;
}

// ---- timeline (not a slot of the stored interface) ----

// Whether the node's children show in the timeline (a 3D template may
// keep its characters out of it). A node put back under a parent that
// answers false is not announced to the views.
bool CPrimitive::ShowsChildrenInTimeline() const
{
    return true;
}

// ---- owner, scene and output (non-virtual) ----

CNode* CPrimitive::GetOwnerNode() const
{
    return d->m_ownerNode;
}

// Set by the node that takes the primitive.
void CPrimitive::SetOwnerNode(CNode* node)
{
    d->m_ownerNode = node;
}

CPrimitive* CPrimitive::GetParentPrimitive() const
{
    return d->m_parentPrimitive;
}

void CPrimitive::SetParentPrimitive(CPrimitive* parent)
{
    d->m_parentPrimitive = parent;
}

// The primitive's lock (recursive). Two arguments that older callers
// pass are accepted and ignored.
void CPrimitive::Lock(int32_t, int32_t)
{
    d->m_lock.lock();
}

void CPrimitive::Unlock(int32_t, int32_t)
{
    d->m_lock.unlock();
}

// ---- object effects ----

int32_t CPrimitive::GetEffectCount() const
{
    return static_cast<int32_t>(d->m_effects.size());
}

// The program a shader effect draws the object with (not owned): set by
// the effect when it initialises, cleared when it goes.
void CPrimitive::SetShaderProgram(CGLSLProgram* program)
{
    d->m_shaderProgram = program;
}

// ---- object textures (mask bit 1: the first pair of stamps, bit 2: the second) ----

int32_t CPrimitive::GetObjectTextureCount() const
{
    return d->m_dynamicObjectTextures;
}

// ---- surface texture sources ----

// The texture trace switch ("Gen'ing GradTex" lines on "Textures").
void CPrimitive::SetTextureTrace(bool on)
{
    Data::s_textureTrace.store(on);
}

void CPrimitive::SetObjectTextureCount(int32_t count)
{
    d->m_dynamicObjectTextures = count;
}

// ---- plain state ----

// The object's own name (a text window's title, a model's name): name
// searches match it after the node's name.
const QString& CPrimitive::GetObjectName() const
{
    return d->m_objectName;
}

void CPrimitive::SetObjectName(const QString& name)
{
    d->m_objectName = name;
}

// The object's number among the message's template fields (-1: none),
// and the mark a template field collection sets on what it took.
int32_t CPrimitive::GetTemplateNumber() const
{
    return d->m_templateNumber;
}

void CPrimitive::SetTemplateNumber(int32_t number)
{
    d->m_templateNumber = number;
}

bool CPrimitive::IsTemplateCollected() const
{
    return d->m_templateCollected;
}

void CPrimitive::SetTemplateCollected(bool collected)
{
    d->m_templateCollected = collected;
}

const QString& CPrimitive::GetPropertyKey() const
{
    return d->m_propertyKey;
}

void CPrimitive::SetPropertyKey(const QString& key)
{
    d->m_propertyKey = key;
}

bool CPrimitive::IsRemovable() const
{
    return d->m_removable;
}

void CPrimitive::SetRemovable(bool removable)
{
    d->m_removable = removable;
}

uint32_t CPrimitive::GetWinDL() const
{
    return d->m_winDL;
}

void CPrimitive::SetWinDL(uint32_t list)
{
    d->m_winDL = list;
}

uint32_t CPrimitive::GetZarnDL() const
{
    return d->m_zarnDL;
}

void CPrimitive::SetZarnDL(uint32_t list)
{
    d->m_zarnDL = list;
}

int32_t CPrimitive::GetCullingState() const
{
    return d->m_cullingState;
}

void CPrimitive::SetCullingState(int32_t state)
{
    d->m_cullingState = state;
}

const std::array<float, 6>& CPrimitive::GetExtents() const
{
    return d->m_extents;
}

// ---- axis-handle helpers ----

const std::array<float, 9>& CPrimitive::GetAxisDirections() const
{
    return d->m_axisDirections;
}

int32_t CPrimitive::GetHighlightedAxes() const
{
    return d->m_highlightedAxes;
}

void CPrimitive::SetHighlightedAxes(int32_t axes)
{
    d->m_highlightedAxes = axes;
}

int32_t CPrimitive::GetBlendMode() const
{
    return d->m_blendMode;
}

float CPrimitive::GetPushBack() const
{
    return d->m_pushBack;
}

void CPrimitive::SetPushBack(float pushBack)
{
    d->m_pushBack = pushBack;
}

bool CPrimitive::GetPolygonOffset() const
{
    return d->m_polygonOffset;
}

void CPrimitive::SetPolygonOffset(bool on)
{
    d->m_polygonOffset = on;
}

// Bool properties 30, 31 (centre relative to the position) and 24.
bool CPrimitive::GetBoolProperty30() const
{
    return d->m_boolProperty30;
}

bool CPrimitive::GetCentreRelative() const
{
    return d->m_boolProperty31;
}

void CPrimitive::SetCentreRelative(bool relative)
{
    d->m_boolProperty31 = relative;
}

bool CPrimitive::GetBoolProperty24() const
{
    return d->m_boolProperty24;
}

bool CPrimitive::GetTranslationEnabled() const
{
    return d->m_translationEnabled;
}

bool CPrimitive::GetScaleEnabled() const
{
    return d->m_scaleEnabled;
}

bool CPrimitive::GetRotationEnabled() const
{
    return d->m_rotationEnabled;
}

bool CPrimitive::GetInheritParentEnabled() const
{
    return d->m_inheritParentEnabled;
}

// The manipulator axis mask while one of its handles is grabbed: 1 X,
// 2 Y, 4 Z, 3, 5 and 6 the plane handles; -1 none.
int32_t CPrimitive::GetHandleMode() const
{
    return d->m_handleMode;
}

void CPrimitive::SetHandleMode(int32_t mode)
{
    d->m_handleMode = mode;
}

// Replaces the stored model-view matrix (subclasses with their own transform).
void CPrimitive::SetStoredMatrix(const float* matrix)
{
    std::copy(matrix, matrix + 16, d->m_storedMatrix.begin());
}

// When false, the parent's transform applies with all three parts.
void CPrimitive::SetParentParts(bool parentParts)
{
    d->m_parentParts = parentParts;
}

bool CPrimitive::GetParentParts() const
{
    return d->m_parentParts;
}

bool CPrimitive::GetOpacityFromTransparency() const
{
    return d->m_opacityFromTransparency;
}

void CPrimitive::SetOpacityFromTransparency(bool value)
{
    d->m_opacityFromTransparency = value;
}

void CPrimitive::SetInheritedWord(int32_t word)
{
    d->m_inheritedWord = word;
}

orvia::ITransitionCondition* CPrimitive::GetContentCondition() const
{
    return d->m_contentCondition.get();
}

C2DObjectEffect* CPrimitive::GetAttachedImageEffect() const
{
    return d->m_attachedImageEffect;
}

// ---- record ----

// The version of the record this primitive was last loaded from.
int32_t CPrimitive::GetLoadedRecordVersion() const
{
    return d->m_recordVersion;
}

int32_t CPrimitive::GetDesignWidth() const
{
    return d->m_designWidth;
}

int32_t CPrimitive::GetDesignHeight() const
{
    return d->m_designHeight;
}

// First triple, second triple, third (scale) triple.
const std::array<float, 9>& CPrimitive::GetTransformGroup() const
{
    return d->m_transformGroup;
}

void CPrimitive::SetTransformGroup(const std::array<float, 9>& group)
{
    d->m_transformGroup = group;
}

uint32_t CPrimitive::GetPolygonMode() const
{
    return d->m_polygonMode;
}

uint32_t CPrimitive::GetCullMode() const
{
    return d->m_cullMode;
}

int32_t CPrimitive::GetMultisampleMode() const
{
    return d->m_multisampleMode;
}

bool CPrimitive::GetLighting() const
{
    return d->m_lighting;
}

bool CPrimitive::GetDepthTest() const
{
    return d->m_depthTest;
}

bool CPrimitive::GetDepthWrite() const
{
    return d->m_depthWrite;
}

bool CPrimitive::GetSeparateSpecular() const
{
    return d->m_separateSpecular;
}

void CPrimitive::SetLighting(bool on)
{
    d->m_lighting = on;
}

void CPrimitive::SetDepthTest(bool on)
{
    d->m_depthTest = on;
}

void CPrimitive::SetDepthWrite(bool on)
{
    d->m_depthWrite = on;
}

uint32_t CPrimitive::GetFrontFace() const
{
    return d->m_frontFace;
}

void CPrimitive::SetBlendMode(int32_t mode)
{
    d->m_blendMode = mode;
}

uint32_t CPrimitive::GetTextureWrap() const
{
    return d->m_textureWrap;
}

uint32_t CPrimitive::GetTexGenMode() const
{
    return d->m_texGenMode;
}

void CPrimitive::SetTexGenMode(uint32_t mode)
{
    d->m_texGenMode = mode;
}

bool CPrimitive::GetReflectionMapFlag() const
{
    return d->m_reflectionMap;
}

bool CPrimitive::GetEyeLinearFlag() const
{
    return d->m_eyeLinear;
}

int32_t CPrimitive::GetObsoleteWord() const
{
    return d->m_obsoleteWord;
}

void CPrimitive::SetObsoleteWord(int32_t word)
{
    d->m_obsoleteWord = word;
}

int32_t CPrimitive::GetRemoteUpdate() const
{
    return d->m_remoteUpdate;
}

int32_t CPrimitive::GetExternalUpdate() const
{
    return d->m_externalUpdate;
}

int32_t CPrimitive::GetWordAfterUpdateFlags() const
{
    return d->m_wordAfterUpdateFlags;
}

bool CPrimitive::GetVisibleFlag() const
{
    return d->m_visible;
}

void CPrimitive::SetVisibleFlag(bool visible)
{
    d->m_visible = visible;
}

bool CPrimitive::GetCompositeTransform() const
{
    return d->m_compositeTransform;
}

void CPrimitive::SetCompositeTransform(bool on)
{
    d->m_compositeTransform = on;
}

int32_t CPrimitive::GetOptionWord() const
{
    return d->m_optionWord;
}

bool CPrimitive::GetByteOption() const
{
    return d->m_byteOption;
}

void CPrimitive::SetByteOption(bool on)
{
    d->m_byteOption = on;
}

void CPrimitive::SetFlagsWord(uint32_t flags)
{
    d->m_flags = flags;
}

// Dynamic text: drawn through vertex buffers while playing (flag 0x100).
bool CPrimitive::IsDynamic() const
{
    return (d->m_flags & 0x100u) != 0;
}

void CPrimitive::SetDynamic(bool on)
{
    d->m_flags = on ? (d->m_flags | 0x100u) : (d->m_flags & ~0x100u);
}

// The textured flag (record bit 0x400): the primitive has texture names
// to report, and a primitive with embedded images stores their pixels.
bool CPrimitive::IsTextured() const
{
    return d->m_textureNameCollection != 0;
}

void CPrimitive::SetTextured(bool on)
{
    d->m_textureNameCollection = on ? 1 : 0;
}

bool CPrimitive::GetPerSurfaceTextureAttributes() const
{
    return d->m_perSurfaceTextureAttributes;
}

void CPrimitive::SetPerSurfaceTextureAttributes(bool on)
{
    d->m_perSurfaceTextureAttributes = on;
}

// ---- drawing ----

// Pass-suppression bits: 0x1 cancels all suppression; 0x2 the
// pre-effect step, 0x4 the drawing, 0x8 the post-effect step.
void CPrimitive::SetPassSuppression(uint32_t word)
{
    d->m_passSuppression = word;
}

uint32_t CPrimitive::GetPassSuppression() const
{
    return d->m_passSuppression;
}

void CPrimitive::SetSuppressionOverride(bool on)
{
    d->m_suppressionOverride = on;
}

void CPrimitive::SetStrict(bool strict)
{
    d->m_strict = strict;
}

bool CPrimitive::IsStrict() const
{
    return d->m_strict;
}

void CPrimitive::SetDrawObjectDefault(bool draw)
{
    d->m_drawObjectDefault = draw;
}

// Effects and the mask set-up clear it during one draw.
void CPrimitive::SetDrawObject(bool draw)
{
    d->m_drawObject = draw;
}

bool CPrimitive::GetDrawObject() const
{
    return d->m_drawObject;
}

// The primitive draws its textures; an effect that draws it through its
// own program (refraction) clears it while it is attached.
void CPrimitive::SetTexturing(bool on)
{
    d->m_texturing = on;
}

bool CPrimitive::IsTexturing() const
{
    return d->m_texturing;
}

void CPrimitive::SetCullMode(uint32_t mode)
{
    d->m_cullMode = mode;
}

void CPrimitive::SetPolygonMode(uint32_t mode)
{
    d->m_polygonMode = mode;
}

void CPrimitive::SetMultisampleMode(int32_t mode)
{
    d->m_multisampleMode = mode;
}

void CPrimitive::SetSeparateSpecular(bool on)
{
    d->m_separateSpecular = on;
}

void CPrimitive::SetFrontFace(uint32_t face)
{
    d->m_frontFace = face;
}

// ---- for subclasses ----

// Subclass constructors set their type id and render-pass mask.
void CPrimitive::SetTypeId(int32_t typeId)
{
    d->m_typeId = typeId;
}

void CPrimitive::SetRenderPassMask(int32_t mask)
{
    d->m_renderPassMask = mask;
}
