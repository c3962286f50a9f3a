#pragma once

// CPrimitive::Data: the primitive's state, kept out of the public header so
// that the files that only call or derive from CPrimitive do not read it.
// Only the files of this folder include it. Everything but the pending
// visibility (atomic) and the lock is used on the thread that renders or
// edits the scene, under the scene lock.

#include "scene/primitive/Primitive.h"

#include "scene/ports/TransitionRules.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

class C2DObjectEffect;
class C3DMotionPath;
class CGLSLProgram;

struct CPrimitive::Data
{
    Data(CPrimitive& primitive, bool property24);
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // The private steps of the primitive's operations.
    void ShowLinkedNode(bool visible, int32_t flags);
    bool IsStepSuppressed(uint32_t bit, bool showAll) const;
    void DrawStrict(CSceneGraph* scene, CAnimationState* state, const int32_t* frame, int32_t field);
    void DrawNormal(CSceneGraph* scene, bool showAll, CAnimationState* state, const int32_t* frame,
                    int32_t field);
    bool DrawGuarded(CAnimationState* state, const int32_t* frame, int32_t field);
    void ResetTextureMatrix(bool always);
    void ApplyBlend(bool restore);
    void ApplyDepth(bool restore);
    void ApplySelectiveLighting(bool restore);
    void ApplyMaskAsMask(bool begin, CSceneGraph& scene);
    void CompositeMaskTarget(CSceneGraph& scene);
    void SetDepthTestFor(bool on);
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

    CPrimitive& q;

    bool m_boolProperty24;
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
