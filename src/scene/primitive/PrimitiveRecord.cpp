// CPrimitive's base record (docs/formats/primitive.md): the common fields
// that every primitive stores ahead of its own record. The store writes
// version 26 (27 with a content condition); the load accepts every version
// from 1 and gates each field by it.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"

#include "gl/CS.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/log/Logger.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/ObjectEffectHooks.h"
#include "scene/ports/PlayItemProperties.h"
#include "scene/ports/TransitionRules.h"
#include "scene/primitive/3DMotionPath.h"
#include "scene/primitive/MyMapStringToOb.h"
#include "scene/primitive/RecordPart.h"

#include <atomic>
#include <mutex>

namespace {

using orvia::archive::ReadDword;
using orvia::archive::ReadDwordFlagNonZero;
using orvia::archive::ReadLong;
using orvia::archive::ReadLongFlagPositive;

// Flag-word bits.
enum : uint32_t {
    kBitProperty24 = 0x1,
    kBitProperty31 = 0x2,
    kBitProperty30 = 0x4,
    kBitVisible = 0x8,
    kBitFlag116 = 0x10,
    kBitFlag137 = 0x20,
    kBitReflectionMap = 0x40,
    kBitEyeLinear = 0x80,
    kBitFlag196 = 0x100,
    kBitCompositeTransform = 0x200,
    kBitTextureNameCollection = 0x400,
    kBitShowInAltT = 0x800,
    kBitFlagByte = 0x1000,
    kBitOptionWord = 0x2000,
    kBitPerSurfaceAttributes = 0x4000,
    kBitByteOptionCleared = 0x8000,
    kBitMaskObject = 0x10000,
    kBitDesignSize = 0x20000,
    kBitFlags08 = 0x40000,
    kBitFlags10 = 0x80000,
    kBitObsoleteWord = 0x100000,
    kBitContentCondition = 0x200000,
};

constexpr uint32_t kGlFill = 0x1B02;
constexpr uint32_t kGlClamp = 0x2900;
constexpr uint32_t kGlEyeLinear = 0x2400;
constexpr uint32_t kGlSphereMap = 0x2402;
constexpr uint32_t kGlReflectionMap = 0x8512;
// The message-file version from which the interactive-TV link of newer records is read.
constexpr uint32_t kItvFileVersion = 14;
constexpr const char* kItvNamespace = "Pelmar.Orvia.ITV.Engine.1::ITV Properties";

std::mutex s_codeBaseLock; // guards s_flashCodeBase
// Configured by the application (the player control's cabinet address with
// its "#version=5,0,0,0" suffix); empty until then.
QString s_flashCodeBase;

QString GetFlashCodeBase()
{
    std::lock_guard<std::mutex> guard(s_codeBaseLock);
    return s_flashCodeBase;
}

std::atomic<int32_t> s_processedVersion{CPrimitive::kRecordVersion};
std::atomic<CPrimitive::ContentConditionMaker> s_conditionMaker{nullptr};

void WriteBool(CArchive& ar, bool value)
{
    ar << static_cast<uint32_t>(value ? 1 : 0);
}

[[noreturn]] void Refuse(int cause, const char* format, int32_t value)
{
    CLogger::Instance().Log(7, "Primitive Load", format, value);
    throw CArchiveException(cause);
}

} // namespace

// The version of the primitive record this process stores or loads now
// (subclass records read it after the base record).
int32_t CPrimitive::GetProcessedRecordVersion()
{
    return s_processedVersion.load(std::memory_order_acquire);
}

void CPrimitive::SetContentConditionMaker(ContentConditionMaker maker)
{
    s_conditionMaker.store(maker, std::memory_order_release);
}

// A new condition from the maker; null without one.
std::unique_ptr<orvia::ITransitionCondition> CPrimitive::MakeContentCondition()
{
    const ContentConditionMaker maker = s_conditionMaker.load(std::memory_order_acquire);
    return maker ? maker() : nullptr;
}

// The download address of the player control that an old record's
// Flash link is converted to (a configuration value).
void CPrimitive::SetFlashCodeBase(const QString& address)
{
    std::lock_guard<std::mutex> guard(s_codeBaseLock);
    s_flashCodeBase = address;
}

void CPrimitive::SetDesignSize(int32_t width, int32_t height)
{
    d->m_designWidth = width;
    d->m_designHeight = height;
}

void CPrimitive::SetLegacyTexGenFlags(bool reflectionMap, bool eyeLinear)
{
    d->m_reflectionMap = reflectionMap;
    d->m_eyeLinear = eyeLinear;
}

void CPrimitive::SetUpdateWords(int32_t remote, int32_t external, int32_t after)
{
    d->m_remoteUpdate = remote;
    d->m_externalUpdate = external;
    d->m_wordAfterUpdateFlags = after;
}

// The primitive record (docs/formats/primitive.md): stores when the
// archive stores, loads otherwise (PrimitiveRecord.cpp).
void CPrimitive::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        d->StoreRecord(ar);
    } else {
        d->LoadRecord(ar);
    }
}

// ---------------------------------------------------------------------------
// Flag word

uint32_t CPrimitive::Data::MakeFlagWord() const
{
    const int32_t exportMode = CSceneGraph::GetNodeExportMode();
    uint32_t word = 0;
    const auto set = [&word](uint32_t bit, bool on) { word |= on ? bit : 0u; };
    set(kBitProperty24, m_boolProperty24);
    set(kBitProperty31, m_boolProperty31);
    set(kBitProperty30, m_boolProperty30);
    set(kBitVisible, m_visible);
    set(kBitFlag116, m_holdsFrames);
    set(kBitFlag137, m_positionLocked);
    set(kBitReflectionMap, m_reflectionMap);
    set(kBitEyeLinear, m_eyeLinear);
    set(kBitFlag196, m_updateFlag);
    set(kBitCompositeTransform, m_compositeTransform);
    set(kBitTextureNameCollection, m_textureNameCollection != 0);
    set(kBitShowInAltT, q.GetShowInAltT());
    set(kBitFlagByte, m_flagWordBit1000);
    set(kBitOptionWord, m_optionWord != 0);
    set(kBitPerSurfaceAttributes, m_perSurfaceTextureAttributes);
    set(kBitByteOptionCleared, !m_byteOption);
    set(kBitMaskObject, m_maskObject);
    set(kBitDesignSize, exportMode == 1 || exportMode == 2);
    set(kBitFlags08, (q.GetFlags() & 0x08) != 0);
    set(kBitFlags10, (q.GetFlags() & 0x10) != 0);
    set(kBitObsoleteWord, m_obsoleteWord != 0);
    set(kBitContentCondition, m_contentCondition != nullptr);
    return word;
}

void CPrimitive::Data::ApplyFlagWord(uint32_t word)
{
    const auto has = [word](uint32_t bit) { return (word & bit) != 0; };
    m_flagWord = word;
    m_boolProperty24 = has(kBitProperty24);
    m_boolProperty31 = has(kBitProperty31);
    m_boolProperty30 = has(kBitProperty30);
    m_visible = has(kBitVisible);
    m_holdsFrames = has(kBitFlag116);
    m_positionLocked = has(kBitFlag137);
    m_reflectionMap = has(kBitReflectionMap);
    if (m_reflectionMap) {
        m_texGenMode = kGlReflectionMap;
    }
    // Applied after the reflection map, so that eye-linear wins.
    m_eyeLinear = has(kBitEyeLinear);
    if (m_eyeLinear) {
        m_texGenMode = kGlEyeLinear;
    }
    m_updateFlag = has(kBitFlag196);
    m_compositeTransform = has(kBitCompositeTransform);
    m_textureNameCollection = has(kBitTextureNameCollection) ? 1 : 0;
    q.SetShowInAltT(has(kBitShowInAltT));
    m_flagWordBit1000 = has(kBitFlagByte);
    m_optionWord = has(kBitOptionWord) ? 1 : 0;
    m_perSurfaceTextureAttributes = has(kBitPerSurfaceAttributes);
    m_byteOption = !has(kBitByteOptionCleared);
    m_maskObject = has(kBitMaskObject);
    // The flags word keeps its two bits in step only while it carries any bit.
    if (q.GetFlags() != 0) {
        m_flags = has(kBitFlags08) ? (m_flags | 0x08u) : (m_flags & ~0x08u);
        m_flags = has(kBitFlags10) ? (m_flags | 0x10u) : (m_flags & ~0x10u);
    }
}

// ---------------------------------------------------------------------------
// Store

void CPrimitive::Data::StoreRecord(CArchive& ar)
{
    q.CollectTextureFileNames();
    q.SetDataSourceNamesProperty();
    const uint32_t version = m_contentCondition ? kRecordVersionWithCondition : kRecordVersion;
    ar << version;
    s_processedVersion.store(static_cast<int32_t>(version), std::memory_order_release);
    const uint32_t flagWord = MakeFlagWord();
    ar << static_cast<int32_t>(flagWord);
    StorePropertyKey(ar);
    ar << m_renderLayerBits;
    WriteBool(ar, m_maskInverted);
    ar << static_cast<uint32_t>(0); // skip count
    WriteBool(ar, m_showMotionPath);
    WriteBool(ar, m_showRotationCentre);
    StoreEffects(ar);
    ar << m_polygonMode << m_cullMode << static_cast<uint32_t>(m_multisampleMode);
    WriteBool(ar, m_lighting);
    WriteBool(ar, m_depthTest);
    WriteBool(ar, m_depthWrite);
    WriteBool(ar, m_separateSpecular);
    ar << static_cast<uint32_t>(m_remoteUpdate) << static_cast<uint32_t>(m_externalUpdate)
       << static_cast<uint32_t>(m_wordAfterUpdateFlags);
    const TextureChannel& first = m_textureChannels[0];
    WriteBool(ar, first.flags[0]);
    WriteBool(ar, first.flags[1]);
    WriteBool(ar, first.flags[2]);
    ar << m_textureWrap << m_texGenMode;
    for (int index : {0, 1, 2, 6, 7, 8, 3, 4, 5}) {
        ar << m_transformGroup[static_cast<size_t>(index)];
    }
    ar << m_frontFace << m_fixedFrontFace << m_dynamicObjectTextures << m_blendMode;
    if (flagWord & kBitDesignSize) {
        StoreDesignSize(ar);
    }
    if (flagWord & kBitObsoleteWord) {
        ar << static_cast<uint32_t>(m_obsoleteWord);
    }
    if (m_contentCondition) {
        auto* part = dynamic_cast<orvia::IRecordPart*>(m_contentCondition.get());
        if (!part) {
            Refuse(CArchiveException::generic, "The content condition of a primitive of type %d has no record",
                   q.GetTypeId());
        }
        part->Serialize(ar);
    }
}

void CPrimitive::Data::StorePropertyKey(CArchive& ar)
{
    orvia::IPropertyManager* manager = q.GetPropertyManager();
    const bool found = !m_propertyKey.isEmpty() && manager && manager->HasContainer(m_propertyKey);
    if (!found) {
        m_propertyKey.clear();
    }
    ar << m_propertyKey.toStdString();
    // A message file's archive belongs to its document, which stores the
    // containers itself; memory copies and node streams carry them inline.
    if (found && ar.m_pDocument == nullptr) {
        auto* records = dynamic_cast<orvia::IPropertyContainerRecords*>(manager);
        if (!records) {
            Refuse(CArchiveException::generic, "The property container of a primitive of type %d cannot be stored",
                   q.GetTypeId());
        }
        records->StoreContainer(m_propertyKey, ar);
    }
}

void CPrimitive::Data::StoreEffects(CArchive& ar)
{
    // Every effect must be able to write itself before anything is written.
    for (const auto& effect : m_effects) {
        if (!dynamic_cast<orvia::IRecordPart*>(effect.get())) {
            Refuse(CArchiveException::generic, "Object effect type %d cannot be stored", effect->GetKind());
        }
    }
    ar << static_cast<uint32_t>(m_effects.size());
    for (const auto& effect : m_effects) {
        ar << static_cast<uint32_t>(effect->GetKind());
        dynamic_cast<orvia::IRecordPart*>(effect.get())->Serialize(ar);
    }
}

void CPrimitive::Data::StoreDesignSize(CArchive& ar)
{
    if (m_designWidth != 0 && m_designHeight != 0) {
        ar << static_cast<uint32_t>(m_designWidth) << static_cast<uint32_t>(m_designHeight);
        return;
    }
    // Without a design size the raster of the output canvas the primitive
    // plays on stands in, so that a copy keeps the size it was laid out at.
    const CS raster = q.GetOutputRect();
    ar << static_cast<uint32_t>(raster.width) << static_cast<uint32_t>(raster.height);
}

// ---------------------------------------------------------------------------
// Load

void CPrimitive::Data::LoadRecord(CArchive& ar)
{
    const uint32_t version = ReadDword(ar);
    m_recordVersion = static_cast<int32_t>(version);
    m_motionPath = nullptr;
    s_processedVersion.store(static_cast<int32_t>(version), std::memory_order_release);
    m_flagWord = 0;
    if (version >= 21) {
        ApplyFlagWord(static_cast<uint32_t>(ReadLong(ar)));
    } else {
        LoadPreFlagWordFlags(ar, version);
    }
    // The message file's version; reading it clears it, so it is put back.
    const uint32_t fileVersion = ar.GetObjectSchema();
    ar.SetObjectSchema(fileVersion);
    if (version == 5 || (version > 5 && fileVersion == kItvFileVersion)) {
        LoadItvLink(ar);
    }
    if (version == 6 || version == 7 || (version == 8 && fileVersion != kItvFileVersion)) {
        LoadLegacyPropertyMap(ar, version);
    }
    if (version >= 8 && version < 21) {
        const bool reflectionMap = ReadLongFlagPositive(ar);
        const bool eyeLinear = ReadLongFlagPositive(ar);
        q.SetLegacyTexGenFlags(reflectionMap, eyeLinear);
        if (reflectionMap) {
            m_texGenMode = kGlReflectionMap;
        }
        if (eyeLinear) {
            m_texGenMode = kGlEyeLinear;
        }
    }
    if (version == 9) {
        Refuse(CArchiveException::badSchema, "Primitive record version %d is refused", 9);
    }
    if (version >= 10) {
        LoadPropertyKey(ar);
    }
    if (version >= 11) {
        uint8_t layers = 0;
        ar >> layers;
        q.SetRenderLayerBits(layers);
        q.SetMaskInverted(ReadDwordFlagNonZero(ar));
        LoadSkip(ar);
    }
    if (version >= 12) {
        if (version < 20 && ReadDword(ar) != 0) {
            LoadMotionPath(ar);
        }
        q.SetShowMotionPath(ReadLongFlagPositive(ar));
        q.SetShowRotationCentre(ReadLongFlagPositive(ar));
    }
    if (version >= 13) {
        LoadEffects(ar);
    }
    LoadRenderState(ar, version);
    LoadTextureState(ar, version);
    LoadTail(ar, version);
}

void CPrimitive::Data::LoadPreFlagWordFlags(CArchive& ar, uint32_t version)
{
    m_boolProperty24 = ReadLongFlagPositive(ar);
    m_boolProperty31 = ReadLongFlagPositive(ar);
    m_boolProperty30 = ReadLongFlagPositive(ar);
    m_visible = true;
    if (version >= 2) {
        m_visible = ReadLongFlagPositive(ar);
    }
    q.SetHoldsFrames(version >= 3 ? ReadLongFlagPositive(ar) : false);
    if (version >= 4) {
        q.SetPositionLocked(ReadLongFlagPositive(ar));
    }
}

void CPrimitive::Data::LoadLegacyPropertyMap(CArchive& ar, uint32_t version)
{
    auto map = std::make_unique<CMyMapStringToOb>();
    map->Serialize(ar);
    // Version 6 named its namespaces without the owner's ProgID.
    if (version == 6) {
        for (const QString& name : map->GetKeys()) {
            if (name == QStringLiteral("ITV Properties")) {
                map->RenameKey(name, QString::fromLatin1(kItvNamespace));
            } else if (!name.contains(QStringLiteral("::"))) {
                map->RenameKey(name, QStringLiteral("::") + name);
            }
        }
    }
    orvia::IPropertyManager* manager = q.GetPropertyManager();
    if (!manager) {
        // The map has been read in full, so the rest of the record still
        // lines up; only the old properties are lost.
        CLogger::Instance().Log(3, "Primitive Load",
                                "The old properties of a primitive of type %d are dropped: no property manager",
                                q.GetTypeId());
        return;
    }
    auto* records = dynamic_cast<orvia::IPropertyContainerRecords*>(manager);
    if (!records) {
        Refuse(CArchiveException::badSchema, "The old properties of a primitive of type %d cannot be converted",
               q.GetTypeId());
    }
    m_propertyKey = records->ImportLegacyMap(&q, std::move(map));
}

void CPrimitive::Data::LoadMotionPath(CArchive& ar)
{
    auto path = std::make_shared<C3DMotionPath>(&q);
    path->Serialize(ar);
    m_loadedMotionPath = std::move(path);
    q.SetMotionPath(m_loadedMotionPath.get());
}

void CPrimitive::Data::LoadItvLink(CArchive& ar)
{
    std::string target;
    ar >> target;
    const uint32_t enable = ReadDword(ar);
    std::string kind;
    ar >> kind;
    const QString ns = QString::fromLatin1(kItvNamespace) + QStringLiteral("::");
    const auto setText = [this, &ns](const char* name, const QString& text) {
        q.SetStringProperty(ns + QString::fromLatin1(name), text, 0);
    };
    const QString linkTarget = QString::fromStdString(target);
    setText("Enable", enable != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (kind == "HRef") {
        setText("Link", QStringLiteral("Yes"));
        setText("Link.Yes.HRef", linkTarget);
    } else if (kind == "Flash") {
        setText("Link", QStringLiteral("No"));
        setText("Type", QStringLiteral("Object"));
        setText("Type.Object.1.ClassID", QStringLiteral("ShockwaveFlash.ShockwaveFlash"));
        setText("Type.Object.1.CodeBase", GetFlashCodeBase());
        setText("Type.Object.1.Text", QStringLiteral("<PARAM NAME=\"MOVIE\" VALUE=\"%1\">").arg(linkTarget)
                                          + QStringLiteral("<PARAM NAME=\"PLAY\" VALUE=\"true\">"
                                                           "<PARAM NAME=\"LOOP\" VALUE=\"true\">"
                                                           "<PARAM NAME=\"QUALITY\" VALUE=\"high\">"));
    }
}

void CPrimitive::Data::LoadPropertyKey(CArchive& ar)
{
    orvia::IPropertyManager* manager = q.GetPropertyManager();
    if (manager && !m_propertyKey.isEmpty()) {
        manager->RemoveContainer(m_propertyKey, 0);
    }
    std::string key;
    ar >> key;
    m_propertyKey = QString::fromStdString(key);
    if (ar.m_pDocument != nullptr || m_propertyKey.isEmpty()) {
        return;
    }
    auto* records = dynamic_cast<orvia::IPropertyContainerRecords*>(manager);
    if (!records) {
        // Without a manager that reads container records the inline record
        // cannot be passed over: its length is not stored.
        Refuse(CArchiveException::badSchema, "The property container of a primitive of type %d cannot be read",
               q.GetTypeId());
    }
    m_propertyKey = records->LoadContainer(m_propertyKey, ar);
}

void CPrimitive::Data::LoadSkip(CArchive& ar)
{
    const uint32_t skip = ReadDword(ar);
    if (skip == 0) {
        return;
    }
    try {
        ar.Flush();
        CFile* file = ar.GetFile();
        if (!file) {
            throw CArchiveException(CArchiveException::badSchema);
        }
        const uint64_t target = file->GetPosition() + skip;
        if (target > file->GetLength()) {
            throw CArchiveException(CArchiveException::endOfFile);
        }
        file->Seek(static_cast<int64_t>(skip), CFile::current);
    } catch (const CArchiveException&) {
        throw;
    } catch (...) {
        throw CArchiveException(CArchiveException::badSchema);
    }
}

void CPrimitive::Data::LoadEffects(CArchive& ar)
{
    const uint32_t count = ReadDword(ar);
    for (uint32_t index = 0; index < count; ++index) {
        const int32_t kind = ReadLong(ar);
        if (kind == 0) {
            continue;
        }
        orvia::IObjectEffect* effect = q.CreateObjectEffect(kind);
        auto* part = dynamic_cast<orvia::IRecordPart*>(effect);
        if (!part) {
            delete effect;
            Refuse(CArchiveException::badSchema, "Unknown object effect type %d", kind);
        }
        std::unique_ptr<orvia::IObjectEffect> owned(effect);
        CLogger::Instance().Log(1, "Primitive Load", "Serializing object effect \"%s\" (type=%d)",
                                effect->GetName().toUtf8().constData(), kind);
        part->Serialize(ar);
        // Only a whole effect joins the list; it keeps the attribute block it
        // read, or takes the next one.
        q.InsertObjectEffect(std::move(owned), -1);
    }
}

void CPrimitive::Data::LoadRenderState(CArchive& ar, uint32_t version)
{
    if (version >= 14) {
        m_polygonMode = static_cast<uint32_t>(ReadLong(ar));
        m_cullMode = ReadDword(ar);
        m_multisampleMode = ReadLong(ar);
        m_lighting = ReadDwordFlagNonZero(ar);
        m_depthTest = ReadDwordFlagNonZero(ar);
        m_depthWrite = ReadDwordFlagNonZero(ar);
        m_separateSpecular = ReadDwordFlagNonZero(ar);
    } else {
        m_polygonMode = kGlFill;
        m_cullMode = 0;
        m_multisampleMode = 1;
        m_lighting = true;
        m_depthTest = false;
        m_depthWrite = false;
        m_separateSpecular = false;
        switch (q.GetTypeId()) {
        case orvia::ptype::Character3D:
        case orvia::ptype::WavefrontObject:
        case orvia::ptype::StudioObject:
        case orvia::ptype::PictureObject:
            m_lighting = m_depthTest = m_depthWrite = true;
            break;
        case orvia::ptype::Image2D:
        case orvia::ptype::TextWindow:
        case orvia::ptype::AnimatedElement:
        case orvia::ptype::Flipbook:
        case orvia::ptype::Media:
            m_lighting = m_depthTest = m_depthWrite = false;
            break;
        default:
            break;
        }
        q.ConvertLegacyRenderProperties();
    }
    if (version >= 15) {
        m_remoteUpdate = ReadDwordFlagNonZero(ar) ? 1 : 0;
        m_externalUpdate = ReadDwordFlagNonZero(ar) ? 1 : 0;
        m_wordAfterUpdateFlags = ReadDwordFlagNonZero(ar) ? 1 : 0;
    } else {
        q.SetUpdateWords(0, 0, -1);
    }
}

void CPrimitive::Data::LoadTextureState(CArchive& ar, uint32_t version)
{
    TextureChannel& first = m_textureChannels[0];
    if (version >= 16) {
        first.flags[0] = ReadDwordFlagNonZero(ar);
        if (first.flags[0]) {
            m_texGenMode = kGlSphereMap;
        }
        first.flags[1] = ReadDwordFlagNonZero(ar);
        if (first.flags[1]) {
            m_texGenMode = kGlEyeLinear;
        }
        const uint32_t wrap = ReadDword(ar);
        first.flags[2] = wrap != 0;
        if (wrap != 1) {
            m_textureWrap = kGlClamp;
        }
    }
    if (version == 17) {
        m_legacyTextureFilter = ReadLong(ar);
        return;
    }
    m_legacyTextureFilter = 0;
    if (version >= 19) {
        m_textureWrap = static_cast<uint32_t>(ReadLong(ar));
        m_texGenMode = static_cast<uint32_t>(ReadLong(ar));
    }
}

void CPrimitive::Data::LoadTail(CArchive& ar, uint32_t version)
{
    if (version >= 22) {
        for (int index : {0, 1, 2, 6, 7, 8, 3, 4, 5}) {
            ar >> m_transformGroup[static_cast<size_t>(index)];
        }
    }
    if (version >= 23) {
        m_frontFace = ReadDword(ar);
    }
    if (version <= 21) {
        m_fixedFrontFace = 1;
    } else if (version >= 24) {
        m_fixedFrontFace = ReadLong(ar);
    }
    if (version >= 25) {
        m_dynamicObjectTextures = ReadLong(ar);
    }
    if (version >= 26) {
        m_blendMode = ReadLong(ar);
    }
    m_textureFilterWord = q.GetIntProperty(true);
    LoadFlagWordTail(ar);
}

void CPrimitive::Data::LoadFlagWordTail(CArchive& ar)
{
    if (m_flagWord & kBitDesignSize) {
        m_designWidth = ReadLong(ar);
        m_designHeight = ReadLong(ar);
    }
    if (m_flagWord & kBitObsoleteWord) {
        ReadDword(ar);
    }
    m_obsoleteWord = 0;
    if (m_flagWord & kBitContentCondition) {
        std::unique_ptr<orvia::ITransitionCondition> condition = q.MakeContentCondition();
        auto* part = dynamic_cast<orvia::IRecordPart*>(condition.get());
        if (!part) {
            Refuse(CArchiveException::badSchema, "The content condition of a primitive of type %d cannot be read",
                   q.GetTypeId());
        }
        part->Serialize(ar);
        condition->PrimitiveRecordRead();
        m_contentCondition = std::move(condition);
    }
}
