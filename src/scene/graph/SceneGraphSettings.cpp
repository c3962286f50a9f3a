// CSceneGraph's settings on its global light: reading and writing the
// named settings, the settings that have a member of the scene (rendering
// mode, masking mode, order flags, render version, preload, read macro),
// the writer's stored build, and the upgrade of settings that older
// versions wrote.

#include "scene/graph/SceneGraph.h"

#include "platform/dispatch/Variant.h"
#include "gl/CS.h"
#include "scene/graph/SceneBlendState.h"
#include "scene/graph/SceneSettingCatalogue.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/ports/OutputMainFrameOptions.h"
#include "scene/ports/SceneOutput.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>
#include <cmath>

namespace {

// Order flags (see CSceneGraph::GetOrderFlag).
constexpr int32_t kSettingGroupPriority = 0;
constexpr int32_t kSettingNestedPriority = 1;
constexpr int32_t kSettingPositivePushBack = 2;
constexpr int32_t kSettingCoplanarFix = 3;
constexpr int32_t kSettingPolygonOffset = 4;
// The smallest preload, in frames.
constexpr int32_t kMinimumPreload = 2;
// Time codes are read at this rate when the scene has no default output.
constexpr int32_t kRateWithoutOutput = 30;
// The masking mode of the mask layers; the modes below it use the stencil.
constexpr int32_t kLayerMaskingMode = 4;

// The value as a 32-bit integer, as converting to VT_I4 does; false for
// text that is no number and for other kinds.
bool SettingLongOf(const orvia::Variant& value, int32_t* out)
{
    using namespace orvia;
    switch (value.Type()) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT: case VT_BOOL:
        *out = static_cast<int32_t>(value.Int64());
        return true;
    case VT_R4: case VT_R8: {
        const double rounded = std::nearbyint(value.Real());
        if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
            return false;
        }
        *out = static_cast<int32_t>(rounded);
        return true;
    }
    case VT_BSTR: {
        bool ok = false;
        const int32_t number = value.String().trimmed().toInt(&ok);
        if (ok) {
            *out = number;
        }
        return ok;
    }
    default:
        return false;
    }
}

} // namespace

bool CSceneGraph::GetSceneSetting(const QString& key, orvia::Variant* value) const
{
    CPrimitive* light = GetGlobalLight();
    orvia::Variant scratch;
    return light && light->GetInternalProperty(key, value ? value : &scratch, -1);
}

bool CSceneGraph::GetSceneSettingText(const QString& key, QString* text) const
{
    orvia::Variant value;
    if (!GetSceneSetting(key, &value)) {
        return false;
    }
    QString converted;
    if (value.ChangeTypeToString(&converted) < 0) {
        return false;
    }
    if (text) {
        *text = converted;
    }
    return value.Type() == orvia::VT_BSTR;
}

bool CSceneGraph::GetSceneSettingLong(const QString& key, int32_t* number) const
{
    orvia::Variant value;
    if (!GetSceneSetting(key, &value)) {
        return false;
    }
    int32_t converted = 0;
    if (number && SettingLongOf(value, &converted)) {
        *number = converted;
    }
    return true;
}

bool CSceneGraph::GetSceneSettingBool(const QString& key, bool* on) const
{
    int32_t number = 0;
    orvia::Variant value;
    if (!GetSceneSetting(key, &value) || !SettingLongOf(value, &number)) {
        return false;
    }
    if (on) {
        *on = number != 0;
    }
    return true;
}

bool CSceneGraph::SetSceneSetting(const QString& key, const orvia::Variant& value)
{
    CPrimitive* light = GetGlobalLight();
    return light && light->SetInternalProperty(key, value, -1);
}

bool CSceneGraph::SetSceneSettingText(const QString& key, const QString& text)
{
    return SetSceneSetting(key, orvia::Variant::FromString(text));
}

bool CSceneGraph::SetSceneSettingLong(const QString& key, int32_t number)
{
    return SetSceneSetting(key, orvia::Variant::FromI4(number));
}

bool CSceneGraph::SetSceneSettingByte(const QString& key, uint8_t number)
{
    return SetSceneSettingLong(key, number);
}

bool CSceneGraph::RemoveSceneSetting(const QString& key)
{
    CPrimitive* light = GetGlobalLight();
    return light && light->RemoveInternalProperty(key, -1);
}

// ---------------------------------------------------------------------------
// Settings with a member

bool CSceneGraph::SetRenderingMode(int32_t mode)
{
    m_renderingMode = mode == 3 ? 0 : mode;
    m_twoPassDepth = m_renderingMode == 2;
    UpdatePlayableFlag(true);
    return SetSceneSettingText(QStringLiteral("Rendering Mode"), orvia::GetRenderingModeName(m_renderingMode));
}

void CSceneGraph::PublishMaskingMode(int32_t mode, bool publish)
{
    if (publish) {
        SetSceneSettingText(QStringLiteral("Masking Mode"), orvia::GetMaskingModeName(mode));
        SetSceneSettingText(QStringLiteral("Legacy Mask"), orvia::GetEnabledName(mode));
    }
    SetMaskingMode(mode);
}

void CSceneGraph::ChangeMaskingMode(int32_t mode)
{
    // Masks of mode 4 (the mask layers) and of the older stencil modes do
    // not carry over: crossing between them every primitive forgets its mask.
    const int32_t current = GetMaskingMode();
    const bool crossing = (current == kLayerMaskingMode) != (mode == kLayerMaskingMode)
                          && (current <= kLayerMaskingMode && mode <= kLayerMaskingMode);
    if (crossing) {
        for (CNode* node : SnapshotNodeMap()) {
            if (CPrimitive* primitive = node->GetPrimitive()) {
                DropMaskState(*primitive);
            }
        }
    }
    PublishMaskingMode(mode, true);
}

void CSceneGraph::DropMaskState(CPrimitive& primitive)
{
    primitive.SetRenderLayerBits(0);
    primitive.SetMaskObject(false);
    primitive.SetMaskInverted(false);
    if (!primitive.GetDepthTest()) {
        primitive.SetDepthWrite(false);
    }
}

void CSceneGraph::SetTwoPassBlendMode(int32_t mode, bool publish)
{
    m_twoPassBlendMode = mode;
    if (publish) {
        SetSceneSettingText(QStringLiteral("TwoPassBlendMode"), orvia::GetTwoPassBlendModeName(mode));
    }
}

void CSceneGraph::ApplyBlendMode()
{
    orvia::ApplySceneBlendState(m_renderingMode, m_twoPassBlendMode);
}

bool CSceneGraph::ReadOrderSetting(const char* key, int32_t index, bool fallback)
{
    int32_t stored = 0;
    orvia::Variant value;
    if (GetSceneSetting(QString::fromLatin1(key), &value) && SettingLongOf(value, &stored)) {
        SetOrderFlag(index, stored != 0);
        return stored != 0;
    }
    SetSceneSettingLong(QString::fromLatin1(key), fallback ? 1 : 0);
    SetOrderFlag(index, fallback);
    return fallback;
}

void CSceneGraph::SetPositivePushBack(bool on, bool store)
{
    SetOrderFlag(kSettingPositivePushBack, on);
    if (store) {
        SetSceneSettingLong(QStringLiteral("_Positive PushBack"), on ? 1 : 0);
    }
}

bool CSceneGraph::GetPositivePushBack(bool readStored)
{
    return readStored ? ReadOrderSetting("_Positive PushBack", kSettingPositivePushBack, true)
                      : GetOrderFlag(kSettingPositivePushBack);
}

void CSceneGraph::SetCoplanarFix(bool on, bool store)
{
    SetOrderFlag(kSettingCoplanarFix, on);
    if (store) {
        SetSceneSettingLong(QStringLiteral("_Coplanar Fix"), on ? 1 : 0);
    }
}

bool CSceneGraph::GetCoplanarFix(bool readStored)
{
    return readStored ? ReadOrderSetting("_Coplanar Fix", kSettingCoplanarFix, m_formatVersion != 13)
                      : GetOrderFlag(kSettingCoplanarFix);
}

void CSceneGraph::SetUsePolygonOffset(bool on, bool store)
{
    SetOrderFlag(kSettingPolygonOffset, on);
    if (store) {
        SetSceneSettingLong(QStringLiteral("_Use Polygon Offset"), on ? 1 : 0);
    }
}

bool CSceneGraph::GetUsePolygonOffset(bool readStored)
{
    return readStored ? ReadOrderSetting("_Use Polygon Offset", kSettingPolygonOffset, false) : GetOrderFlag(kSettingPolygonOffset);
}

void CSceneGraph::SetGroupPriority(bool on, bool store)
{
    SetOrderFlag(kSettingGroupPriority, on);
    if (!store) {
        return;
    }
    SetSceneSettingLong(QStringLiteral("Use Group Priority"), on ? 1 : 0);
    const QString level = !on ? QStringLiteral("Off")
                        : GetOrderFlag(kSettingNestedPriority) ? QStringLiteral("Nested")
                                                        : QStringLiteral("Root");
    SetSceneSettingText(QStringLiteral("Group Priority Level"), level);
}

bool CSceneGraph::GetGroupPriority(bool readStored)
{
    if (readStored) {
        int32_t stored = 0;
        orvia::Variant value;
        SetOrderFlag(kSettingGroupPriority, GetSceneSetting(QStringLiteral("Use Group Priority"), &value)
                                         && SettingLongOf(value, &stored) && stored == 1);
        QString level;
        SetOrderFlag(kSettingNestedPriority, GetSceneSettingText(QStringLiteral("Group Priority Level"), &level)
                                          && level == QLatin1String("Nested"));
    }
    return GetOrderFlag(kSettingGroupPriority);
}

bool CSceneGraph::SetRenderVersion(int32_t version)
{
    m_renderVersion = version;
    return SetSceneSettingLong(QStringLiteral("Render Version"), version);
}

bool CSceneGraph::SetPreload(int32_t frames)
{
    return frames >= 1 && SetSceneSettingLong(QStringLiteral("_Preload"), frames);
}

int32_t CSceneGraph::GetPreloadFrames() const
{
    const int32_t rate = GetDefaultOutputRate();
    QString text;
    int32_t frames = 0;
    orvia::Variant value;
    if (GetSceneSetting(QStringLiteral("_Preload"), &value) && value.ChangeTypeToString(&text) >= 0) {
        frames = orvia::ParseTimeCode(text, rate);
    }
    if (frames <= 0) {
        frames = s_defaultPreload.load();
    }
    return frames < 3 ? kMinimumPreload : frames;
}

int32_t CSceneGraph::GetPreviewFrame(bool* found, bool* usedDefault) const
{
    if (found) {
        *found = false;
    }
    if (usedDefault) {
        *usedDefault = false;
    }
    const int32_t end = GetMaxEndFrame();
    QString text;
    orvia::Variant value;
    if (GetSceneSetting(QStringLiteral("Preview Frame"), &value) && value.ChangeTypeToString(&text) >= 0) {
        if (found) {
            *found = true;
        }
        const int32_t frame = orvia::ParseTimeCode(text, GetDefaultOutputRate());
        if (frame >= 0) {
            return std::min(frame, end);
        }
    }
    if (usedDefault) {
        *usedDefault = true;
    }
    return end;
}

int32_t CSceneGraph::GetDefaultOutputRate() const
{
    CS standard;
    orvia::ISceneOutput* output = GetDefaultFrameBuffer();
    if (output && output->GetCanvasStandard(*this, &standard) && standard.frameRate > 0.0f) {
        return static_cast<int32_t>(std::lround(standard.frameRate));
    }
    return kRateWithoutOutput;
}

bool CSceneGraph::SetPreviewFrame(int32_t frame)
{
    return SetSceneSettingLong(QStringLiteral("Preview Frame"), frame);
}

bool CSceneGraph::SetReadMacro(const QString& text, bool skip)
{
    return !skip && SetSceneSettingText(QStringLiteral("onRead Macro"), text);
}

bool CSceneGraph::GetReadMacro(QString* text, bool skip) const
{
    return !skip && GetSceneSettingText(QStringLiteral("onRead Macro"), text);
}

bool CSceneGraph::GetVersionAndBuild(QString* text) const
{
    return GetSceneSettingText(QStringLiteral("_VersionAndBuild"), text);
}

bool CSceneGraph::GetStoredBuild(float* version, int32_t* build, int32_t* date) const
{
    QString text;
    return GetVersionAndBuild(&text) && orvia::ParseStoredBuild(text, version, build, date);
}

bool CSceneGraph::UpdatePlayableFlag(bool recompute)
{
    if (recompute) {
        m_playableFlag.store(IsFastOrder(), std::memory_order_release);
    }
    return m_playableFlag.load(std::memory_order_acquire);
}

bool CSceneGraph::IsPlayableFlagClear() const
{
    const bool set = m_playableFlag.load(std::memory_order_acquire);
    const auto* options = dynamic_cast<const orvia::IOutputMainFrameOptions*>(GetDefaultFrameBuffer());
    return options && options->IsInvertingOption() ? set : !set;
}

bool CSceneGraph::ReadRenderingMode(int32_t* mode)
{
    QString text;
    orvia::Variant value;
    if (!GetSceneSetting(QStringLiteral("Rendering Mode"), &value) || value.ChangeTypeToString(&text) < 0) {
        return false;
    }
    int32_t read = orvia::ParseRenderingMode(text);
    m_twoPassDepth = read == 2;
    if (read == -1) {
        float version = 0.0f;
        int32_t build = 0;
        int32_t date = 0;
        const bool recent = GetStoredBuild(&version, &build, &date) && version >= 6.0f && build >= 1005;
        read = recent ? GetDefaultRenderingMode() : 1;
    }
    if (mode) {
        *mode = read == 3 ? 0 : read;
    }
    return true;
}

bool CSceneGraph::RegisterLegacyMaskingChoice()
{
    // An old message's masking mode is offered with the choices of its time.
    orvia::SceneSettingCatalogue* catalogue = orvia::Service<orvia::SceneSettingCatalogue>();
    return catalogue
           && catalogue->RegisterSetting(QStringLiteral("Masking Mode"), orvia::ISceneSettingRegistry::kChoice,
                                         QStringLiteral("Default.Orvia 5.Orvia 6.Orvia 8"),
                                         orvia::Variant::FromString(QStringLiteral("Default")),
                                         orvia::ISceneSettingRegistry::kSceneScope);
}

void CSceneGraph::UpgradeLegacySettings()
{
    int32_t number = 0;
    if (GetSceneSettingLong(QStringLiteral("Render Mode"), &number)) {
        SetRenderingMode(number);
        RemoveSceneSetting(QStringLiteral("Render Mode"));
    } else {
        int32_t mode = m_renderingMode;
        if (ReadRenderingMode(&mode)) {
            m_renderingMode = mode;
            UpdatePlayableFlag(true);
        }
    }
    number = 0;
    if (GetSceneSettingLong(QStringLiteral("New Masking"), &number)) {
        PublishMaskingMode(number != 0 ? 3 : 1, true);
        RemoveSceneSetting(QStringLiteral("New Masking"));
    }
    QString masking;
    QString legacy;
    const bool hasMasking = GetSceneSettingText(QStringLiteral("Masking Mode"), &masking);
    if ((!hasMasking || masking.isEmpty() || masking == QLatin1String("Default"))
        && GetSceneSettingText(QStringLiteral("Legacy Mask"), &legacy) && RegisterLegacyMaskingChoice()) {
        SetSceneSettingText(QStringLiteral("Masking Mode"), orvia::GetMaskingModeName(orvia::ParseMaskingMode(legacy)));
    }
    QString blend;
    if (GetSceneSetting(QStringLiteral("TwoPassBlendMode"), nullptr)) {
        GetSceneSettingText(QStringLiteral("TwoPassBlendMode"), &blend);
        SetTwoPassBlendMode(blend.isEmpty() || blend == QLatin1String("Default") ? 1
                                                                                 : orvia::ParseTwoPassBlendMode(blend),
                            true);
    } else {
        SetTwoPassBlendMode(1, true);
    }
    number = 0;
    if (GetSceneSettingLong(QStringLiteral("KOr Preload"), &number)) {
        SetPreload(number);
        RemoveSceneSetting(QStringLiteral("KOr Preload"));
    }
    QString unused;
    LoadParameterList(unused);
}
