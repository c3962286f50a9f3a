#pragma once

// CPrimitive: the base of every graphic or control object a scene holds
// (text windows, 3D text, images, movies, models, cameras, lights, loops,
// pauses, clips, events, plug-in objects). A primitive is owned by one scene
// node (CNode), which deletes it; or it is embedded in another primitive (its
// embedding parent) and reaches its scene through that parent.
//
// The class fixes the common state (in PrimitivePrivate.h, which only this
// folder reads) and a virtual interface whose operations keep the slot
// order of the stored primitive interface: the number before each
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
// the node's locks: a node locks its primitive after its own lock. Each
// call's contract stands above its definition (one-line getters, setters and
// hooks: PrimitiveState.cpp).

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

    explicit CPrimitive(bool property24 = false);
    bool IsCopyable() const;
    void SetCopyable(bool on);
    CPrimitive(const CPrimitive&) = delete;
    CPrimitive& operator=(const CPrimitive&) = delete;

    // ---- attributes and classification ----
    /*   0 */ virtual bool GetAttributeDefault(int32_t id, double* value) const;
    /*   1 */ virtual bool GetAttributeName(int32_t id, QString* name) const;
    /*   2 */ virtual int32_t FindAttributeByName(const QString& name) const;
    /*   3 */ virtual bool IsMeshObject() const;
    /*   4 */ virtual bool Is3DText() const;
    /*   5 */ virtual bool IsMeshOr3DText() const;
    /*   6 */ virtual bool IsEventPrimitive() const;
    /*   7 */ virtual ~CPrimitive();

    // ---- drawing, transform and lifecycle ----
    /*   8 */ virtual void DrawMotionPath(CGL* gl);
    /*   9 */ virtual void Render(CAnimationState* state, const int32_t* frame, int32_t field);
    /*  10 */ virtual void OnRender(CAnimationState* state);
    /*  11 */ virtual bool DrawContent(CAnimationState* state, const int32_t* frame, int32_t field);
    /*  12 */ virtual void DrawForPicking(CAnimationState* state, const int32_t* frame, int32_t field);
    /*  13 */ virtual void Draw(CAnimationState* state, const int32_t* frame, int32_t field);
    /*  14 */ virtual void Enable(int32_t argument);
    virtual void EnableWithState(CAnimationState* state);
    /*  15 */ virtual void Transform(CAnimationState* state, int32_t frame, int32_t field, bool parent, bool scale,
                                     bool rotation, bool translation);
    /*  16 */ virtual bool CanHoldFrames() const;
    /*  17 */ virtual void Disable();
    /*  18 */ virtual void SetStoreMatrix(bool value, bool propagate);
    /*  19 */ virtual bool GetStoreMatrix() const;
    /*  20 */ virtual double GetDepthOffset();
    /*  21 */ virtual double GetCumulativeOpacity(CNode* node, CAnimationState* state);
    /*  22 */ virtual bool Arm(int32_t frame);
    /*  23 */ virtual bool Activate(int32_t frame);
    /*  24 */ virtual bool HandleUpdateEvent(int32_t event);
    /*  25 */ virtual bool OnActivationEnd(int32_t argument);
    /*  26 */ virtual bool Select();
    /*  27 */ virtual bool Reserved27();
    /*  28 */ virtual void OnTimeline(int32_t hint);
    /*  29 */ virtual void GetTwoValues(double* first, double* second);
    /*  30 */ virtual bool GetScreenPosition(int32_t frame, int32_t field, double x[4], double y[4], double z[4],
                                             bool contextCurrent, const double* projection, const int32_t* viewport);
    /*  31 */ virtual void Reserved31();
    /*  32 */ virtual void Serialize(CArchive& ar);
    /*  33 */ virtual void ResetEffects();
    /*  34 */ virtual bool CopyTo(CPrimitive* target);
    /*  35 */ virtual CPrimitive* Clone();

    // ---- content and file names ----
    /*  36 */ virtual void OnMadeOrphan();
    /*  37 */ virtual void OnLeavingScene(bool releaseMedia, bool leaving);
    /*  38 */ virtual bool HasImage();
    /*  39 */ virtual void OnLeftScene();
    /*  40 */ virtual void GetFileNames(std::list<std::string>& names);
    /*  41 */ virtual void GetFileNamesW(QStringList& names);
    /*  42 */ virtual int32_t GetDataSourceNames(QStringList& names);
    /*  43 */ virtual bool IsReadyToDraw(int32_t argument);
    /*  44 */ virtual int32_t Reserved44(int32_t first, int32_t second);
    /*  45 */ virtual bool ResetTransformationKeys(CTransformation* transformation);
    /*  46 */ virtual bool AddDefaultKeys();
    /*  47 */ virtual bool AddDefaultKeysTo(CTransformation* transformation);

    // ---- typed properties: surface forms (property, surface, channel, value),
    // indexed forms (property, index, value) ----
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
    /*  78 */ virtual void LoadResources(bool load);
    /*  79 */ virtual bool AreResourcesReady(uint32_t timeoutMs);
    /*  80 */ virtual void Reserved80();
    /*  81 */ virtual bool TakeNodeRenderFlag(bool renderFlag);
    /*  82 */ virtual void SetReservedFlag82(bool value);
    /*  83 */ virtual bool GetReservedFlag82() const;
    /*  84 */ virtual bool ReloadFromDisk();
    /*  85 */ virtual bool IsPausable(int32_t argument);
    /*  86 */ virtual bool Reserved86(int32_t first, int32_t second, int32_t third);
    /*  87 */ virtual bool StopsVisibilityPropagation() const;
    /*  88 */ virtual void OnChildNodeRemoved(CNode* child);
    /*  89 */ virtual void OnChildNodeAdded(CNode* child);
    /*  90 */ virtual bool HasLinkedAudio();
    /*  91 */ virtual bool CanTakeAnimationFrom(CNode* source);
    /*  92 */ virtual bool HasFlags(uint32_t mask) const;
    /*  93 */ virtual uint32_t GetFlags() const;
    /*  94 */ virtual int32_t DeferUpdate(int32_t region, int32_t source, int32_t operation, void* data);
    /*  95 */ virtual int32_t ApplyPendingUpdate();
    /*  96 */ virtual bool HasPendingUpdate();

    // ---- texture file names (the internal property "_3D Object Texture Filename Array") ----
    /*  97 */ virtual bool ResolveTextureFileNameW(QString& name);
    /*  98 */ virtual bool ResolveTextureFileName(std::string& name);
    /*  99 */ virtual bool RemoveTextureFileNameW(const QString& name);
    /* 100 */ virtual bool RemoveTextureFileName(const std::string& name);
    /* 101 */ virtual int32_t CollectTextureFileNames();
    /* 102 */ virtual bool AddTextureFileNameIfMissingW(const QString& name);
    /* 103 */ virtual bool AddTextureFileNameIfMissing(const std::string& name);

    // ---- texture filter and state ----
    /* 104 */ virtual void SetIntProperty(int32_t word, bool writeThrough, int32_t ignored);
    /* 105 */ virtual int32_t GetIntProperty(bool readThrough);
    /* 106 */ virtual void ApplyTextureFilter(int32_t channel);
    /* 107 */ virtual bool DrawAxisHandles(const HandleRequest* request, bool selecting, CAnimationState* state);
    /* 108 */ virtual void ConvertLegacyTextureProperties();
    /* 109 */ virtual void RequestRebuild();
    /* 110 */ virtual bool IsAttributeAvailable(int32_t id, const QString* name) const;
    /* 111 */ virtual void SetGLRenderState(int32_t stateNumber, CAnimationState* state);
    /* 112 */ virtual bool SetupTextureState(bool enable);
    /* 113 */ virtual void SetVisible(bool visible, int32_t flags);

    // ---- visibility and plain flags ----
    /* 114 */ virtual bool IsVisible();
    /* 115 */ virtual bool ApplyPendingVisibility();
    /* 116 */ virtual bool HoldsFrames() const;
    /* 117 */ virtual void SetHoldsFrames(bool value);
    /* 118 */ virtual bool Reserved118();
    /* 119 */ virtual bool GetEditorKind(int32_t* kind) const;
    /* 120 */ virtual bool IsMaskObject() const;
    /* 121 */ virtual void SetAlphaTrimOn(bool value);
    /* 122 */ virtual bool IsAlphaTrimOn() const;
    /* 123 */ virtual bool ToggleMaskObject();
    /* 124 */ virtual void SetMaskObject(bool mask);
    /* 125 */ virtual void SetSecondMask(bool value);
    /* 126 */ virtual bool IsSecondMask() const;
    /* 127 */ virtual bool IsClip() const;
    /* 128 */ virtual bool GetClipData(void* record);
    /* 129 */ virtual bool SetClipData(const void* record);
    /* 130 */ virtual int32_t GetRenderPassMask() const;
    /* 131 */ virtual bool IsMeshOrCharacter() const;
    /* 132 */ virtual int32_t Reserved132();
    /* 133 */ virtual int32_t Reserved133();
    /* 134 */ virtual QString GetTypeName() const;
    /* 135 */ virtual QString GetOwnerDescription() const;
    /* 136 */ virtual int32_t GetSurfaceCount() const;
    /* 137 */ virtual bool IsPositionLocked() const;
    /* 138 */ virtual void SetPositionLocked(bool value);
    /* 139 */ virtual bool GetShowBoundingBox() const;
    /* 140 */ virtual void SetShowBoundingBox(bool value);
    /* 141 */ virtual void SetSelected(bool value);
    /* 142 */ virtual bool IsSelected();
    /* 143 */ virtual void SetShowRotationCentre(bool value);
    /* 144 */ virtual bool GetShowRotationCentre();

    // ---- editor drawing and effects ----
    /* 145 */ virtual bool DrawOutline(const HandleRequest* request, CGL* gl);
    /* 146 */ virtual void NotifyEffects();
    /* 147 */ virtual void PrepareFrameEffects(int32_t frame);
    /* 148 */ virtual void PreRenderEffects(CNode* node, int32_t first, int32_t second);
    /* 149 */ virtual void OnFilteredDraw(bool end, int32_t argument);
    /* 150 */ virtual void PostRenderEffects(CNode* node, int32_t first, int32_t second);
    /* 151 */ virtual void ApplyNodeEffects(CNode* node);
    /* 152 */ virtual void OnFramePass(CNode* owner, int32_t frame, bool bookkeeping);
    /* 153 */ virtual bool OnInitialKeysWritten();
    /* 154 */ virtual bool OnEffectAdded(orvia::IObjectEffect* effect);
    /* 155 */ virtual bool OnEffectRemoved(orvia::IObjectEffect* effect);
    /* 156 */ virtual void SetReservedWord156(int32_t value);
    /* 157 */ virtual int32_t GetFixedFrontFace() const;
    /* 158 */ virtual void SetFixedFrontFace(int32_t value);
    /* 159 */ virtual uint32_t GetClassSize() const;
    /* 160 */ virtual void SetShowMotionPath(bool show);
    /* 161 */ virtual bool GetShowMotionPath();
    /* 162 */ virtual void SetMotionPath(C3DMotionPath* path);
    /* 163 */ virtual C3DMotionPath* GetMotionPath(bool inherit) const;
    void AdoptMotionPath(std::shared_ptr<C3DMotionPath> path);
    int32_t GetSubElementIndex() const;
    void SetSubElementIndex(int32_t index);
    bool IsSubObjectSelected() const;
    void SetSubObjectSelected(bool selected);
    /* 164 */ virtual void SetMotionPathEditing(bool value);
    /* 165 */ virtual bool GetMotionPathEditing() const;
    /* 166 */ virtual const float* GetStoredMatrix() const;
    /* 167 */ virtual void ApplyExternalAnimation(int32_t frame, int32_t field, bool parent, bool scale, bool rotation,
                                                  bool translation);
    /* 168 */ virtual void* GetExternalDispatch();

    // ---- named properties and updates ----
    /* 169 */ virtual void Refresh();
    /* 170 */ virtual void RegisterByKey(std::map<QString, CPrimitive*>* map);
    /* 171 */ virtual std::unique_ptr<CTemplateData> CreateTemplateData(const QString& key);
    /* 172 */ virtual bool GetStringProperty(QString* text, const QString& name, int32_t index);
    /* 173 */ virtual bool GetInternalProperty(const QString& name, orvia::Variant* value, int32_t index);
    /* 174 */ virtual bool SetStringProperty(const QString& name, const QString& text, int32_t index);
    /* 175 */ virtual bool SetInternalProperty(const QString& name, const orvia::Variant& value, int32_t index);
    /* 176 */ virtual bool RemoveInternalProperty(const QString& name, int32_t index);
    /* 177 */ virtual CPropertyContainer* GetPropertyContainer(int32_t index);
    /* 178 */ virtual int32_t GetTypeId() const;
    /* 179 */ virtual void SetRenderLayerBits(uint8_t bits);
    /* 180 */ virtual uint8_t GetRenderLayerBits() const;
    /* 181 */ virtual int32_t GetRenderTarget() const;
    /* 182 */ virtual bool SetRenderTarget(int32_t layer);

    // ---- masks and layers ----
    /* 183 */ virtual void SetMaskInverted(bool inverted);
    /* 184 */ virtual bool IsMaskInverted() const;
    /* 185 */ virtual void SetMaskInvertedFor(int32_t ignored, bool inverted);
    /* 186 */ virtual bool IsMaskInvertedFor(int32_t ignored) const;
    /* 187 */ virtual bool IsMaskOfLayer(int32_t layer) const;
    /* 188 */ virtual bool IsMaskedOnLayer(int32_t layer) const;
    /* 189 */ virtual CPrimitive* ToggleLayer(int32_t layer);
    /* 190 */ virtual CPrimitive* AddToLayer(int32_t layer);
    /* 191 */ virtual CPrimitive* RemoveFromLayer(int32_t layer);
    /* 192 */ virtual bool SetupMaskStencil(bool begin);
    /* 193 */ virtual int32_t GetStencilRef() const;
    /* 194 */ virtual uint32_t GetStencilMask() const;
    void ApplyMask(bool begin, int32_t maskingMode);
    // The mask word is the flags word: 0 takes no part in masking, bit
    // 0x20 lets the primitive become a mask source (text windows clear
    // it), 0x08 makes a source a luma mask, 0x10 shows a source's ghost.
    // The two setters change their bit only while the word is not 0
    // (PrimitiveMasks.cpp).
    static constexpr uint32_t kMaskWordSourceAllowed = 0x20;
    static constexpr uint32_t kMaskWordLuma = 0x08;
    static constexpr uint32_t kMaskWordGhost = 0x10;
    bool TakesPartInMasking() const;
    bool AllowsMaskSource() const;
    bool IsLumaSource() const;
    void SetLumaSource(bool on);
    bool GetShowSourceGhost() const;
    void SetShowSourceGhost(bool on);
    void ClearMaskLayers();
    /* 195 */ virtual int32_t Update(int32_t region, int32_t source, int32_t operation, void* data);
    /* 196 */ virtual void SetUpdateFlag(bool value);
    /* 197 */ virtual bool GetUpdateFlag() const;
    /* 198 */ virtual bool NeedsUpdate() const;
    /* 199 */ virtual bool RendersFields() const;

    // ---- counters, rebuild and attachments ----
    /* 200 */ virtual int32_t GetMaskPass() const;
    /* 201 */ virtual void ResetMaskPass();
    /* 202 */ virtual void NextMaskPass();
    /* 203 */ virtual void SetGenZarnDL(bool value);
    /* 204 */ virtual bool GetGenZarnDL() const;
    /* 205 */ virtual void SetGenWinDL(bool value);
    /* 206 */ virtual bool GetGenWinDL() const;
    /* 207 */ virtual CPrimitive* GetTextureOwner();
    /* 208 */ virtual bool GetTextureId(uint32_t* texture);
    /* 209 */ virtual bool Reserved209(int32_t* first, int32_t* second);
    /* 210 */ virtual bool Reserved210(int32_t* first, int32_t* second);
    /* 211 */ virtual bool PushTextureMatrix(bool enable);
    /* 212 */ virtual bool BindTexture();
    /* 213 */ virtual bool SetupTexture(int32_t first, int32_t second, int32_t third);
    /* 214 */ virtual void Rebuild();

    // ---- frame, geometry and effects list ----
    /* 215 */ virtual int32_t GetCurrentFrame() const;
    /* 216 */ virtual int32_t GetCurrentField() const;
    /* 217 */ virtual int32_t GetAnimationFrame() const;
    /* 218 */ virtual bool SetReservedWord218(int32_t value);
    /* 219 */ virtual int32_t GetReservedWord218() const;
    /* 220 */ virtual bool HasEffects() const;
    /* 221 */ virtual bool ComputeChildBounds(uint32_t flags);
    /* 222 */ virtual void GetBoundingBox(float* x0, float* x1, float* y0, float* y1, float* z0, float* z1,
                                          bool transformed);
    /* 223 */ virtual bool GetChildTextWindowExtent(float* left, float* right, float* bottom, float* top,
                                                    int32_t ignored, bool parent);
    /* 224 */ virtual bool GetScreenRect(double* left, double* right, double* bottom, double* top,
                                         const int32_t* viewport, const double* modelView, const double* projection);
    /* 225 */ virtual int32_t GetChildrenBounds(float box[6], uint32_t flags);

    // ---- data links, further hooks and element names ----
    /* 226 */ virtual bool OnSetAttribute(int32_t attribute, double* value, CAnimationState* state);
    /* 227 */ virtual bool OnAttributeSet();
    /* 228 */ virtual void SetShowInAltT(bool value);
    /* 229 */ virtual bool GetShowInAltT() const;
    virtual bool GetContinuous() const;
    virtual void SetContinuous(bool on);
    virtual bool SupportsContinuous() const;
    // How the object is anti-aliased: always, as its output channel says, or never.
    static constexpr int32_t kAntiAliasAlways = 0;
    static constexpr int32_t kAntiAliasAsOutput = 1;
    static constexpr int32_t kAntiAliasNever = 2;
    int32_t GetAntiAliasMode() const;
    void SetAntiAliasMode(int32_t mode);
    /* 230 */ virtual bool TakeOverFrom(CPrimitive* source);
    /* 231 */ virtual bool GetDataLink(void* record);
    /* 232 */ virtual bool GetElementName(void* element, int32_t kind, QString* name);
    /* 233 */ virtual bool SetDataLink(int32_t index, const void* record);
    /* 234 */ virtual bool Reserved234(int32_t first, int32_t second);
    /* 235 */ virtual bool Reserved235(int32_t argument);
    /* 236 */ virtual bool SetDataLinkName(const std::string& name);
    /* 237 */ virtual bool SetDataLinkNameW(const QString& name);
    /* 238 */ virtual QString Reserved238();
    /* 239 */ virtual int32_t GetNextDataLink(int32_t position, void* record, uint32_t flags);

    // ---- surfaces and elements: an element is an opaque handle of the subclass;
    // the primitive itself (this) is the element of its own flags ----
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
    /* 258 */ virtual int32_t Reserved258(int32_t argument);
    /* 259 */ virtual void* GetSurfaceTextureRecord(int32_t surfaceIndex, int32_t channel);
    /* 260 */ virtual int32_t Reserved260(int32_t argument);
    /* 261 */ virtual int32_t Reserved261(int32_t first, int32_t second);
    /* 262 */ virtual int32_t Reserved262(int32_t first, int32_t second);
    /* 263 */ virtual void RefreshSurface(int32_t surface, int32_t channel);
    /* 264 */ virtual QString GetElementXmpRule(int32_t surface, int32_t index);
    /* 265 */ virtual QString GetXmpRule();
    /* 266 */ virtual void SetElementXmpRule(int32_t surface, int32_t index, const QString& rule);
    /* 267 */ virtual void SetXmpRule(const QString& rule);
    /* 268 */ virtual void OnActiveTransformChanged();
    /* 269 */ virtual const void* FindObjectByGuid(const QString& guid) const;

    // ---- placement (not a slot of the stored interface) ----
    virtual bool Prepare();
    virtual void SetScalingMode(int32_t mode);
    int32_t GetScalingMode() const;
    virtual int32_t GetProjectedExtents(float extents[6]);

    // ---- texture iteration (not a slot of the stored interface) ----
    virtual void* GetNextTexture(void* after, int32_t* surface, int32_t kind, QString* name);
    virtual bool SetTextureImage(void* texture, int32_t surface, const QString& file);

    // ---- effect image (PrimitiveEffectImage.cpp; not a slot of the stored interface) ----
    QString GetEffectImageName() const;
    virtual CPrimitive* GetEffectImage() const;

    // ---- timeline (not a slot of the stored interface) ----
    virtual bool ShowsChildrenInTimeline() const;

    // ---- owner, scene and output (non-virtual) ----
    CNode* GetOwnerNode() const;
    void SetOwnerNode(CNode* node);
    CPrimitive* GetParentPrimitive() const;
    void SetParentPrimitive(CPrimitive* parent);
    CSceneGraph* GetSceneGraph() const;
    orvia::ISceneOutput* GetFrameBuffer() const;
    bool IsMaskingMode1() const;
    bool IsMaskingMode2() const;
    bool IsMaskingMode3() const;

    bool PushAttrib(uint32_t mask);
    bool PopAttrib();

    void Lock(int32_t = 0, int32_t = 0);
    void Unlock(int32_t = 0, int32_t = 0);

    // ---- attribute ids ----
    static int32_t MakeSurfaceTextureAttributeId(int32_t surface, int32_t channel);
    static int32_t ToSurfaceAttributeId(int32_t baseId, int32_t property);

    // ---- object effects ----
    void AddEffect(std::unique_ptr<orvia::IObjectEffect> effect);
    int32_t InsertObjectEffect(std::unique_ptr<orvia::IObjectEffect> effect, int32_t index);
    orvia::IObjectEffect* AddObjectEffect(int32_t kind);
    int32_t GetEffectCount() const;
    orvia::IObjectEffect* GetEffectAt(int32_t position) const;
    orvia::IObjectEffect* GetEffectAt1(int32_t number) const;
    orvia::IObjectEffect* FindEffectByKind(int32_t kind) const;
    orvia::IObjectEffect* FindObjectEffect(const QString& name) const;
    void ForEachChildPrimitive(const std::function<void(CPrimitive&)>& action) const;
    bool NeedsEffectPass(uint32_t bits) const;
    void ApplyBlendMode(int32_t mode);
    bool EvaluateContentCondition(bool flag);
    bool ApplyContentCondition();
    int32_t MoveEffect(int32_t position, bool up);
    int32_t RemoveEffectAt(int32_t position);
    int32_t GetNextEffectAttributeId(const orvia::IObjectEffect* except) const;
    orvia::IObjectEffect* CreateObjectEffect(int32_t kind);
    void ReleaseEffectResources();
    void CollectTextures(QStringList& names);
    void SetShaderProgram(CGLSLProgram* program);
    CGLSLProgram* GetShaderProgram() const;

    bool IsAnimated();

    // ---- object textures (mask bit 1: the first pair of stamps, bit 2: the second) ----
    int32_t GetObjectTextureCount() const;

    // ---- surface texture sources (PrimitiveTextureSources.cpp) ----
    bool SetPluginTextureSource(int32_t surface, int32_t channel, const QString& name);
    bool SetStreamTextureSource(int32_t surface, int32_t channel, const QString& name);
    bool GetStreamingTexture(const QString& name, orvia::StreamingTexture* texture) const;
    bool SerializeGradient(CArchive& ar, int32_t* textureId, int32_t* word, const QString& name,
                           AnchorRamp* anchors, DrawingCasesDef* drawingCase, int32_t surface, int32_t channel);
    bool GenerateGradientTexture(int32_t* textureId, int32_t* word, const QString& name,
                                 const AnchorRamp& anchors, DrawingCasesDef drawingCase, int32_t surface,
                                 int32_t channel);
    bool RenderRampTexture(int32_t surface, int32_t channel, const AnchorRamp& anchors, DrawingCasesDef drawingCase);
    static QString WithGuidSuffix(const QString& name);
    static void SetTextureTrace(bool on);
    void SetObjectTextureCount(int32_t count);
    void InvalidateObjectTextures(uint32_t mask);
    void StampObjectTextures(uint32_t mask, int32_t frame, int32_t field);
    bool AreObjectTexturesStale(uint32_t mask, int32_t frame, int32_t field) const;
    bool HasUnstampedObjectTexture(uint32_t mask) const;

    // ---- plain state ----
    const QString& GetObjectName() const;
    void SetObjectName(const QString& name);
    int32_t GetTemplateNumber() const;
    void SetTemplateNumber(int32_t number);
    bool IsTemplateCollected() const;
    void SetTemplateCollected(bool collected);
    const QString& GetPropertyKey() const;
    void SetPropertyKey(const QString& key);
    QString GetPropertyKey(bool create, bool clone);
    int32_t GetOwnPropertyIndex() const;
    virtual int32_t ContainerIndex(int32_t index) const;
    bool GetPropertyValue(const QString& ns, const QString& name, orvia::Variant* value, int32_t index);
    bool SetPropertyValue(const QString& ns, const QString& name, const orvia::Variant& value, int32_t index);
    bool RemoveProperty(const QString& ns, const QString& name, int32_t index);
    void OnPropertyChanged(int32_t property);
    void ConvertLegacyRenderProperties();
    void SetDataSourceNamesProperty();
    bool IsRemovable() const;
    void SetRemovable(bool removable);
    uint32_t GetWinDL() const;
    void SetWinDL(uint32_t list);
    uint32_t GetZarnDL() const;
    void SetZarnDL(uint32_t list);
    int32_t GetCullingState() const;
    void SetCullingState(int32_t state);
    void SetExtents(const float extents[6]);
    const std::array<float, 6>& GetExtents() const;
    // ---- axis-handle helpers (PrimitiveEditorDrawing.cpp) ----
    static int32_t GetHandlePickName(int32_t handle, int32_t handleSet);
    static void DrawHandleGlyph(CGL* gl, int32_t kind, bool flag, float size, float detail);
    static void DrawBox(CGL* gl, float hx, float hy, float hz);
    void ComputeAxisDirections(float margin, const float* matrix, const float centre[3]);
    const std::array<float, 9>& GetAxisDirections() const;
    static float GetHandleScale(float size, const float* matrix, const float centre[3]);
    int32_t GetHighlightedAxes() const;
    void SetHighlightedAxes(int32_t axes);
    int32_t GetBlendMode() const;
    float GetPushBack() const;
    void SetPushBack(float pushBack);
    bool GetPolygonOffset() const;
    void SetPolygonOffset(bool on);
    bool GetBoolProperty30() const;
    bool GetCentreRelative() const;
    void SetCentreRelative(bool relative);
    bool GetBoolProperty24() const;
    void SetTransformEnables(bool translation, bool scale, bool rotation, bool inheritParent);
    bool GetTranslationEnabled() const;
    bool GetScaleEnabled() const;
    bool GetRotationEnabled() const;
    bool GetInheritParentEnabled() const;
    int32_t GetHandleMode() const;
    void SetHandleMode(int32_t mode);
    void SetStoredMatrix(const float* matrix);
    void SetParentParts(bool parentParts);
    bool GetParentParts() const;
    bool GetOpacityFromTransparency() const;
    void SetOpacityFromTransparency(bool value);
    int32_t GetInheritedWord() const;
    void SetInheritedWord(int32_t word);
    const TextureChannel& GetTextureChannel(int32_t channel) const;
    void SetAttachment(std::unique_ptr<orvia::IPrimitiveAttachment> attachment);
    void SetContentCondition(std::unique_ptr<orvia::ITransitionCondition> condition);
    bool SetContentCondition(const QString& names, const QString& content, bool braced);
    bool DescribeContentCondition(orvia::ITransitionCondition::Description& out) const;
    std::unique_ptr<orvia::ITransitionCondition> CloneContentCondition() const;
    orvia::ITransitionCondition* GetContentCondition() const;
    C2DObjectEffect* GetAttachedImageEffect() const;
    void SetAttachedImageEffect(C2DObjectEffect* effect);
    void ClearAttachedImageEffect();
    void DisposeAttachedImageEffect();
    orvia::IPropertyManager* GetPropertyManager() const;

    // ---- record (PrimitiveRecord.cpp) ----
    // The version this program writes without / with a content condition.
    static constexpr uint32_t kRecordVersion = 26;
    static constexpr uint32_t kRecordVersionWithCondition = 27;
    static int32_t GetProcessedRecordVersion();
    int32_t GetLoadedRecordVersion() const;
    // Makes the content condition that a record carries (flag bit 0x200000);
    // without a maker such records are refused with bad schema.
    using ContentConditionMaker = std::unique_ptr<orvia::ITransitionCondition> (*)();
    static void SetContentConditionMaker(ContentConditionMaker maker);
    static std::unique_ptr<orvia::ITransitionCondition> MakeContentCondition();
    static void SetFlashCodeBase(const QString& address);
    void SetDesignSize(int32_t width, int32_t height);
    int32_t GetDesignWidth() const;
    int32_t GetDesignHeight() const;
    const std::array<float, 9>& GetTransformGroup() const;
    void SetTransformGroup(const std::array<float, 9>& group);
    uint32_t GetPolygonMode() const;
    uint32_t GetCullMode() const;
    int32_t GetMultisampleMode() const;
    bool GetLighting() const;
    bool GetDepthTest() const;
    bool GetDepthWrite() const;
    bool GetSeparateSpecular() const;
    void SetLighting(bool on);
    void SetDepthTest(bool on);
    void SetDepthWrite(bool on);
    uint32_t GetFrontFace() const;
    void SetBlendMode(int32_t mode);
    uint32_t GetTextureWrap() const;
    uint32_t GetTexGenMode() const;
    void SetTexGenMode(uint32_t mode);
    bool GetReflectionMapFlag() const;
    bool GetEyeLinearFlag() const;
    void SetLegacyTexGenFlags(bool reflectionMap, bool eyeLinear);
    int32_t GetObsoleteWord() const;
    void SetObsoleteWord(int32_t word);
    int32_t GetRemoteUpdate() const;
    int32_t GetExternalUpdate() const;
    int32_t GetWordAfterUpdateFlags() const;
    void SetUpdateWords(int32_t remote, int32_t external, int32_t after);
    bool GetVisibleFlag() const;
    void SetVisibleFlag(bool visible);
    bool GetCompositeTransform() const;
    void SetCompositeTransform(bool on);
    int32_t GetOptionWord() const;
    bool GetByteOption() const;
    void SetByteOption(bool on);
    void SetFlagsWord(uint32_t flags);
    bool IsDynamic() const;
    void SetDynamic(bool on);
    bool IsTextured() const;
    void SetTextured(bool on);
    bool GetPerSurfaceTextureAttributes() const;
    void SetPerSurfaceTextureAttributes(bool on);

    // ---- drawing (PrimitiveDraw.cpp) ----
    void SetPassSuppression(uint32_t word);
    uint32_t GetPassSuppression() const;
    void SetSuppressionOverride(bool on);
    void SetStrict(bool strict);
    bool IsStrict() const;
    void SetDrawObjectDefault(bool draw);
    void SetDrawObject(bool draw);
    bool GetDrawObject() const;
    void SetTexturing(bool on);
    bool IsTexturing() const;
    void SetCullMode(uint32_t mode);
    void SetPolygonMode(uint32_t mode);
    void SetMultisampleMode(int32_t mode);
    void SetSeparateSpecular(bool on);
    void SetFrontFace(uint32_t face);
    uint32_t GetPickName() const;
    void ApplyRenderState(bool restore, CAnimationState* state);
    uint32_t GetEffectiveFrontFace(CAnimationState* state) const;
    double GetCumulativeScale(CAnimationState* state) const;

    // ---- bounds (PrimitiveBounds.cpp) ----
    // Bounds flags: 0x04 in the parent's space, 0x08 window coordinates,
    // 0x20 visible children only, 0x80 children at their transformation's start.
    static constexpr uint32_t kBoundsParentSpace = 0x04;
    static constexpr uint32_t kBoundsVisibleOnly = 0x20;
    static constexpr uint32_t kBoundsFromStart = 0x80;
    static void MakeEmptyBox(float box[6]);
    static bool IsEmptyBox(const float box[6]);
    static void UnionBox(float box[6], const float other[6]);
    void TransformBoundingBox(float box[6]);
    static constexpr uint32_t kBoundsWindow = 0x08;
    int32_t DrawBoundingBox(float box[6], uint32_t flags, CAnimationState* state);
    CS GetOutputRect() const;
    static void SetDefaultOutputRect(const CS& standard);
    static CS GetDefaultOutputRect();
    bool SetItemResolution(const CS& standard);
    static CS GetLastItemResolution();

protected:
    void SetTypeId(int32_t typeId);
    void SetRenderPassMask(int32_t mask);
    CTransformation* ActiveTransformation() const;

private:
    struct Data; // the state and the private steps (PrimitivePrivate.h: this folder only)
    const std::unique_ptr<Data> d;
};
