// CPrimitive's named properties (kept by the scene's property manager under
// the primitive's property key), the texture-filter word, the typed property
// slots, the texture-file-name list and the older-message conversions.

#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitivePrivate.h"
#include "scene/primitive/TemplateData.h"

#include "core/strings/StringConversions.h"
#include "gl/TexFilter.h"
#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/PlayItemProperties.h"

namespace {

const QString kInternalNamespace = QStringLiteral("Pelmar.Orvia::Internal Properties");
const QString kTextureFilter = QStringLiteral("_Texture Filter");
const QString kTextureFileList = QStringLiteral("_3D Object Texture Filename Array");
const QString kDataSourceNames = QStringLiteral("_2D DSNs");

constexpr int32_t kObjectIndex = -1;
// The index of a text window itself.
constexpr int32_t kWindowIndex = 1000;

constexpr uint32_t kGlNearest = 0x2600;
constexpr uint32_t kGlLinear = 0x2601;
constexpr uint32_t kGlLinearMipmapLinear = 0x2703;
constexpr uint32_t kGlBack = 0x0405;
constexpr uint32_t kGlLine = 0x1B01;

// Kind of per-surface attribute of the texture properties; -1 for others.
int32_t TextureKindOf(int32_t property)
{
    switch (property) {
    case 16: return 0;
    case 17: return 1;
    case 18: return 2;
    case 19: return 3;
    case 20: return 4;
    case 45: return 6;
    case 46: return 7;
    default: return -1;
    }
}

// The shared attribute of a texture property for channel 0..3; -1 when it has none.
int32_t SharedTextureAttribute(int32_t property, int32_t channel)
{
    if (channel < 0 || channel > 3) {
        return -1;
    }
    switch (property) {
    case 16: return orvia::attr::TexXScale + channel;
    case 17: return orvia::attr::TexYScale + channel;
    case 18: return orvia::attr::Tex1XPos + channel;
    case 19: return orvia::attr::Tex1YPos + channel;
    case 20: return orvia::attr::TexRot + channel;
    default: return -1;
    }
}

bool TextOf(const orvia::Variant& value, QString* text)
{
    return value.ChangeTypeToString(text) >= 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Named properties

// 1000 for text windows, -1 for every other primitive.
int32_t CPrimitive::GetOwnPropertyIndex() const
{
    return GetRenderPassMask() == orvia::ptype::kMaskTextWindow ? kWindowIndex : kObjectIndex;
}

CPropertyContainer* CPrimitive::GetPropertyContainer(int32_t index)
{
    orvia::IPropertyManager* manager = GetPropertyManager();
    if (!manager) {
        return nullptr;
    }
    if (d->m_propertyKey.isEmpty()) {
        d->m_propertyKey = manager->CreateContainerForPrimitive(this);
        if (d->m_propertyKey.isEmpty()) {
            return nullptr;
        }
    }
    return manager->GetContainer(d->m_propertyKey, ContainerIndex(index));
}

// The container index that a property index stands for: the base keeps
// one container (-1) whatever the index; text windows translate the
// window-level index 1000 to -1 and keep their elements' indices.
int32_t CPrimitive::ContainerIndex(int32_t) const
{
    // The base keeps one container for the whole object.
    return kObjectIndex;
}

// With `clone` and a key, the container is copied under a new key first;
// an empty key (with `create`) or a failed clone gets a new container.
QString CPrimitive::GetPropertyKey(bool create, bool clone)
{
    orvia::IPropertyManager* manager = GetPropertyManager();
    bool cloneFailed = false;
    if (clone && !d->m_propertyKey.isEmpty()) {
        const QString copy = manager ? manager->CloneContainer(d->m_propertyKey) : QString();
        cloneFailed = copy.isEmpty();
        d->m_propertyKey = copy;
    }
    if ((d->m_propertyKey.isEmpty() && create) || cloneFailed) {
        d->m_propertyKey.clear();
        GetPropertyContainer(kObjectIndex);
    }
    return d->m_propertyKey;
}

bool CPrimitive::Data::EnsurePropertyContainer(int32_t index)
{
    orvia::IPropertyManager* manager = q.GetPropertyManager();
    if (!manager) {
        return false;
    }
    if (!m_propertyKey.isEmpty() && manager->HasContainer(m_propertyKey)) {
        return true;
    }
    // A key whose container has gone is given a fresh one.
    m_propertyKey.clear();
    q.GetPropertyContainer(index);
    return !m_propertyKey.isEmpty();
}

// Named values of the primitive's container (made when missing). Setting
// a value on a primitive embedded in a media primitive sets it there first.
bool CPrimitive::GetPropertyValue(const QString& ns, const QString& name, orvia::Variant* value, int32_t index)
{
    if (!value || !d->EnsurePropertyContainer(index)) {
        return false;
    }
    return GetPropertyManager()->GetPropertyValue(d->m_propertyKey, ContainerIndex(index), ns, name, value);
}

bool CPrimitive::SetPropertyValue(const QString& ns, const QString& name, const orvia::Variant& value,
                                  int32_t index)
{
    if (d->m_parentPrimitive && d->m_parentPrimitive->GetTypeId() == orvia::ptype::Media) {
        d->m_parentPrimitive->SetPropertyValue(ns, name, value, index);
    }
    if (!d->EnsurePropertyContainer(index)) {
        return false;
    }
    return GetPropertyManager()->SetPropertyValue(d->m_propertyKey, ContainerIndex(index), ns, name, value);
}

bool CPrimitive::RemoveProperty(const QString& ns, const QString& name, int32_t index)
{
    orvia::IPropertyManager* manager = GetPropertyManager();
    if (!manager || d->m_propertyKey.isEmpty()) {
        return false;
    }
    return manager->RemoveProperty(d->m_propertyKey, ContainerIndex(index), ns, name);
}

bool CPrimitive::GetInternalProperty(const QString& name, orvia::Variant* value, int32_t index)
{
    return GetPropertyValue(kInternalNamespace, name, value, index);
}

bool CPrimitive::SetInternalProperty(const QString& name, const orvia::Variant& value, int32_t index)
{
    return SetPropertyValue(kInternalNamespace, name, value, index);
}

bool CPrimitive::RemoveInternalProperty(const QString& name, int32_t index)
{
    return RemoveProperty(kInternalNamespace, name, index);
}

bool CPrimitive::GetStringProperty(QString* text, const QString& name, int32_t index)
{
    if (!text) {
        return false;
    }
    text->clear();
    orvia::Variant value;
    if (!GetInternalProperty(name, &value, index) || !TextOf(value, text)) {
        text->clear();
        return false;
    }
    return true;
}

bool CPrimitive::SetStringProperty(const QString& name, const QString& text, int32_t index)
{
    return SetInternalProperty(name, orvia::Variant::FromString(text), index);
}

// A record of the owner node and this primitive when the key equals the
// primitive's property key (ignoring case); null otherwise.
std::unique_ptr<CTemplateData> CPrimitive::CreateTemplateData(const QString& key)
{
    // A primitive without a key has no name to be found by (making one here
    // could never match the name asked for).
    if (d->m_propertyKey.isEmpty() || key.compare(d->m_propertyKey, Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    return std::make_unique<CTemplateData>(d->m_ownerNode, this, nullptr, -1);
}

// Property 14 (a surface's texture-source kind) changed: the scene's
// object-texture registry follows the dynamic object-texture count.
void CPrimitive::OnPropertyChanged(int32_t property)
{
    if (property != 14 || !d->m_ownerNode) {
        return;
    }
    if (CSceneGraph* scene = d->m_ownerNode->GetScene()) {
        scene->UpdateObjectTextureNode(d->m_ownerNode, false);
    }
}

// ---------------------------------------------------------------------------
// Texture filter

// The cached texture-filter word; with write/read through also the
// internal property "_Texture Filter" (read through of a missing one
// writes 0 and answers 0).
void CPrimitive::SetIntProperty(int32_t word, bool writeThrough, int32_t)
{
    if (writeThrough) {
        SetInternalProperty(kTextureFilter, orvia::Variant::FromI4(word), GetOwnPropertyIndex());
    }
    d->m_textureFilterWord = word;
}

int32_t CPrimitive::GetIntProperty(bool readThrough)
{
    if (!readThrough) {
        return d->m_textureFilterWord;
    }
    orvia::Variant value;
    if (!GetInternalProperty(kTextureFilter, &value, GetOwnPropertyIndex())) {
        SetIntProperty(0, true, 0);
        return 0;
    }
    return static_cast<int32_t>(value.Int64());
}

// The word's filters of the channel on the bound 2D texture.
void CPrimitive::ApplyTextureFilter(int32_t channel)
{
    if (channel < 0) {
        return;
    }
    CTexFilter(static_cast<unsigned>(d->m_textureFilterWord)).Apply(static_cast<unsigned>(channel));
}

// Older messages' filter and composite-transform properties become the
// fields they stand for, and are removed.
void CPrimitive::ConvertLegacyTextureProperties()
{
    int32_t index = kWindowIndex;
    if (!d->EnsurePropertyContainer(index)) {
        return;
    }
    uint32_t filter = 0;
    float anisotropy = 1.0f;
    QString text;
    if (GetStringProperty(&text, QStringLiteral("Use Mipmaps"), index)) {
        if (text == QLatin1String("Enabled")) {
            filter = kGlLinearMipmapLinear;
            anisotropy = 2.0f;
        } else if (text == QLatin1String("Disabled")) {
            filter = kGlLinear;
        }
        RemoveInternalProperty(QStringLiteral("Use Mipmaps"), kObjectIndex);
    }
    if (GetStringProperty(&text, QStringLiteral("Texture Filter"), index)) {
        static const struct { const char* name; uint32_t filter; bool anisotropic; } kFilters[] = {
            {"None", kGlNearest, false},
            {"Bilinear", kGlLinear, false},
            {"Trilinear", kGlLinearMipmapLinear, false},
            {"Anisotropic", kGlNearest, true},
            {"Anisotropic Bilinear", kGlLinear, true},
            {"Anisotropic Trilinear", kGlLinearMipmapLinear, true},
        };
        for (const auto& entry : kFilters) {
            if (text == QLatin1String(entry.name)) {
                filter = entry.filter;
                anisotropy = entry.anisotropic ? 2.0f : anisotropy;
            }
        }
        RemoveInternalProperty(QStringLiteral("Texture Filter"), kObjectIndex);
        for (int n = 1; n <= 3; ++n) {
            RemoveInternalProperty(QStringLiteral("_Texture Filter %1").arg(n), kObjectIndex);
        }
    } else if (d->m_legacyTextureFilter != 0) {
        filter = static_cast<uint32_t>(d->m_legacyTextureFilter);
        anisotropy = 1.0f;
    }
    if (filter != 0) {
        CTexFilter word(0);
        word.SetFilter(filter, 0);
        word.SetAnisotropy(anisotropy, 0);
        SetIntProperty(static_cast<int32_t>(word.GetPacked()), true, 0);
    }
    d->m_legacyTextureFilter = 0;
    if (GetRenderPassMask() == orvia::ptype::kMaskTextWindow) {
        index = kObjectIndex;
    }
    bool found = false;
    for (const QString& name : {QStringLiteral("Composite Transform"), QStringLiteral("Use Composite Transform")}) {
        if (GetStringProperty(&text, name, index)) {
            d->m_compositeTransform = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            RemoveInternalProperty(name, kObjectIndex);
            found = true;
            break;
        }
    }
    if (!found && d->m_recordVersion < 21) {
        d->m_compositeTransform = false;
    }
}

// Records older than version 14: "Draw Backfaces", "Wireframe",
// "Lighting", "Depth Test", "Depth Write" become fields and go.
void CPrimitive::ConvertLegacyRenderProperties()
{
    orvia::IPropertyManager* manager = GetPropertyManager();
    if (!manager || d->m_propertyKey.isEmpty() || !manager->HasContainer(d->m_propertyKey)) {
        return;
    }
    const int32_t type = GetTypeId();
    const bool mesh = type == orvia::ptype::Character3D || type == orvia::ptype::WavefrontObject
        || type == orvia::ptype::StudioObject || type == orvia::ptype::PictureObject;
    const auto take = [this](const QString& name, QString* text) {
        if (!GetStringProperty(text, name, kObjectIndex)) {
            return false;
        }
        RemoveInternalProperty(name, kObjectIndex);
        return true;
    };
    // "Default" switches on for meshes and 3D characters and off for the
    // listed flat kinds; other kinds keep their value.
    const auto apply = [&](const QString& text, bool& field, bool flatKindsOff) {
        if (text != QLatin1String("Default")) {
            field = text == QLatin1String("Enabled");
        } else if (mesh) {
            field = true;
        } else if (type == orvia::ptype::Image2D || type == orvia::ptype::TextWindow
                   || (flatKindsOff && (type == orvia::ptype::AnimatedElement || type == orvia::ptype::Flipbook))) {
            field = false;
        }
    };
    QString text;
    if (take(QStringLiteral("Draw Backfaces"), &text) && text == QLatin1String("False")) {
        d->m_cullMode = kGlBack;
    }
    if (take(QStringLiteral("Wireframe"), &text) && text == QLatin1String("True")) {
        d->m_polygonMode = kGlLine;
    }
    if (take(QStringLiteral("Lighting"), &text)) {
        apply(text, d->m_lighting, true);
    }
    if (take(QStringLiteral("Depth Test"), &text)) {
        apply(text, d->m_depthTest, false);
    }
    if (take(QStringLiteral("Depth Write"), &text)) {
        apply(text, d->m_depthWrite, false);
    }
}

// Writes the names of GetDataSourceNames, each followed by a TAB, to "_2D DSNs".
void CPrimitive::SetDataSourceNamesProperty()
{
    QStringList names;
    GetDataSourceNames(names);
    QString text;
    for (const QString& name : names) {
        text += name + QLatin1Char('\t');
    }
    SetStringProperty(kDataSourceNames, text, kWindowIndex);
}

// ---------------------------------------------------------------------------
// Typed properties. Surface forms pass on to the object forms without the
// channel; the base answers only its own bool properties, the texture
// attributes and the Transparency of the node.

// Typed properties: surface forms pass on to the object forms; the base
// answers its bool properties 24, 30, 31, 35, 36, 39, the texture
// attributes (16-20, 45, 46 as keys of the surface and channel), the
// filters of a channel (49, 50, 51) and the node's Transparency (property
// 5); everything else is false.
bool CPrimitive::SetSurfaceStringW(int32_t property, int32_t surface, int32_t channel, const QString& value)
{
    if (property == 22) {
        // The source name of a surface that keeps texture records: a
        // surface with a record takes it (the subclass keeps the record).
        if (GetSurfaceTextureRecord(surface <= 0 ? 1 : surface - 1, channel)) {
            return true;
        }
    }
    // Loading a texture file (13, 38) needs the canvas view and the texture
    // pool: without them the call is one for any other property.
    return SetSurfaceString(property, surface, channel, WideToAnsi(value));
}

bool CPrimitive::SetSurfaceBlock(int32_t property, int32_t, int32_t, const void* data, uint32_t size)
{
    return SetBlockValue(property, 0, data, size);
}

bool CPrimitive::SetSurfaceReference(int32_t property, int32_t, int32_t, void* reference)
{
    return SetReferenceValue(property, 0, reference);
}

bool CPrimitive::SetSurfaceBool(int32_t property, int32_t, int32_t, bool value)
{
    return SetBoolProperty(property, 0, value);
}

bool CPrimitive::SetSurfaceString(int32_t property, int32_t, int32_t, const std::string& value)
{
    return SetStringValue(property, 0, value);
}

bool CPrimitive::SetSurfaceInt(int32_t property, int32_t, int32_t, int32_t value)
{
    return SetIntValue(property, 0, value);
}

bool CPrimitive::SetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double value)
{
    const int32_t kind = TextureKindOf(property);
    if (kind < 0) {
        return SetDoubleValue(property, 0, value);
    }
    if (!d->m_ownerNode) {
        return false;
    }
    const int32_t id = ToSurfaceAttributeId(MakeSurfaceTextureAttributeId(surface, channel), property);
    d->m_perSurfaceTextureAttributes = true;
    return d->m_ownerNode->SetKeyFrame(id, GetCurrentFrame(), value, -1, 1, nullptr, 0);
}

bool CPrimitive::SetSurfaceValue(int32_t property, int32_t, int32_t, const orvia::Variant& value)
{
    return SetOtherValue(property, 0, value);
}

bool CPrimitive::SetBlockValue(int32_t, int32_t, const void*, uint32_t) { return false; }
bool CPrimitive::SetReferenceValue(int32_t, int32_t, void*) { return false; }

bool* CPrimitive::Data::BoolPropertyField(int32_t property)
{
    switch (property) {
    case 24: return &m_boolProperty24;
    case 30: return &m_boolProperty30;
    case 31: return &m_boolProperty31;
    case 35: return &m_textureChannels[0].flags[0];
    case 36: return &m_textureChannels[0].flags[1];
    case 39: return &m_textureChannels[0].flags[2];
    default: return nullptr;
    }
}

bool CPrimitive::SetBoolProperty(int32_t property, int32_t, bool value)
{
    bool* field = d->BoolPropertyField(property);
    if (!field) {
        return false;
    }
    *field = value;
    return true;
}

bool CPrimitive::SetStringValue(int32_t, int32_t, const std::string&) { return false; }
bool CPrimitive::SetIntValue(int32_t, int32_t, int32_t) { return false; }
bool CPrimitive::SetDoubleValue(int32_t, int32_t, double) { return false; }
bool CPrimitive::SetOtherValue(int32_t, int32_t, const orvia::Variant&) { return false; }

bool CPrimitive::GetSurfaceString(int32_t property, int32_t surface, int32_t channel, std::string* value)
{
    if (!value) {
        return false;
    }
    QString wide;
    if (!GetSurfaceStringW(property, surface, channel, &wide)) {
        return false;
    }
    *value = WideToAnsi(wide);
    return true;
}

bool CPrimitive::GetSurfaceBlock(int32_t property, int32_t, int32_t, void* data, uint32_t* size)
{
    return GetBlockValue(property, 0, data, size);
}

bool CPrimitive::GetSurfaceStringW(int32_t property, int32_t, int32_t, QString* value)
{
    std::string narrow;
    if (!value || !GetStringValue(property, 0, &narrow)) {
        return false;
    }
    *value = AnsiToWide(narrow);
    return true;
}

bool CPrimitive::GetSurfaceBool(int32_t property, int32_t, int32_t, bool* value)
{
    return GetBoolProperty(property, 0, value);
}

bool CPrimitive::GetSurfaceValue(int32_t, int32_t, int32_t, orvia::Variant*) { return false; }

bool CPrimitive::GetSurfaceInt(int32_t property, int32_t, int32_t channel, int32_t* value)
{
    if (!value || (property != 49 && property != 50) || channel < 0) {
        return false;
    }
    const CTexFilter filter(static_cast<unsigned>(d->m_textureFilterWord));
    const auto unit = static_cast<unsigned>(channel);
    *value = static_cast<int32_t>(property == 49 ? filter.GetFilter(unit) : filter.GetMagFilter(unit));
    return true;
}

int32_t CPrimitive::GetSurfaceIntValue(int32_t property, int32_t, int32_t)
{
    int32_t value = 0;
    GetIntValue(property, 0, &value);
    return value;
}

bool CPrimitive::GetSurfaceDouble(int32_t property, int32_t surface, int32_t channel, double* value)
{
    if (!value) {
        return false;
    }
    if (property == 51) {
        *value = channel < 0 ? 1.0
                             : CTexFilter(static_cast<unsigned>(d->m_textureFilterWord))
                                   .GetAnisotropy(static_cast<unsigned>(channel));
        return true;
    }
    if (TextureKindOf(property) < 0) {
        return GetDoubleValue(property, 0, value);
    }
    const bool perSurface = d->m_perSurfaceTextureAttributes || GetTypeId() == orvia::ptype::PluginObject;
    const int32_t id = perSurface ? ToSurfaceAttributeId(MakeSurfaceTextureAttributeId(surface, channel), property)
                                  : SharedTextureAttribute(property, channel);
    if (id < 0 || !d->m_ownerNode) {
        return false;
    }
    CAnimationState* state = d->m_ownerNode->GetAnimationState(GetCurrentFrame(), GetCurrentField(), false);
    if (!state) {
        return false;
    }
    *value = state->GetAttribute(id, true);
    return true;
}

bool CPrimitive::GetBlockValue(int32_t, int32_t, void*, uint32_t*) { return false; }
bool CPrimitive::GetReferenceValue(int32_t, int32_t, void**) { return false; }

bool CPrimitive::GetBoolProperty(int32_t property, int32_t, bool* value)
{
    bool* field = d->BoolPropertyField(property);
    if (!field || !value) {
        return false;
    }
    *value = *field;
    return true;
}

bool CPrimitive::GetStringValue(int32_t, int32_t, std::string*) { return false; }
bool CPrimitive::GetIntValue(int32_t, int32_t, int32_t*) { return false; }

bool CPrimitive::GetDoubleValue(int32_t property, int32_t, double* value)
{
    if (property != 5 || !value || !d->m_ownerNode) {
        return false;
    }
    CAnimationState* state = d->m_ownerNode->GetAnimationState(GetCurrentFrame(), GetCurrentField(), false);
    if (!state) {
        return false;
    }
    *value = state->GetAttribute(orvia::attr::Transparency, true);
    return true;
}

bool CPrimitive::MoveTextureChannelKeys(int32_t surface, int32_t from, int32_t to)
{
    if (!d->m_ownerNode || from == to) {
        return false;
    }
    CTransformation* transformation = d->m_ownerNode->GetActiveTransformation();
    if (!transformation) {
        return true;
    }
    const int32_t last = surface == 0 ? GetSurfaceCount() : surface;
    for (int32_t s = surface == 0 ? 1 : surface; s <= last; ++s) {
        const int32_t fromBase = MakeSurfaceTextureAttributeId(s, from);
        const int32_t toBase = MakeSurfaceTextureAttributeId(s, to);
        for (int32_t kind = 0; kind <= 7; ++kind) {
            transformation->MoveKeyTrack(fromBase + kind, toBase + kind);
        }
    }
    d->m_ownerNode->RefreshStateCache(nullptr);
    return true;
}

// ---------------------------------------------------------------------------
// Texture file names: a text of full paths, each followed by ",".

QString CPrimitive::Data::ReadTextureFileList(bool wide)
{
    QString list;
    if (wide) {
        orvia::Variant value;
        if (q.GetInternalProperty(kTextureFileList, &value, kObjectIndex)) {
            TextOf(value, &list);
        }
    } else {
        q.GetStringProperty(&list, kTextureFileList, kObjectIndex);
    }
    return list;
}

bool CPrimitive::Data::StoreTextureFileList(const QString& list, bool wide)
{
    return q.SetStringProperty(kTextureFileList, list, wide ? kWindowIndex : kObjectIndex);
}

bool CPrimitive::Data::ResolveTextureFileNameIn(QString& path, bool wide)
{
    const QString list = ReadTextureFileList(wide).toLower();
    if (list.isEmpty() || path.isEmpty()) {
        return false;
    }
    QString lower = path.toLower();
    lower.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString key = lower.mid(lower.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype at = list.indexOf(key);
    if (key.isEmpty() || at < 0) {
        return false;
    }
    const qsizetype begin = list.lastIndexOf(QLatin1Char(','), at) + 1;
    qsizetype end = list.indexOf(QLatin1Char(','), at);
    end = end < 0 ? list.size() : end;
    const QString entry = list.mid(begin, end - begin);
    if (entry != path.toLower()) {
        CLogger::Instance().Log(3, "Primitive Load", "Updating texture path from \"%s\" to \"%s\"",
                                path.toUtf8().constData(), entry.toUtf8().constData());
    }
    path = entry;
    return true;
}

// Texture file names: the internal property "_3D Object Texture Filename
// Array" holds full paths, each followed by ","; look-ups ignore case.
bool CPrimitive::ResolveTextureFileNameW(QString& name)
{
    return d->ResolveTextureFileNameIn(name, true);
}

bool CPrimitive::ResolveTextureFileName(std::string& name)
{
    QString wide = AnsiToWide(name);
    if (!d->ResolveTextureFileNameIn(wide, false)) {
        return false;
    }
    name = WideToAnsi(wide);
    return true;
}

bool CPrimitive::Data::RemoveTextureFileNameIn(const QString& path, bool wide)
{
    if (path.isEmpty()) {
        return false;
    }
    QString list = ReadTextureFileList(wide);
    const QString lowerList = list.toLower();
    const QString entry = path.toLower() + QLatin1Char(',');
    qsizetype at = 0;
    // Only whole entries count: the match starts the list or follows a ",".
    while ((at = lowerList.indexOf(entry, at)) >= 0 && at > 0 && lowerList.at(at - 1) != QLatin1Char(',')) {
        ++at;
    }
    if (at < 0) {
        return false;
    }
    list.remove(at, entry.size());
    return StoreTextureFileList(list, wide);
}

bool CPrimitive::RemoveTextureFileNameW(const QString& name)
{
    return d->RemoveTextureFileNameIn(name, true);
}

bool CPrimitive::RemoveTextureFileName(const std::string& name)
{
    return d->RemoveTextureFileNameIn(AnsiToWide(name), false);
}

bool CPrimitive::Data::AddTextureFileNameIfMissingIn(const QString& path, bool wide)
{
    if (path.isEmpty()) {
        return false;
    }
    const QString list = ReadTextureFileList(wide);
    if (list.toLower().contains(path.toLower())) {
        return false;
    }
    return StoreTextureFileList(list + path + QLatin1Char(','), wide);
}

bool CPrimitive::AddTextureFileNameIfMissingW(const QString& name)
{
    return d->AddTextureFileNameIfMissingIn(name, true);
}

bool CPrimitive::AddTextureFileNameIfMissing(const std::string& name)
{
    return d->AddTextureFileNameIfMissingIn(AnsiToWide(name), false);
}

int32_t CPrimitive::CollectTextureFileNames()
{
    QStringList names;
    const int32_t previous = d->m_textureNameCollection;
    d->m_textureNameCollection = 1;
    CollectTextures(names);
    d->m_textureNameCollection = previous;
    QString list;
    int32_t count = 0;
    for (QString name : names) {
        name.remove(QStringLiteral("<BGRA>"));
        name = name.toLower();
        if (!name.isEmpty() && !list.contains(name)) {
            list += name + QLatin1Char(',');
            ++count;
        }
    }
    if (count > 0) {
        d->StoreTextureFileList(list, true);
    }
    return count;
}
