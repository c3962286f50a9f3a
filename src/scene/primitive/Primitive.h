#pragma once

// CPrimitive: the base of every graphic or control object a scene holds
// (text windows, 3D text, images, movies, models, cameras, lights, loops,
// pauses, clips, events, plug-in objects). A primitive is owned by one scene
// node (CNode), which deletes it; or it is embedded in another primitive (its
// embedding parent) and reaches its scene through that parent.
//
// The class fixes the common state (type id, render-pass mask, render state,
// texture channel records, property key, object effects, render-layer bits,
// display lists, the lock) and a virtual interface whose operations keep the
// slot order of the stored primitive interface: the number before each
// declaration is the slot. Subclasses override what concerns them; most hooks
// do nothing or answer false here. Slots whose use is not known yet are
// named ReservedNN (ReservedFlagNN, ReservedWordNN for the plain values some
// slots keep): they hold their place in the order and their base answer.
//
// Named properties live in the property container that the scene's
// property manager keeps under the primitive's property key (namespace
// "Pelmar.Orvia::Internal Properties" for the internal ones): without a
// manager they answer false, null or empty. Operations whose base behaviour
// belongs to services not built yet (editor outline, axis handles, mask
// stencils, effect passes) say so ("neutral until ...").
//
// Type ids, names and render-pass masks: PrimitiveTypes.h. Attribute ids:
// scene/animation/AttributeIds.h.
//
// Locks: the primitive's lock (Lock/Unlock, recursive) guards content that a
// playout thread and the editing thread change at the same time; subclasses
// take it around their content updates. It is a leaf after the scene's and
// the node's locks: a node locks its primitive after its own lock. The
// pending visibility is an atomic word written by any thread. Everything else
// is used on the thread that renders or edits the scene, under the scene lock.

#include "core/types/AnchorInformation.h"
#include "platform/dispatch/HResult.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/PrimitiveAttachment.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class CAnimationState;
class CArchive;
class CGL;
class CGLSLProgram;
class CS;
class CNode;
class CPropertyContainer;
class CSceneGraph;
class CTemplateData;
class CTransformation;
class C2DObjectEffect;
class C3DMotionPath;
struct HandleRequest;

namespace orvia {
class IObjectEffect;
class IPropertyManager;
struct StreamingTexture;
class ISceneOutput;
class ITransitionCondition;
class Variant;
} // namespace orvia

class CPrimitive
{
public:
    // The error of the update hooks that a subclass does not implement.
    // Pick names: a node's primitive is named node id + 200000 (+ 3000 for text windows).
    static constexpr uint32_t kPickNameBase = 200000;

    // One record per texture channel 0..3.
    struct TextureChannel
    {
        float offset[3] = {0.0f, 0.0f, 0.0f};
        float scale[2] = {1.0f, 1.0f};
        int32_t words[2] = {0, 0};
        bool flags[3] = {false, false, true};
        uint8_t extra = 0;
    };

    // The argument becomes bool property 24.
    explicit CPrimitive(bool property24 = false);
    // Whether Copy and Cut may take the primitive (their menu items are
    // enabled by it): on for the kinds made by the operator; cameras, lights
    // and the camera target turn it off when they are built.
    bool IsCopyable() const { return m_copyable; }
    void SetCopyable(bool on) { m_copyable = on; }
    CPrimitive(const CPrimitive&) = delete;
    CPrimitive& operator=(const CPrimitive&) = delete;

    // ---- attributes and classification ----
    /*   0 */ virtual bool GetAttributeDefault(int32_t id, double* value) const;
    /*   1 */ virtual bool GetAttributeName(int32_t id, QString* name) const;
    // The id of an attribute by its display name (ignoring case): the shared
    // names, the per-surface names and the effects' names; -1 when none.
    /*   2 */ virtual int32_t FindAttributeByName(const QString& name) const;
    /*   3 */ virtual bool IsMeshObject() const;
    /*   4 */ virtual bool Is3DText() const;
    /*   5 */ virtual bool IsMeshOr3DText() const;
    /*   6 */ virtual bool IsEventPrimitive() const { return false; }
    // In this order: the WinDL display list is deleted (through the drawing
    // thread's GL when a context is current, else queued for the next holder of
    // one); the property container of the key is removed from the scene's
    // property manager (no other manager is asked); the owned attachment, the
    // object effects, the content condition and the property key go. The
    // owner node, the embedding parent, the motion path and the attached
    // image effect are left alone. Never throws.
    /*   7 */ virtual ~CPrimitive();

    // ---- drawing, transform and lifecycle ----
    // The active transformation's motion path, seen from the output's view
    // angle, moved by the first timeline child's position (editor drawing,
    // PrimitiveEditorDrawing.cpp). The argument is not used.
    /*   8 */ virtual void DrawMotionPath(CGL* gl);
    // Calls OnRender with the state.
    /*   9 */ virtual void Render(CAnimationState* state, const int32_t* frame, int32_t field);
    /*  10 */ virtual void OnRender(CAnimationState* state);
    // False: the subclass drew nothing.
    /*  11 */ virtual bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field);
    // The picking draw: stencil set-up of the mask role, no matrix push and
    // no exception guard (PrimitiveDraw.cpp).
    /*  12 */ virtual void DrawForPicking(CAnimationState* state, const int32_t* frame, int32_t field);
    // The framework of every draw: matrices, pick name, render state,
    // effects, pass suppression, counters; a throwing DrawContent/Render is
    // logged and the draw goes on (PrimitiveDraw.cpp).
    /*  13 */ virtual void Draw(CAnimationState* state, const int32_t* frame, int32_t field);
    /*  14 */ virtual void Enable(int32_t argument);
    // Slot 14 as the auto-follow measurement calls it: enables the primitive
    // for an evaluated state so that its bounds are current. The base passes
    // on to Enable(1), as the enable pass does; a primitive whose enable
    // needs the state overrides this.
    virtual void EnableWithState(CAnimationState* state)
    {
        (void)state;
        Enable(1);
    }
    // Multiplies the current model-view matrix of the drawing thread's GL by
    // the node's transform for the state, ancestors first (PrimitiveTransform.h).
    /*  15 */ virtual void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                                     bool rotation, bool translation);
    // The render-pass mask is not 32.
    /*  16 */ virtual bool CanHoldFrames() const;
    /*  17 */ virtual void Disable();
    // With `propagate` the parent node's primitive is set first.
    /*  18 */ virtual void SetStoreMatrix(bool value, bool propagate);
    /*  19 */ virtual bool GetStoreMatrix() const { return m_storeMatrix; }
    // The primitive's depth offset for the render order.
    /*  20 */ virtual double GetDepthOffset() { return 0.0; }
    // 0..1: the node's opacity times its ancestors' (100 - Transparency, in
    // percent, when the opacity-from-transparency flag is set).
    /*  21 */ virtual double GetCumulativeOpacity(CNode* node, CAnimationState* state);
    /*  22 */ virtual bool Arm(int32_t frame) { return true; }
    /*  23 */ virtual bool Activate(int32_t frame) { return true; }
    /*  24 */ virtual bool HandleUpdateEvent(int32_t event) { return true; }
    // End-of-activation hook (a clip hands over to the next clip here).
    /*  25 */ virtual bool OnActivationEnd(int32_t argument) { return true; }
    /*  26 */ virtual bool Select() { return true; }
    /*  27 */ virtual bool Reserved27() { return true; }
    // Passes the hint to the primitive of every child node.
    /*  28 */ virtual void OnTimeline(int32_t hint);
    // Writes 0.0 through each non-null pointer.
    /*  29 */ virtual void GetTwoValues(double* first, double* second);
    // The window positions of the corners (-W/2, -H/2), (W/2, -H/2),
    // (W/2, H/2), (-W/2, H/2) of the extent of GetTwoValues under the node's
    // transform at the frame and field, through the output's view-angle
    // matrix; false without a node, a state or an output (PrimitiveBounds.cpp).
    /*  30 */ virtual bool GetScreenPosition(int32_t frame, int32_t field, double x[4], double y[4], double z[4],
                                             bool contextCurrent, const double* projection, const int32_t* viewport);
    /*  31 */ virtual void Reserved31() {}
    // The primitive record (docs/formats/primitive.md): stores when the
    // archive stores, loads otherwise (PrimitiveRecord.cpp).
    /*  32 */ virtual void Serialize(CArchive& ar);
    // Resets every object effect, in list order.
    /*  33 */ virtual void ResetEffects();
    // Stores this primitive's record and loads it into the target (of the
    // same class); a target without a scene reaches this one's through the
    // embedding link meanwhile. False when the record is refused.
    /*  34 */ virtual bool CopyTo(CPrimitive* target);
    // A new primitive of the same type id with this one's record and owner
    // node (the caller links it); null without a scene or a class.
    /*  35 */ virtual CPrimitive* Clone();

    // ---- content and file names ----
    // The node was made an orphan of its scene (animated elements).
    /*  36 */ virtual void OnMadeOrphan() {}
    // The node leaves its scene.
    /*  37 */ virtual void OnLeavingScene(bool releaseMedia, bool leaving) {}
    // Whether the primitive holds an image (pictures, flipbooks).
    /*  38 */ virtual bool HasImage() { return false; }
    // Run when the node leaves the scene and on every primitive by a full clear.
    /*  39 */ virtual void OnLeftScene() {}
    // Narrow file names the primitive uses (none in the base).
    /*  40 */ virtual void GetFileNames(std::list<std::string>& names);
    // The names of GetFileNames converted to wide text, appended.
    /*  41 */ virtual void GetFileNamesW(QStringList& names);
    // Adds the data-source names of the node's key database links at the
    // head, each once; the number of links the node has.
    /*  42 */ virtual int32_t GetDataSourceNames(QStringList& names);
    // Readiness test of pictures for the node's draw check.
    /*  43 */ virtual bool IsReadyToDraw(int32_t argument) { return true; }
    /*  44 */ virtual int32_t Reserved44(int32_t first, int32_t second) { return 0; }
    // Clears every key track of the transformation, then AddDefaultKeysTo with it;
    // null gives false.
    /*  45 */ virtual bool ResetTransformationKeys(CTransformation* transformation);
    // Slot 47 with null.
    /*  46 */ virtual bool AddDefaultKeys();
    // Default keys at the transformation's start (the active one for null):
    // XPosition, YPosition 0.0, ZPosition the node's default depth, the three
    // scales 1.0, and RGBADiffuse white when it is available. False without
    // an owner node; true when any key was set.
    /*  47 */ virtual bool AddDefaultKeysTo(CTransformation* transformation);

    // ---- typed properties. Surface forms: (property, surface, channel,
    // value); indexed forms: (property, index, value). Surface forms pass on
    // to the object forms; the base answers its bool properties 24, 30, 31,
    // 35, 36, 39, the texture attributes (16-20, 45, 46 as keys of the
    // surface and channel), the filters of a channel (49, 50, 51) and the
    // node's Transparency (property 5); everything else is false. ----
    /*  48 */ virtual bool SetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, const QString& value);
    /*  49 */ virtual bool SetSurfaceBlock(int32_t property, int32_t surface, int32_t channel, const void* data, uint32_t size);
    /*  50 */ virtual bool SetSurfaceReference(int32_t property, int32_t surface, int32_t channel, void* reference);
    /*  51 */ virtual bool SetSurfaceBool(int32_t property, int32_t surface, int32_t channel, bool value);
    /*  52 */ virtual bool SetSurfaceString(int32_t property, int32_t surface, int32_t channel, const std::string& value);
    /*  53 */ virtual bool SetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t value);
    /*  54 */ virtual bool SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value);
    /*  55 */ virtual bool SetSurfaceValue(int32_t property, int32_t surface, int32_t channel, const orvia::Variant& value);
    /*  56 */ virtual bool SetBlockValue(int32_t property, int32_t index, const void* data, uint32_t size);
    /*  57 */ virtual bool SetReferenceValue(int32_t property, int32_t index, void* reference);
    /*  58 */ virtual bool SetBoolProperty(int32_t property, int32_t index, bool value);
    /*  59 */ virtual bool SetStringValue(int32_t property, int32_t index, const std::string& value);
    /*  60 */ virtual bool SetIntValue(int32_t property, int32_t index, int32_t value);
    /*  61 */ virtual bool SetDoubleValue(int32_t property, int32_t index, double value);
    /*  62 */ virtual bool SetOtherValue(int32_t property, int32_t index, const orvia::Variant& value);
    /*  63 */ virtual bool GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value);
    /*  64 */ virtual bool GetSurfaceBlock(int32_t property, int32_t surface, int32_t channel, void* data, uint32_t* size);
    /*  65 */ virtual bool GetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, QString* value);
    /*  66 */ virtual bool GetSurfaceBool(int32_t property, int32_t surface, int32_t channel, bool* value);
    /*  67 */ virtual bool GetSurfaceValue(int32_t property, int32_t surface, int32_t channel, orvia::Variant* value);
    /*  68 */ virtual bool GetSurfaceInt(int32_t property, int32_t surface, int32_t channel, int32_t* value);
    /*  69 */ virtual int32_t GetSurfaceIntValue(int32_t property, int32_t surface, int32_t channel);
    /*  70 */ virtual bool GetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double* value);
    /*  71 */ virtual bool GetBlockValue(int32_t property, int32_t index, void* data, uint32_t* size);
    /*  72 */ virtual bool GetReferenceValue(int32_t property, int32_t index, void** reference);
    /*  73 */ virtual bool GetBoolProperty(int32_t property, int32_t index, bool* value);
    /*  74 */ virtual bool GetStringValue(int32_t property, int32_t index, std::string* value);
    /*  75 */ virtual bool GetIntValue(int32_t property, int32_t index, int32_t* value);
    /*  76 */ virtual bool GetDoubleValue(int32_t property, int32_t index, double* value);
    /*  77 */ virtual bool MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to);

    // ---- subclass hooks with trivial defaults ----
    // Load (true) or release (false) the primitive's resources.
    /*  78 */ virtual void LoadResources(bool load) {}
    // Whether the resources are ready within the time-out.
    /*  79 */ virtual bool AreResourcesReady(uint32_t timeoutMs) { return false; }
    /*  80 */ virtual void Reserved80() {}
    // Receives the node's render flag.
    /*  81 */ virtual bool TakeNodeRenderFlag(bool renderFlag) { return false; }
    // A plain flag that only subclasses read.
    /*  82 */ virtual void SetReservedFlag82(bool value) { m_reservedFlag82 = value; }
    /*  83 */ virtual bool GetReservedFlag82() const { return m_reservedFlag82; }
    // Reloads the primitive's pictures from their files; asked when the
    // scene refreshes its textures. False when nothing was reloaded.
    /*  84 */ virtual bool ReloadFromDisk() { return false; }
    // Asked of every visible primitive by the scene's enable check.
    /*  85 */ virtual bool IsPausable(int32_t argument) { return false; }
    /*  86 */ virtual bool Reserved86(int32_t first, int32_t second, int32_t third) { return false; }
    /*  87 */ virtual bool StopsVisibilityPropagation() const { return true; }
    // A child node goes (88) or was added (89).
    /*  88 */ virtual void OnChildNodeRemoved(CNode* child) {}
    /*  89 */ virtual void OnChildNodeAdded(CNode* child) {}
    // True makes the node report a linked audio identifier.
    /*  90 */ virtual bool HasLinkedAudio() { return false; }
    // Whether the primitive takes over another node's animation.
    /*  91 */ virtual bool CanTakeAnimationFrom(CNode* source) { return true; }
    // Every bit of the mask set in the flags word.
    /*  92 */ virtual bool HasFlags(uint32_t mask) const;
    /*  93 */ virtual uint32_t GetFlags() const { return m_flags; }
    // The pending-update trio: while the scene holds updates (on air),
    // Update hands each update to DeferUpdate; when the scene releases them,
    // primitives that answer HasPendingUpdate apply theirs in
    // ApplyPendingUpdate. The base keeps none (E_NOTIMPL).
    /*  94 */ virtual int32_t DeferUpdate(int32_t region, int32_t source, int32_t operation, void* data);
    /*  95 */ virtual int32_t ApplyPendingUpdate();
    // Whether an update is pending.
    /*  96 */ virtual bool HasPendingUpdate() { return false; }

    // ---- texture file names: the internal property "_3D Object Texture
    // Filename Array", full paths each followed by ","; look-ups ignore case ----
    /*  97 */ virtual bool ResolveTextureFileNameW(QString& name);
    /*  98 */ virtual bool ResolveTextureFileName(std::string& name);
    /*  99 */ virtual bool RemoveTextureFileNameW(const QString& name);
    /* 100 */ virtual bool RemoveTextureFileName(const std::string& name);
    /* 101 */ virtual int32_t CollectTextureFileNames();
    /* 102 */ virtual bool AddTextureFileNameIfMissingW(const QString& name);
    /* 103 */ virtual bool AddTextureFileNameIfMissing(const std::string& name);

    // ---- texture filter and state ----
    // The cached texture-filter word; with write/read through also the
    // internal property "_Texture Filter" (read through of a missing one
    // writes 0 and answers 0).
    /* 104 */ virtual void SetIntProperty(int32_t word, bool writeThrough, int32_t ignored);
    /* 105 */ virtual int32_t GetIntProperty(bool readThrough);
    // The word's filters of the channel on the bound 2D texture.
    /* 106 */ virtual void ApplyTextureFilter(int32_t channel);
    // The three axes through the state's centre with their pick names, end
    // glyphs and plane squares as the request asks; false when the scene,
    // its output, the scene the output shows or its camera is missing.
    /* 107 */ virtual bool DrawAxisHandles(const HandleRequest* request, bool selecting, CAnimationState* state);
    // Older messages' filter and composite-transform properties become the
    // fields they stand for, and are removed.
    /* 108 */ virtual void ConvertLegacyTextureProperties();
    // Slot 205 with true.
    /* 109 */ virtual void RequestRebuild();
    // Whether the attribute applies to this primitive (AttributeAvailability.h);
    // ids 1000..1999 also need a visual primitive whose owner node's active
    // transformation keys the id under the given name (when one is given).
    /* 110 */ virtual bool IsAttributeAvailable(int32_t id, const QString* name) const;
    /* 111 */ virtual void SetGLRenderState(int32_t stateNumber, CAnimationState* state) {}
    /* 112 */ virtual bool SetupTextureState(bool enable) { return false; }
    // Hands the value over through the pending visibility (atomic). It is
    // applied at once without an owner node or a scene, with flag 0x4, or
    // while the scene is not running; else the render pass takes it (slot
    // 115). Flag 0x1 passes the call on to the children's primitives; flag
    // 0x2 lets the content condition refuse to show. A hidden event
    // primitive marks its node's text colour.
    /* 113 */ virtual void SetVisible(bool visible, int32_t flags);

    // ---- visibility and plain flags ----
    // With children: the OR of the children's primitives' visibility (stored).
    /* 114 */ virtual bool IsVisible();
    // Takes the pending visibility (atomic exchange with -1); when one was
    // pending and StopsVisibilityPropagation answers false, the children take theirs too.
    /* 115 */ virtual bool ApplyPendingVisibility();
    // The primitive holds its frames: drawn outside its node's range it
    // shows the first or last frame, and a plain clear of the scene keeps it
    // (clocks and timers that run across messages).
    /* 116 */ virtual bool HoldsFrames() const { return m_holdsFrames; }
    /* 117 */ virtual void SetHoldsFrames(bool value) { m_holdsFrames = value; }
    /* 118 */ virtual bool Reserved118() { return false; }
    // Editor kind: 8 by default; type 1 gives 10, types 2, 3, 17, 42 give 14,
    // type 4 gives 8, each with true; other types false.
    /* 119 */ virtual bool GetEditorKind(int32_t* kind) const;
    /* 120 */ virtual bool IsMaskObject() const { return m_maskObject; }
    // The object menu's alpha-trim switch.
    /* 121 */ virtual void SetAlphaTrimOn(bool value) { m_alphaTrim = value; }
    /* 122 */ virtual bool IsAlphaTrimOn() const { return m_alphaTrim; }
    // Flips the mask-object flag, stores the value before the flip into the
    // depth-test bool and returns it.
    /* 123 */ virtual bool ToggleMaskObject();
    // Sets the mask-object flag. Below masking mode 4 depth testing is the
    // opposite; in mode 4 clearing it also clears the luma-source and
    // show-source-ghost flags and the mask-inverted flag.
    /* 124 */ virtual void SetMaskObject(bool mask);
    /* 125 */ virtual void SetSecondMask(bool value) { m_secondMask = value; }
    /* 126 */ virtual bool IsSecondMask() const { return m_secondMask; }
    /* 127 */ virtual bool IsClip() const { return false; }
    /* 128 */ virtual bool GetClipData(void* record) { return false; }
    /* 129 */ virtual bool SetClipData(const void* record) { return false; }
    /* 130 */ virtual int32_t GetRenderPassMask() const { return m_renderPassMask; }
    // Type id 1, 2, 3 or 42.
    /* 131 */ virtual bool IsMeshOrCharacter() const;
    /* 132 */ virtual int32_t Reserved132() { return 0; }
    /* 133 */ virtual int32_t Reserved133() { return 0; }
    /* 134 */ virtual QString GetTypeName() const;
    /* 135 */ virtual QString GetOwnerDescription() const { return QString(); }
    // 1 when the owner node has children, else 0.
    /* 136 */ virtual int32_t GetSurfaceCount() const;
    // Locked against position, scale, rotation and centre edits (the
    // editor refuses drags of a locked primitive).
    /* 137 */ virtual bool IsPositionLocked() const { return m_positionLocked; }
    /* 138 */ virtual void SetPositionLocked(bool value) { m_positionLocked = value; }
    // The editor draws the bounding box.
    /* 139 */ virtual bool GetShowBoundingBox() const { return m_showBoundingBox; }
    /* 140 */ virtual void SetShowBoundingBox(bool value) { m_showBoundingBox = value; }
    // Selected in the editor.
    /* 141 */ virtual void SetSelected(bool value) { m_selected = value; }
    // The flag and IsVisible.
    /* 142 */ virtual bool IsSelected();
    // The editor shows the centre of rotation.
    /* 143 */ virtual void SetShowRotationCentre(bool value) { m_showRotationCentre = value; }
    /* 144 */ virtual bool GetShowRotationCentre();

    // ---- editor drawing and effects ----
    // The editor's box around the primitive in its state colour, with the
    // axis handles (the request is handed on to them); true when drawn.
    /* 145 */ virtual bool DrawOutline(const HandleRequest* request, CGL* gl);
    // Tells every effect, in list order.
    /* 146 */ virtual void NotifyEffects();
    // Before the scene's nodes draw: every effect's PreRenderScene (with this
    // primitive as its target) while the node plays its active transformation; the
    // transformation's object texture is made again.
    /* 147 */ virtual void PrepareFrameEffects(int32_t frame);
    // The effects of the node's primitive before (148) and after (150) this
    // primitive draws, unless the pass-suppression word suppresses the step
    // (0x2, 0x8; bit 0x1, the override byte and a scene showing everything
    // cancel suppression). Each effect may clear the draw-object flag.
    /* 148 */ virtual void PreRenderEffects(CNode* node, int32_t first, int32_t second);
    // The 3D template's begin (false) and end (true) around filtered drawing.
    /* 149 */ virtual void OnFilteredDraw(bool end, int32_t argument) {}
    /* 150 */ virtual void PostRenderEffects(CNode* node, int32_t first, int32_t second);
    // After the scene's nodes drew: another node's effects' PostRenderScene
    // applied to this primitive when that node plays the transformation this
    // one plays (a character takes its template's first).
    /* 151 */ virtual void ApplyNodeEffects(CNode* node);
    // Per-frame node pass of the scene.
    /* 152 */ virtual void OnFramePass(CNode* owner, int32_t frame, bool bookkeeping) {}
    // Run after an initial state was written as keys of a new transformation.
    /* 153 */ virtual bool OnInitialKeysWritten() { return false; }
    /* 154 */ virtual bool OnEffectAdded(orvia::IObjectEffect* effect) { return false; }
    /* 155 */ virtual bool OnEffectRemoved(orvia::IObjectEffect* effect) { return false; }
    // A plain word that only subclasses read.
    /* 156 */ virtual void SetReservedWord156(int32_t value) { m_reservedWord156 = value; }
    /* 157 */ virtual int32_t GetFixedFrontFace() const { return m_fixedFrontFace; }
    /* 158 */ virtual void SetFixedFrontFace(int32_t value) { m_fixedFrontFace = value; }
    // sizeof the class for types 1, 2, 3, 4 and 42 (each class answers its
    // own); 0 for every other type.
    /* 159 */ virtual uint32_t GetClassSize() const;
    /* 160 */ virtual void SetShowMotionPath(bool show) { m_showMotionPath = show; }
    /* 161 */ virtual bool GetShowMotionPath();
    // The motion path is kept here until the transformation carries one.
    /* 162 */ virtual void SetMotionPath(C3DMotionPath* path);
    // With `inherit` and none here, the parent node's primitive's.
    /* 163 */ virtual C3DMotionPath* GetMotionPath(bool inherit) const;
    // Keeps a path made for the primitive (the editor's Show Path) as its
    // own path; null lets the kept path go.
    void AdoptMotionPath(std::shared_ptr<C3DMotionPath> path);
    // What the editor's last pick hit of the object: a sub-element (an
    // index, -1 none) and whether one of its node's sub-objects is selected.
    int32_t GetSubElementIndex() const { return m_subElementIndex; }
    void SetSubElementIndex(int32_t index) { m_subElementIndex = index; }
    bool IsSubObjectSelected() const { return m_subObjectSelected; }
    void SetSubObjectSelected(bool selected) { m_subObjectSelected = selected; }
    // The motion path is being edited (its handles are shown).
    /* 164 */ virtual void SetMotionPathEditing(bool value) { m_motionPathEditing = value; }
    /* 165 */ virtual bool GetMotionPathEditing() const { return m_motionPathEditing; }
    // The model-view matrix Transform stored (16 floats, column-major).
    /* 166 */ virtual const float* GetStoredMatrix() const { return m_storedMatrix.data(); }
    // Used instead of Transform for imported animation: at the latest
    // current frame of the primitive and its ancestors, converted to seconds
    // at the output's rate, the imported node's matrix (global with
    // `parent`) multiplies the model-view matrix, which is stored when the
    // primitive keeps its matrix. Nothing without a bound imported node.
    /* 167 */ virtual void ApplyExternalAnimation(int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                                                  bool translation);
    /* 168 */ virtual void* GetExternalDispatch() { return nullptr; }

    // ---- named properties and updates ----
    // ConvertLegacyTextureProperties, then RefreshSurface with (0, 0).
    /* 169 */ virtual void Refresh();
    // map[key] = this when the key is not empty; null (unregistering) does
    // nothing here.
    /* 170 */ virtual void RegisterByKey(std::map<QString, CPrimitive*>* map);
    // A record of the owner node and this primitive when the key equals the
    // primitive's property key (ignoring case); null otherwise.
    /* 171 */ virtual std::unique_ptr<CTemplateData> CreateTemplateData(const QString& key);
    /* 172 */ virtual bool GetStringProperty(QString* text, const QString& name, int32_t index);
    /* 173 */ virtual bool GetInternalProperty(const QString& name, orvia::Variant* value, int32_t index);
    /* 174 */ virtual bool SetStringProperty(const QString& name, const QString& text, int32_t index);
    /* 175 */ virtual bool SetInternalProperty(const QString& name, const orvia::Variant& value, int32_t index);
    /* 176 */ virtual bool RemoveInternalProperty(const QString& name, int32_t index);
    /* 177 */ virtual CPropertyContainer* GetPropertyContainer(int32_t index);
    /* 178 */ virtual int32_t GetTypeId() const { return m_typeId; }
    /* 179 */ virtual void SetRenderLayerBits(uint8_t bits) { m_renderLayerBits = bits; }
    /* 180 */ virtual uint8_t GetRenderLayerBits() const { return m_renderLayerBits; }
    // The lowest selected render layer (0 none); in masking mode 2 a layer
    // above the output's last stencil layer gives -1.
    /* 181 */ virtual int32_t GetRenderTarget() const;
    // Selects layer 1..5 (1..6 in masking mode 2) alone, or none for 0 or
    // for the layer already selected; false for layers out of range.
    /* 182 */ virtual bool SetRenderTarget(int32_t layer);

    // ---- masks and layers ----
    /* 183 */ virtual void SetMaskInverted(bool inverted) { m_maskInverted = inverted; }
    /* 184 */ virtual bool IsMaskInverted() const { return m_maskInverted; }
    /* 185 */ virtual void SetMaskInvertedFor(int32_t ignored, bool inverted) { m_maskInverted = inverted; }
    /* 186 */ virtual bool IsMaskInvertedFor(int32_t ignored) const { return m_maskInverted; }
    // False unless a mask; -1 true; 0 true when no layer bit is set; else bit n - 1.
    /* 187 */ virtual bool IsMaskOfLayer(int32_t layer) const;
    // False for a mask; -1 true when any layer bit is set; else bit n - 1.
    /* 188 */ virtual bool IsMaskedOnLayer(int32_t layer) const;
    // Flip, set or clear layer n (1..8); other n change nothing.
    /* 189 */ virtual CPrimitive* ToggleLayer(int32_t layer);
    /* 190 */ virtual CPrimitive* AddToLayer(int32_t layer);
    /* 191 */ virtual CPrimitive* RemoveFromLayer(int32_t layer);
    // The stencil test around one draw in the stencil masking modes
    // (nothing in mode 1 or while the scene has no masks): a masked
    // primitive tests against its reference; a mask writes it on its first
    // draw of a frame and only tests on its second (PrimitiveMasks.cpp).
    /* 192 */ virtual bool SetupMaskStencil(bool begin);
    // Layer-group bit (6, or 7 with seven layers; none for a second mask)
    // OR (1 << 5, or 1 << 6) divided by the render-layer bits.
    /* 193 */ virtual int32_t GetStencilRef() const;
    // The reference OR the high comparison bits (0xE0, or 0xC0 with seven layers).
    /* 194 */ virtual uint32_t GetStencilMask() const;
    // The mask step around one draw with the scene's masking mode: below 4
    // the stencil set-up (SetupMaskStencil); from 4 on, a mask shows its
    // source or stays undrawn on its second draw, and a masked primitive on
    // a render layer is drawn into the output's mask target and composited
    // back through the mask shader (PrimitiveMaskTarget.cpp). Nothing while
    // the scene shows everything.
    void ApplyMask(bool begin, int32_t maskingMode);
    // The mask word is the flags word: 0 takes no part in masking, bit
    // 0x20 lets the primitive become a mask source (text windows clear
    // it), 0x08 makes a source a luma mask, 0x10 shows a source's ghost.
    // The two setters change their bit only while the word is not 0
    // (PrimitiveMasks.cpp).
    static constexpr uint32_t kMaskWordSourceAllowed = 0x20;
    static constexpr uint32_t kMaskWordLuma = 0x08;
    static constexpr uint32_t kMaskWordGhost = 0x10;
    bool TakesPartInMasking() const { return GetFlags() != 0; }
    bool AllowsMaskSource() const { return (GetFlags() & kMaskWordSourceAllowed) != 0; }
    bool IsLumaSource() const { return (GetFlags() & kMaskWordLuma) != 0; }
    void SetLumaSource(bool on);
    bool GetShowSourceGhost() const { return (GetFlags() & kMaskWordGhost) != 0; }
    void SetShowSourceGhost(bool on);
    // The layer byte becomes 0: active at no mask layer.
    void ClearMaskLayers() { m_renderLayerBits = 0; }
    // Hands the update to DeferUpdate while the scene holds updates; 0.
    /* 195 */ virtual int32_t Update(int32_t region, int32_t source, int32_t operation, void* data);
    // Bit 0x100 of the stored flag word: the primitive changes from frame to
    // frame and needs an update (NeedsUpdate, the scene's animation test).
    /* 196 */ virtual void SetUpdateFlag(bool value) { m_updateFlag = value; }
    /* 197 */ virtual bool GetUpdateFlag() const { return m_updateFlag; }
    /* 198 */ virtual bool NeedsUpdate() const { return GetUpdateFlag(); }
    // Asked by the node's field-mode check when the scene renders fields.
    /* 199 */ virtual bool RendersFields() const { return false; }

    // ---- counters, rebuild and attachments ----
    /* 200 */ virtual int32_t GetMaskPass() const { return m_maskPass; }
    /* 201 */ virtual void ResetMaskPass() { m_maskPass = 0; }
    /* 202 */ virtual void NextMaskPass() { ++m_maskPass; }
    /* 203 */ virtual void SetGenZarnDL(bool value) { m_genZarnDL = value; }
    /* 204 */ virtual bool GetGenZarnDL() const { return m_genZarnDL; }
    // Stores the flag; true also calls Rebuild.
    /* 205 */ virtual void SetGenWinDL(bool value);
    /* 206 */ virtual bool GetGenWinDL() const { return m_genWinDL; }
    /* 207 */ virtual CPrimitive* GetTextureOwner() { return this; }
    /* 208 */ virtual bool GetTextureId(uint32_t* texture) { return false; }
    /* 209 */ virtual bool Reserved209(int32_t* first, int32_t* second) { return false; }
    /* 210 */ virtual bool Reserved210(int32_t* first, int32_t* second) { return false; }
    /* 211 */ virtual bool PushTextureMatrix(bool enable) { return false; }
    /* 212 */ virtual bool BindTexture() { return false; }
    /* 213 */ virtual bool SetupTexture(int32_t first, int32_t second, int32_t third) { return false; }
    // Resets the image effect attached to the texture owner's holder, so it
    // prepares itself again at its next use.
    /* 214 */ virtual void Rebuild();

    // ---- frame, geometry and effects list ----
    // The play position of the owner node's active transformation (absolute);
    // 0 without. (The output's frame takes over when the output state is built.)
    /* 215 */ virtual int32_t GetCurrentFrame() const;
    // 0 until the output state is built.
    /* 216 */ virtual int32_t GetCurrentField() const;
    // The current frame of the owner node's active transformation; 0 without.
    /* 217 */ virtual int32_t GetAnimationFrame() const;
    // A plain word (default -1) that only subclasses read.
    /* 218 */ virtual bool SetReservedWord218(int32_t value);
    /* 219 */ virtual int32_t GetReservedWord218() const { return m_reservedWord218; }
    /* 220 */ virtual bool HasEffects() const { return !m_effects.empty(); }
    // Neutral (false / 0) until the bounds services are built.
    /* 221 */ virtual bool ComputeChildBounds(uint32_t flags);
    // Copies the cached extents through each non-null pointer (the transformed
    // form waits for the bounds services and answers the same).
    /* 222 */ virtual void GetBoundingBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1,
                                          bool transformed);
    /* 223 */ virtual bool GetChildTextWindowExtent(float* left, float* right, float* bottom, float* top,
                                                    int32_t ignored, bool parent);
    // The window rectangle of the eight projected corners of the extents,
    // rounded outward. Each matrix and the viewport not given comes from GL
    // (the model-view from the matrix Transform stored, the projection from
    // the scene's camera when it keeps one). False for a primitive without
    // extents (an empty box, or one of no size on every axis), without a
    // scene and not every matrix given, or when a corner cannot be projected.
    /* 224 */ virtual bool GetScreenRect(double* left, double* right, double* bottom, double* top,
                                         const int32_t* viewport, const double* modelView, const double* projection);
    // Without children the stored box; else the union of the children's
    // boxes moved into this node's space (PrimitiveBounds.cpp).
    /* 225 */ virtual int32_t GetChildrenBounds(float box[6], uint32_t flags);

    // ---- data links, further hooks and element names ----
    // Pre-set (226) and post-set (227) hooks of a node's attribute change.
    /* 226 */ virtual bool OnSetAttribute(int32_t attribute, double* value, CAnimationState* state) { return false; }
    /* 227 */ virtual bool OnAttributeSet() { return false; }
    /* 228 */ virtual void SetShowInAltT(bool value) { m_showInAltT = value; }
    /* 229 */ virtual bool GetShowInAltT() const { return m_showInAltT; }
    // The object menu's "Continuous Update" switch, stored as given.
    virtual bool GetContinuous() const { return m_continuous; }
    virtual void SetContinuous(bool on) { m_continuous = on; }
    // Whether the object updates by itself when the switch is on (the
    // message page offers "Continuous Update" only then).
    virtual bool SupportsContinuous() const { return false; }
    // How the object is anti-aliased: always, as its output channel says, or never.
    static constexpr int32_t kAntiAliasAlways = 0;
    static constexpr int32_t kAntiAliasAsOutput = 1;
    static constexpr int32_t kAntiAliasNever = 2;
    int32_t GetAntiAliasMode() const { return m_antiAliasMode; }
    void SetAntiAliasMode(int32_t mode) { m_antiAliasMode = mode; }
    // Copies from the source's primitive when a node takes over another's animation.
    /* 230 */ virtual bool TakeOverFrom(CPrimitive* source) { return false; }
    /* 231 */ virtual bool GetDataLink(void* record) { return false; }
    // Kind 4 with the show-in-Alt-T flag: the owner node's name; true when
    // the name is not empty (the second argument is the element kind).
    /* 232 */ virtual bool GetElementName(void* element, int32_t kind, QString* name);
    /* 233 */ virtual bool SetDataLink(int32_t index, const void* record) { return false; }
    /* 234 */ virtual bool Reserved234(int32_t first, int32_t second) { return false; }
    /* 235 */ virtual bool Reserved235(int32_t argument) { return false; }
    /* 236 */ virtual bool SetDataLinkName(const std::string& name) { return false; }
    // The wide text converted to the narrow code page, then SetDataLinkName.
    /* 237 */ virtual bool SetDataLinkNameW(const QString& name);
    /* 238 */ virtual QString Reserved238() { return QString(); }
    /* 239 */ virtual int32_t GetNextDataLink(int32_t position, void* record, uint32_t flags) { return 0; }

    // ---- surfaces and elements. An element is an opaque handle of the
    // subclass; the primitive itself (this) is the element of its own flags
    // (kinds: 1 external update, 2 remote update, 3 data, 4 show in Alt-T).
    // The base lists no further elements. ----
    /* 240 */ virtual void* GetNextElement(void* after, int32_t kind);
    /* 241 */ virtual void* GetFirstElement(int32_t kind);
    /* 242 */ virtual void* FindElementByName(const QString& name);
    /* 243 */ virtual bool GetElementData(void* element, int32_t index, orvia::Variant* value);
    /* 244 */ virtual void* FindElement(void* element, int32_t index, int32_t kind, QString* name);
    /* 245 */ virtual bool SetElementDataAll(const orvia::Variant& value);
    /* 246 */ virtual bool SetElementFlagAll(void* element, int32_t index, int32_t kind);
    /* 247 */ virtual bool SetElementData(void* element, int32_t index, const orvia::Variant& value);
    /* 248 */ virtual bool SetElementFlag(void* element, int32_t kind);
    /* 249 */ virtual bool ClearElementFlagAll(void* element, int32_t index, int32_t kind);
    /* 250 */ virtual bool ClearElementFlag(void* element, int32_t kind);
    /* 251 */ virtual bool UpdateElementW(void* element, const QString& text);
    /* 252 */ virtual bool UpdateElement(void* element, const std::string& text);
    /* 253 */ virtual bool TestElementFlag(void* element, int32_t kind);
    /* 254 */ virtual std::string GetElementText(void* element);
    /* 255 */ virtual std::string GetElementTextByIndex(int32_t index);
    /* 256 */ virtual QString GetElementTextW(void* element);
    /* 257 */ virtual QString GetElementTextByIndexW(int32_t index);
    /* 258 */ virtual int32_t Reserved258(int32_t argument) { return 0; }
    /* 259 */ virtual void* GetSurfaceTextureRecord(int32_t surfaceIndex, int32_t channel) { return nullptr; }
    /* 260 */ virtual int32_t Reserved260(int32_t argument) { return 0; }
    /* 261 */ virtual int32_t Reserved261(int32_t first, int32_t second) { return 0; }
    /* 262 */ virtual int32_t Reserved262(int32_t first, int32_t second) { return 0; }
    /* 263 */ virtual void RefreshSurface(int32_t surface, int32_t channel);
    // Meshes and 3D text keep one rule per element in "XMP Rules", keyed by
    // the node name and "-{surface,index}"; "-1" when the element has none.
    // Other primitives use slots 265 and 267.
    /* 264 */ virtual QString GetElementXmpRule(int32_t surface, int32_t index);
    /* 265 */ virtual QString GetXmpRule() { return QString(); }
    /* 266 */ virtual void SetElementXmpRule(int32_t surface, int32_t index, const QString& rule);
    /* 267 */ virtual void SetXmpRule(const QString& rule) {}
    // Told when the node's active transformation changes.
    /* 268 */ virtual void OnActiveTransformChanged() {}
    // The object (this primitive, or an element of it) registered under the
    // GUID text; null when none. The base answers itself when its property key
    // equals the text, ignoring case.
    /* 269 */ virtual const void* FindObjectByGuid(const QString& guid) const;

    // ---- placement (not a slot of the stored interface) ----
    // Readies a primitive that code has just placed in a scene (an element's
    // node, an entry of a group) for its first draw; false when it cannot be
    // placed yet. The base has nothing to place and answers true.
    virtual bool Prepare() { return true; }
    // The scaling mode word (stored); mode 1 keeps the node's scale out of a
    // text window's layout.
    virtual void SetScalingMode(int32_t mode) { m_scalingMode = mode; }
    int32_t GetScalingMode() const { return m_scalingMode; }
    // The primitive's extents for a caller that places it: six floats (x from,
    // x to, y from or bottom, y to or top, two depths). A positive answer gives
    // them in the primitive's own units, a negative one in window pixels that
    // the caller unprojects; 0: none (the base).
    virtual int32_t GetProjectedExtents(float extents[6])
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
    virtual void* GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name) { return nullptr; }
    // Gives one texture of the iteration (its handle, on `surface`) the
    // image file `file`; false when the object does not take it (the base
    // lists no textures).
    virtual bool SetTextureImage(void* texture, int32_t surface, const QString& file)
    {
        (void)texture;
        (void)surface;
        (void)file;
        return false;
    }

    // ---- effect image (PrimitiveEffectImage.cpp; not a slot of the stored interface) ----
    // The 2D image that carries an object's image effects (a text window's
    // rendered into it) is the node named "ImgEffect." and the object's name
    // (its own name, else its node's) in the object's scene.
    QString GetEffectImageName() const;
    // That node's primitive; null when the scene holds none (or the object
    // is in no scene).
    virtual CPrimitive* GetEffectImage() const;

    // ---- timeline (not a slot of the stored interface) ----
    // Whether the node's children show in the timeline (a 3D template may
    // keep its characters out of it). A node put back under a parent that
    // answers false is not announced to the views.
    virtual bool ShowsChildrenInTimeline() const { return true; }

    // ---- owner, scene and output (non-virtual) ----
    CNode* GetOwnerNode() const { return m_ownerNode; }
    // Set by the node that takes the primitive.
    void SetOwnerNode(CNode* node) { m_ownerNode = node; }
    CPrimitive* GetParentPrimitive() const { return m_parentPrimitive; }
    void SetParentPrimitive(CPrimitive* parent) { m_parentPrimitive = parent; }
    // The scene of the owner node or, when there is none, of the first
    // embedding parent up the chain that has one; null otherwise.
    CSceneGraph* GetSceneGraph() const;
    // The scene's output for the calling thread (CSceneGraph::GetFrameBuffer), or null.
    orvia::ISceneOutput* GetFrameBuffer() const;
    // The scene's masking mode is 1, 2 or 3; false without a scene.
    bool IsMaskingMode1() const;
    bool IsMaskingMode2() const;
    bool IsMaskingMode3() const;

    // glPushAttrib / glPopAttrib through the drawing thread's GL; true.
    bool PushAttrib(uint32_t mask);
    bool PopAttrib();

    // The primitive's lock (recursive). Two arguments that older callers
    // pass are accepted and ignored.
    void Lock(int32_t = 0, int32_t = 0) { m_lock.lock(); }
    void Unlock(int32_t = 0, int32_t = 0) { m_lock.unlock(); }

    // ---- attribute ids ----
    // (channel + surface * 10 + 201) * 10.
    static int32_t MakeSurfaceTextureAttributeId(int32_t surface, int32_t channel);
    // The base id plus the kind of a texture property (16-20, 45, 46); other
    // properties leave the base id.
    static int32_t ToSurfaceAttributeId(int32_t baseId, int32_t property);

    // ---- object effects ----
    // The effect list owns its effects. AddEffect appends (InsertObjectEffect with -1).
    void AddEffect(std::unique_ptr<orvia::IObjectEffect> effect);
    // Puts the effect after the one at `index` (at the end for -1 or any
    // index outside the list), tells it it is attached and runs OnEffectAdded;
    // its position, or -1 for a null effect.
    int32_t InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect> effect, int32_t index);
    // A new effect of the kind, appended once it initialises; null when the
    // kind cannot be made or its initialisation fails.
    orvia::IObjectEffect* AddObjectEffect(int32_t kind);
    int32_t GetEffectCount() const { return static_cast<int32_t>(m_effects.size()); }
    // Position 0 or below gives the first; else that many steps after it.
    orvia::IObjectEffect* GetEffectAt(int32_t position) const;
    // The same counted from 1: 1 or below gives the first, n the n-th.
    orvia::IObjectEffect* GetEffectAt1(int32_t number) const;
    orvia::IObjectEffect* FindEffectByKind(int32_t kind) const;
    // The first effect of exactly that name, else null.
    orvia::IObjectEffect* FindObjectEffect(const QString& name) const;
    // Runs the action on the primitive of every child of the owner node, in
    // child order (children without a primitive are passed over).
    void ForEachChildPrimitive(const std::function<void(CPrimitive&)>& action) const;
    // An effect pass is needed: suppression is cancelled (bit 0x1 or the
    // override), or not every given bit is set in the suppression word.
    bool NeedsEffectPass(uint32_t bits) const;
    // The GL blend set-up of a mode (0: the primitive's own): 1 add, 2 the
    // scene's normal blending, 3 subtract, 4 reverse subtract, 5 multiply,
    // 6 screen-like inverse; other modes set nothing.
    void ApplyBlendMode(int32_t mode);
    // True (to be hidden) when the primitive has a content condition that
    // its scene does not meet; callers pass false.
    bool EvaluateContentCondition(bool flag);
    // Shows or hides the primitive by its content condition (false without
    // one); whether the visibility changed.
    bool ApplyContentCondition();
    // Swaps the effect at the position with its neighbour; the new position.
    int32_t MoveEffect(int32_t position, bool up);
    // Unlinks the effect, deletes its key tracks, tells this primitive and
    // every effect that stays, deletes it; position - 1, or -1 when there is
    // no effect at the position.
    int32_t RemoveEffectAt(int32_t position);
    // The larger of 20000 and the block end of every effect but `except`.
    int32_t GetNextEffectAttributeId(const orvia::IObjectEffect* except) const;
    // A new effect of `kind` from the installed IObjectEffectFactory; null
    // without one or for a kind it does not make.
    orvia::IObjectEffect* CreateObjectEffect(int32_t kind);
    // Every effect frees what it made in the calling thread's GL context
    // (its frame-buffer objects); an output does this on its play thread as
    // a message joins its play and when it leaves.
    void ReleaseEffectResources();
    // The object's own file names (GetFileNamesW) and then the texture
    // files its effects use, in list order.
    void CollectTextures(QStringList& names);
    // The program a shader effect draws the object with (not owned): set by
    // the effect when it initialises, cleared when it goes.
    void SetShaderProgram(CGLSLProgram* program) { m_shaderProgram = program; }
    // The object's program, else that of the nearest ancestor node's
    // primitive that has one; null when none has.
    CGLSLProgram* GetShaderProgram() const;

    // Whether the primitive changes by itself over time (its node is then
    // never static).
    bool IsAnimated();

    // ---- object textures (mask bit 1: the first pair of stamps, bit 2: the second) ----
    int32_t GetObjectTextureCount() const { return m_dynamicObjectTextures; }

    // ---- surface texture sources (PrimitiveTextureSources.cpp) ----
    // A plug-in object's texture as the surface's source: the name gets a
    // braced GUID unless it ends with one (source kind 7, the name in
    // property 43); a primitive whose node has children takes the sum of
    // their dynamic object-texture counts. The source set already only
    // releases its cached textures (true when one was).
    bool SetPluginTextureSource(int32_t surface, int32_t channel, const QString& name);
    // A streaming video texture (source kind 8, the name in property 13);
    // the output's source of that name is asked for its texture first.
    bool SetStreamTextureSource(int32_t surface, int32_t channel, const QString& name);
    // The current texture of the streaming source of that name on the
    // scene's output; false without an output, without sources or without a
    // source of the name.
    bool GetStreamingTexture(const QString& name, orvia::StreamingTexture* texture) const;
    // The gradient description inside a subclass record: the 192 anchor
    // bytes as they are and the drawing case as a DWORD; loading makes the
    // gradient texture (its id and the following word go out).
    bool SerializeGradient(CArchive& ar, int32_t* textureId, int32_t* word, const QString& name,
                           AnchorRamp* anchors, DrawingCasesDef* drawingCase, int32_t surface, int32_t channel);
    bool GenerateGradientTexture(int32_t* textureId, int32_t* word, const QString& name,
                                 const AnchorRamp& anchors, DrawingCasesDef drawingCase, int32_t surface,
                                 int32_t channel);
    // A colour ramp as the surface's source (PrimitiveRampTexture.cpp): the
    // texture pool's picture of the ramp (drawn when it has none) becomes
    // the surface's picture (property 32), the anchors and drawing case its
    // ramp parameters (33) and the source kind 4. False, logged, without a
    // picture; false without an output or a texture pool.
    bool RenderRampTexture(int32_t surface, int32_t channel, const AnchorRamp& anchors, DrawingCasesDef drawingCase);
    // The name with a braced GUID at its end (a new one when it has none).
    static QString WithGuidSuffix(const QString& name);
    // The texture trace switch ("Gen'ing GradTex" lines on "Textures").
    static void SetTextureTrace(bool on) { s_textureTrace.store(on); }
    void SetObjectTextureCount(int32_t count) { m_dynamicObjectTextures = count; }
    void InvalidateObjectTextures(uint32_t mask);
    void StampObjectTextures(uint32_t mask, int32_t frame, int32_t field);
    bool AreObjectTexturesStale(uint32_t mask, int32_t frame, int32_t field) const;
    bool HasUnstampedObjectTexture(uint32_t mask) const;

    // ---- plain state ----
    // The object's own name (a text window's title, a model's name): name
    // searches match it after the node's name.
    const QString& GetObjectName() const { return m_objectName; }
    void SetObjectName(const QString& name) { m_objectName = name; }
    // The object's number among the message's template fields (-1: none),
    // and the mark a template field collection sets on what it took.
    int32_t GetTemplateNumber() const { return m_templateNumber; }
    void SetTemplateNumber(int32_t number) { m_templateNumber = number; }
    bool IsTemplateCollected() const { return m_templateCollected; }
    void SetTemplateCollected(bool collected) { m_templateCollected = collected; }
    const QString& GetPropertyKey() const { return m_propertyKey; }
    void SetPropertyKey(const QString& key) { m_propertyKey = key; }
    // With `clone` and a key, the container is copied under a new key first;
    // an empty key (with `create`) or a failed clone gets a new container.
    QString GetPropertyKey(bool create, bool clone);
    // 1000 for text windows, -1 for every other primitive.
    int32_t GetOwnPropertyIndex() const;
    // The container index that a property index stands for: the base keeps
    // one container (-1) whatever the index; text windows translate the
    // window-level index 1000 to -1 and keep their elements' indices.
    virtual int32_t ContainerIndex(int32_t index) const;
    // Named values of the primitive's container (made when missing). Setting
    // a value on a primitive embedded in a media primitive sets it there first.
    bool GetPropertyValue(const QString& ns, const QString& name, orvia::Variant* value, int32_t index);
    bool SetPropertyValue(const QString& ns, const QString& name, const orvia::Variant& value, int32_t index);
    bool RemoveProperty(const QString& ns, const QString& name, int32_t index);
    // Property 14 (a surface's texture-source kind) changed: the scene's
    // object-texture registry follows the dynamic object-texture count.
    void OnPropertyChanged(int32_t property);
    // Records older than version 14: "Draw Backfaces", "Wireframe",
    // "Lighting", "Depth Test", "Depth Write" become fields and go.
    void ConvertLegacyRenderProperties();
    // Writes the names of GetDataSourceNames, each followed by a TAB, to "_2D DSNs".
    void SetDataSourceNamesProperty();
    bool IsRemovable() const { return m_removable; }
    void SetRemovable(bool removable) { m_removable = removable; }
    uint32_t GetWinDL() const { return m_winDL; }
    void SetWinDL(uint32_t list) { m_winDL = list; }
    uint32_t GetZarnDL() const { return m_zarnDL; }
    void SetZarnDL(uint32_t list) { m_zarnDL = list; }
    int32_t GetCullingState() const { return m_cullingState; }
    void SetCullingState(int32_t state) { m_cullingState = state; }
    void SetExtents(const float extents[6]);
    const std::array<float, 6>& GetExtents() const { return m_extents; }
    // ---- axis-handle helpers (PrimitiveEditorDrawing.cpp) ----
    // The pick name of handle 1..6 in handle set 0..3: 800000 + the set's
    // base (0, 14, 7, 21) + the handle's offset (2, 3, 7, 4, 5, 6); -1 for
    // another handle, 800000 for another set.
    static int32_t GetHandlePickName(int32_t handle, int32_t handleSet);
    // Kind 1 a sphere, 2 a cube, 3 a cube (with `flag`) or four small
    // cubes, else a cone; size r, detail rounded to the slice count.
    static void DrawHandleGlyph(CGL* gl, int32_t kind, bool flag, float size, float detail);
    // The box of half sizes (hx, hy, hz) as six quads with normals and texture coordinates.
    static void DrawBox(CGL* gl, float hx, float hy, float hz);
    // Measures the unit directions of the X, Y and Z axes under the matrix
    // (16 floats, column-major) through the centre, `margin` past the extents.
    void ComputeAxisDirections(float margin, const float* matrix, const float centre[3]);
    const std::array<float, 9>& GetAxisDirections() const { return m_axisDirections; }
    // Half the longest image of the three segments centre +- size along an
    // axis under the matrix, divided by the size.
    static float GetHandleScale(float size, const float* matrix, const float centre[3]);
    int32_t GetHighlightedAxes() const { return m_highlightedAxes; }
    void SetHighlightedAxes(int32_t axes) { m_highlightedAxes = axes; }
    int32_t GetBlendMode() const { return m_blendMode; }
    float GetPushBack() const { return m_pushBack; }
    void SetPushBack(float pushBack) { m_pushBack = pushBack; }
    bool GetPolygonOffset() const { return m_polygonOffset; }
    void SetPolygonOffset(bool on) { m_polygonOffset = on; }
    // Bool properties 30, 31 (centre relative to the position) and 24.
    bool GetBoolProperty30() const { return m_boolProperty30; }
    bool GetCentreRelative() const { return m_boolProperty31; }
    void SetCentreRelative(bool relative) { m_boolProperty31 = relative; }
    bool GetBoolProperty24() const { return m_boolProperty24; }
    // The four transform enables, ANDed with the arguments of Transform.
    void SetTransformEnables(bool translation, bool scale, bool rotation, bool inheritParent);
    bool GetTranslationEnabled() const { return m_translationEnabled; }
    bool GetScaleEnabled() const { return m_scaleEnabled; }
    bool GetRotationEnabled() const { return m_rotationEnabled; }
    bool GetInheritParentEnabled() const { return m_inheritParentEnabled; }
    // The manipulator axis mask while one of its handles is grabbed: 1 X,
    // 2 Y, 4 Z, 3, 5 and 6 the plane handles; -1 none.
    int32_t GetHandleMode() const { return m_handleMode; }
    void SetHandleMode(int32_t mode) { m_handleMode = mode; }
    // Replaces the stored model-view matrix (subclasses with their own transform).
    void SetStoredMatrix(const float* matrix) { std::copy(matrix, matrix + 16, m_storedMatrix.begin()); }
    // When false, the parent's transform applies with all three parts.
    void SetParentParts(bool parentParts) { m_parentParts = parentParts; }
    bool GetParentParts() const { return m_parentParts; }
    bool GetOpacityFromTransparency() const { return m_opacityFromTransparency; }
    void SetOpacityFromTransparency(bool value) { m_opacityFromTransparency = value; }
    // The first non-zero inherited word on this primitive and then on the
    // primitives of the parent nodes upwards; 0 when none.
    int32_t GetInheritedWord() const;
    void SetInheritedWord(int32_t word) { m_inheritedWord = word; }
    const TextureChannel& GetTextureChannel(int32_t channel) const;
    // The owned attachment (replaces and deletes an earlier one).
    void SetAttachment(std::unique_ptr<orvia::IPrimitiveAttachment> attachment);
    void SetContentCondition(std::unique_ptr<orvia::ITransitionCondition> condition);
    // The editor's auto-hide condition: empty names remove it; otherwise the
    // condition (made when there is none) takes the names and the content,
    // an events primitive's node shows it in its text colour, and the
    // condition decides the visibility at once. The names carry their own
    // braces ("Field{Node}"); `braced` is what the editor knew of them.
    // False when no condition can be made.
    bool SetContentCondition(const QString& names, const QString& content, bool braced);
    // The condition's names, content and mode; true when it names something.
    bool DescribeContentCondition(orvia::ITransitionCondition::Description& out) const;
    // A copy of the condition for another primitive; null without one.
    std::unique_ptr<orvia::ITransitionCondition> CloneContentCondition() const;
    orvia::ITransitionCondition* GetContentCondition() const { return m_contentCondition.get(); }
    C2DObjectEffect* GetAttachedImageEffect() const { return m_attachedImageEffect; }
    // The texture owner's (GetTextureOwner) image effect: attaching replaces the
    // earlier one (told to let go when it differs), deletes the owner's
    // WinDL list so that it is made again, and makes the owner the effect's
    // owner. Clearing forgets it untouched; disposing deletes it when it says
    // it may be, then forgets it. The effect is not owned otherwise.
    void SetAttachedImageEffect(C2DObjectEffect* effect);
    void ClearAttachedImageEffect();
    void DisposeAttachedImageEffect();
    // The scene's property manager, or null.
    orvia::IPropertyManager* GetPropertyManager() const;

    // ---- record (PrimitiveRecord.cpp) ----
    // The version this program writes without / with a content condition.
    static constexpr uint32_t kRecordVersion = 26;
    static constexpr uint32_t kRecordVersionWithCondition = 27;
    // The version of the primitive record this process stores or loads now
    // (subclass records read it after the base record).
    static int32_t GetProcessedRecordVersion();
    // The version of the record this primitive was last loaded from.
    int32_t GetLoadedRecordVersion() const { return m_recordVersion; }
    // Makes the content condition that a record carries (flag bit 0x200000);
    // without a maker such records are refused with bad schema.
    using ContentConditionMaker = std::unique_ptr<orvia::ITransitionCondition> (*)();
    static void SetContentConditionMaker(ContentConditionMaker maker);
    // A new condition from the maker; null without one.
    static std::unique_ptr<orvia::ITransitionCondition> MakeContentCondition();
    // The download address of the player control that an old record's
    // Flash link is converted to (a configuration value).
    static void SetFlashCodeBase(const QString& address);
    void SetDesignSize(int32_t width, int32_t height);
    int32_t GetDesignWidth() const { return m_designWidth; }
    int32_t GetDesignHeight() const { return m_designHeight; }
    // First triple, second triple, third (scale) triple.
    const std::array<float, 9>& GetTransformGroup() const { return m_transformGroup; }
    void SetTransformGroup(const std::array<float, 9>& group) { m_transformGroup = group; }
    uint32_t GetPolygonMode() const { return m_polygonMode; }
    uint32_t GetCullMode() const { return m_cullMode; }
    int32_t GetMultisampleMode() const { return m_multisampleMode; }
    bool GetLighting() const { return m_lighting; }
    bool GetDepthTest() const { return m_depthTest; }
    bool GetDepthWrite() const { return m_depthWrite; }
    bool GetSeparateSpecular() const { return m_separateSpecular; }
    void SetLighting(bool on) { m_lighting = on; }
    void SetDepthTest(bool on) { m_depthTest = on; }
    void SetDepthWrite(bool on) { m_depthWrite = on; }
    uint32_t GetFrontFace() const { return m_frontFace; }
    void SetBlendMode(int32_t mode) { m_blendMode = mode; }
    uint32_t GetTextureWrap() const { return m_textureWrap; }
    uint32_t GetTexGenMode() const { return m_texGenMode; }
    void SetTexGenMode(uint32_t mode) { m_texGenMode = mode; }
    bool GetReflectionMapFlag() const { return m_reflectionMap; }
    bool GetEyeLinearFlag() const { return m_eyeLinear; }
    void SetLegacyTexGenFlags(bool reflectionMap, bool eyeLinear);
    int32_t GetObsoleteWord() const { return m_obsoleteWord; }
    void SetObsoleteWord(int32_t word) { m_obsoleteWord = word; }
    int32_t GetRemoteUpdate() const { return m_remoteUpdate; }
    int32_t GetExternalUpdate() const { return m_externalUpdate; }
    int32_t GetWordAfterUpdateFlags() const { return m_wordAfterUpdateFlags; }
    void SetUpdateWords(int32_t remote, int32_t external, int32_t after);
    bool GetVisibleFlag() const { return m_visible; }
    void SetVisibleFlag(bool visible) { m_visible = visible; }
    bool GetCompositeTransform() const { return m_compositeTransform; }
    void SetCompositeTransform(bool on) { m_compositeTransform = on; }
    int32_t GetOptionWord() const { return m_optionWord; }
    bool GetByteOption() const { return m_byteOption; }
    void SetByteOption(bool on) { m_byteOption = on; }
    void SetFlagsWord(uint32_t flags) { m_flags = flags; }
    // Dynamic text: drawn through vertex buffers while playing (flag 0x100).
    bool IsDynamic() const { return (m_flags & 0x100u) != 0; }
    void SetDynamic(bool on) { m_flags = on ? (m_flags | 0x100u) : (m_flags & ~0x100u); }
    // The textured flag (record bit 0x400): the primitive has texture names
    // to report, and a primitive with embedded images stores their pixels.
    bool IsTextured() const { return m_textureNameCollection != 0; }
    void SetTextured(bool on) { m_textureNameCollection = on ? 1 : 0; }
    bool GetPerSurfaceTextureAttributes() const { return m_perSurfaceTextureAttributes; }
    void SetPerSurfaceTextureAttributes(bool on) { m_perSurfaceTextureAttributes = on; }

    // ---- drawing (PrimitiveDraw.cpp) ----
    // Pass-suppression bits: 0x1 cancels all suppression; 0x2 the
    // pre-effect step, 0x4 the drawing, 0x8 the post-effect step.
    void SetPassSuppression(uint32_t word) { m_passSuppression = word; }
    uint32_t GetPassSuppression() const { return m_passSuppression; }
    void SetSuppressionOverride(bool on) { m_suppressionOverride = on; }
    void SetStrict(bool strict) { m_strict = strict; }
    bool IsStrict() const { return m_strict; }
    void SetDrawObjectDefault(bool draw) { m_drawObjectDefault = draw; }
    // Effects and the mask set-up clear it during one draw.
    void SetDrawObject(bool draw) { m_drawObject = draw; }
    bool GetDrawObject() const { return m_drawObject; }
    // The primitive draws its textures; an effect that draws it through its
    // own program (refraction) clears it while it is attached.
    void SetTexturing(bool on) { m_texturing = on; }
    bool IsTexturing() const { return m_texturing; }
    void SetCullMode(uint32_t mode) { m_cullMode = mode; }
    void SetPolygonMode(uint32_t mode) { m_polygonMode = mode; }
    void SetMultisampleMode(int32_t mode) { m_multisampleMode = mode; }
    void SetSeparateSpecular(bool on) { m_separateSpecular = on; }
    void SetFrontFace(uint32_t face) { m_frontFace = face; }
    // The pick name: node id + 3000 for text windows (category 16), node
    // id + 200000 otherwise; 0 without a node.
    uint32_t GetPickName() const;
    // Puts the render state into GL (restore false) or back to the scene's
    // defaults (restore true).
    void ApplyRenderState(bool restore, CAnimationState* state);
    // The stored front face, flipped for a mirrored node chain unless the
    // fixed-front-face word is 1.
    uint32_t GetEffectiveFrontFace(CAnimationState* state) const;
    // The product of the scale factors down the node chain; 1 without a node.
    double GetCumulativeScale(CAnimationState* state) const;

    // ---- bounds (PrimitiveBounds.cpp) ----
    // Bounds flags: 0x04 in the parent's space, 0x08 window coordinates,
    // 0x20 visible children only, 0x80 children at their transformation's start.
    static constexpr uint32_t kBoundsParentSpace = 0x04;
    static constexpr uint32_t kBoundsVisibleOnly = 0x20;
    static constexpr uint32_t kBoundsFromStart = 0x80;
    // Boxes: min x, max x, min y, max y, min z, max z; empty when a minimum
    // is the largest float or a maximum its negation.
    static void MakeEmptyBox(float box[6]);
    static bool IsEmptyBox(const float box[6]);
    // Ignores an empty `other`; else the component-wise union.
    static void UnionBox(float box[6], const float other[6]);
    // The axis-aligned box of the eight corners under the current modelview
    // matrix; an empty result leaves the box as it was.
    void TransformBoundingBox(float box[6]);
    static constexpr uint32_t kBoundsWindow = 0x08;
    // The primitive's bounds with the flags applied (parent space, window
    // coordinates); the box stays untouched without a GL context. Always 0.
    int32_t DrawBoundingBox(float box[6], uint32_t flags, CAnimationState* state);
    // The canvas standard the primitive is shown on: the output's, else the
    // process-wide default.
    CS GetOutputRect() const;
    static void SetDefaultOutputRect(const CS& standard);
    // The process-wide default (the canvas's standard).
    static CS GetDefaultOutputRect();
    // Hands the resolution record to the current message of the primitive's
    // output and keeps it as the last resolution set, process-wide; true
    // when an output took it.
    bool SetItemResolution(const CS& standard);
    static CS GetLastItemResolution();

protected:
    // Subclass constructors set their type id and render-pass mask.
    void SetTypeId(int32_t typeId) { m_typeId = typeId; }
    void SetRenderPassMask(int32_t mask) { m_renderPassMask = mask; }
    // The owner node's active transformation, or null.
    CTransformation* ActiveTransformation() const;

private:
    // SetVisible on the owner node's linked node, in each of its
    // transformations (the active one restored); once per chain of links.
    void ShowLinkedNode(bool visible, int32_t flags);
    bool IsStepSuppressed(uint32_t bit, bool showAll) const;
    void DrawStrict(CSceneGraph* scene, CAnimationState* state, const int32_t* frame, int32_t field);
    void DrawNormal(CSceneGraph* scene, bool showAll, CAnimationState* state, const int32_t* frame,
                    int32_t field);
    // DrawContent, else Render, inside a catch-all; false when it threw.
    bool DrawGuarded(CAnimationState* state, const int32_t* frame, int32_t field);
    void ResetTextureMatrix(bool always);
    void ApplyBlend(bool restore);
    void ApplyDepth(bool restore);
    void ApplySelectiveLighting(bool restore);
    // ApplyMask's parts in masking mode 4.
    void ApplyMaskAsMask(bool begin, CSceneGraph& scene);
    void CompositeMaskTarget(CSceneGraph& scene);
    void SetDepthTestFor(bool on);
    // The depth mask for a pass that drew with depth writes off: only with
    // the apply-depth-write switch set and depth writes off.
    void SetDepthWriteFor(bool on);

    uint32_t MakeFlagWord() const;
    void ApplyFlagWord(uint32_t word);
    void StoreRecord(CArchive& ar);
    void StorePropertyKey(CArchive& ar);
    void StoreEffects(CArchive& ar);
    void StoreDesignSize(CArchive& ar);
    void LoadRecord(CArchive& ar);
    void LoadPreFlagWordFlags(CArchive& ar, uint32_t version);
    void LoadLegacyPropertyMap(CArchive& ar, uint32_t version);
    void LoadMotionPath(CArchive& ar);
    void LoadItvLink(CArchive& ar);
    void LoadPropertyKey(CArchive& ar);
    void LoadSkip(CArchive& ar);
    void LoadEffects(CArchive& ar);
    void LoadRenderState(CArchive& ar, uint32_t version);
    void LoadTextureState(CArchive& ar, uint32_t version);
    void LoadTail(CArchive& ar, uint32_t version);
    void LoadFlagWordTail(CArchive& ar);

    bool RunsEffectStep(uint32_t bit) const;
    void RunNodeEffects(CPrimitive& owner, const std::function<void(orvia::IObjectEffect&)>& step);
    bool EnsurePropertyContainer(int32_t index);
    bool* BoolPropertyField(int32_t property);
    QString ReadTextureFileList(bool wide);
    bool StoreTextureFileList(const QString& list, bool wide);
    bool ResolveTextureFileNameIn(QString& path, bool wide);
    bool RemoveTextureFileNameIn(const QString& path, bool wide);
    bool AddTextureFileNameIfMissingIn(const QString& path, bool wide);
    bool SetOwnElementFlag(int32_t kind, bool set);
    bool ChangeElementFlags(void* element, int32_t index, int32_t kind, bool set);
    QString XmpRuleKey(int32_t surface, int32_t index) const;
    bool GetEffectAttributeDefault(int32_t id, double* value) const;
    bool GetEffectAttributeName(int32_t id, QString* name) const;
    bool IsPrimitiveSpecificAvailable(int32_t id, const QString* name) const;
    void DeleteWinDisplayList();
    void RemovePropertyContainer();
    bool LayerBit(int32_t layer) const;
    std::list<std::unique_ptr<orvia::IObjectEffect>>::iterator EffectIteratorAt(int32_t position);

    int32_t m_cullingState = 3;
    int32_t m_dynamicObjectTextures = 0;
    static inline std::atomic<bool> s_textureTrace{false};
    int32_t m_optionWord = 1;
    bool m_storeMatrix = true;
    bool m_copyable = true;
    uint32_t m_flags = 0x63;
    bool m_reservedFlag82 = false;
    int32_t m_recordVersion = 26;
    C3DMotionPath* m_motionPath = nullptr; // not owned
    // The motion path last read from an old record; kept until another is read.
    std::shared_ptr<C3DMotionPath> m_loadedMotionPath;
    int32_t m_subElementIndex = -1;
    bool m_subObjectSelected = false;
    bool m_byteOption = true;
    bool m_translationEnabled = true;
    bool m_scaleEnabled = true;
    bool m_rotationEnabled = true;
    bool m_inheritParentEnabled = true;
    bool m_opacityFromTransparency = true;
    bool m_renderSwitches[3] = {true, true, true};
    bool m_polygonOffset = false;
    bool m_applyBlendMode = true;
    bool m_applyDepthWrite = true;
    bool m_applyDepthTest = true;
    bool m_parentParts = true;
    bool m_bool1 = true;
    int32_t m_fixedFrontFace = 0;
    int32_t m_highlightedAxes = -1;
    int32_t m_reservedWord156 = 0;
    int32_t m_designWidth = 0;
    int32_t m_designHeight = 0;
    uint32_t m_polygonMode = 0x1B02; // GL_FILL
    uint32_t m_cullMode = 0x0405;    // GL_BACK
    int32_t m_multisampleMode = 1;
    bool m_lighting = true;
    bool m_depthTest = true;
    bool m_depthWrite = true;
    bool m_separateSpecular = true;
    uint32_t m_frontFace = 0x0901; // GL_CCW
    int32_t m_blendMode = 2;
    std::array<TextureChannel, 4> m_textureChannels{};
    bool m_compositeTransform = false;
    int32_t m_textureNameCollection = 0;
    bool m_bool2 = true;
    bool m_drawObject = true;
    bool m_drawObjectDefault = true;
    bool m_texturing = true;
    uint32_t m_passSuppression = 1;
    bool m_suppressionOverride = false;
    bool m_bool3 = true;
    bool m_outlineEnabled = true;
    int32_t m_handleMode = -1;
    std::array<float, 16> m_storedMatrix{};
    std::array<float, 9> m_axisDirections{};
    std::array<float, 9> m_transformGroup = {0, 0, 0, 0, 0, 0, 1, 1, 1};
    int32_t m_externalUpdate = 0;
    int32_t m_remoteUpdate = 0;
    int32_t m_wordAfterUpdateFlags = -1;
    int32_t m_inheritedWord = 0;
    bool m_updateFlag = false;
    int32_t m_maskPass = 0;
    C2DObjectEffect* m_attachedImageEffect = nullptr; // not owned
    bool m_maskInverted = false;
    uint8_t m_renderLayerBits = 0;
    bool m_eyeLinear = false;
    bool m_reflectionMap = false;
    uint32_t m_textureWrap = 0x2901; // GL_REPEAT
    uint32_t m_texGenMode = 0;
    bool m_visible = true;
    std::atomic<int32_t> m_pendingVisibility{-1};
    int32_t m_renderPassMask = orvia::ptype::kMaskVisual;
    int32_t m_typeId = orvia::ptype::Group;
    int32_t m_obsoleteWord = 0;
    bool m_boolProperty30 = true;
    bool m_boolProperty31 = true;
    bool m_boolProperty24;
    bool m_removable = true;
    uint32_t m_zarnDL = 0;
    uint32_t m_winDL = 0;
    bool m_genZarnDL = true;
    bool m_genWinDL = true;
    CNode* m_ownerNode = nullptr; // not owned
    bool m_holdsFrames = false;
    bool m_selected = false;
    bool m_showBoundingBox = false;
    bool m_showRotationCentre = false;
    bool m_showMotionPath = false;
    bool m_positionLocked = false;
    QString m_propertyKey;
    QString m_objectName;
    int32_t m_templateNumber = -1;
    bool m_templateCollected = false;
    CPrimitive* m_parentPrimitive = nullptr; // not owned
    int32_t m_legacyTextureFilter = 0;
    int32_t m_textureFilterWord = 0;
    bool m_maskObject = false;
    bool m_alphaTrim = false;
    bool m_secondMask = false;
    bool m_motionPathEditing = false;
    std::unique_ptr<orvia::IPrimitiveAttachment> m_attachment;
    std::array<float, 6> m_extents{};
    int32_t m_reservedWord218 = -1;
    bool m_strict = false;
    std::list<std::unique_ptr<orvia::IObjectEffect>> m_effects;
    CGLSLProgram* m_shaderProgram = nullptr; // not owned; see SetShaderProgram
    std::unique_ptr<orvia::ITransitionCondition> m_contentCondition;
    std::recursive_mutex m_lock; // guards the content a subclass updates from several threads
    bool m_bool4 = false;
    bool m_showInAltT = false;
    bool m_continuous = false;
    int32_t m_antiAliasMode = kAntiAliasAsOutput;
    bool m_flagWordBit1000 = false;
    uint32_t m_flagWord = 0; // the flag word last read (bits applied or kept for the tail)
    bool m_perSurfaceTextureAttributes = true;
    std::array<int32_t, 4> m_objectTextureStamps = {-1, -1, -1, -1};
    float m_pushBack = 0.0f;
    int32_t m_scalingMode = 0;
};
