// CSceneGraph's settings on its global light: reading and writing the
// named settings, the settings that have a member of the scene (rendering
// mode, masking mode, order flags, render version, preload, read macro),
// the writer's stored build, and the upgrade of settings that older
// versions wrote.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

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

// The setting of the key among the global light's internal properties;
// false without a global light or without the key. The text form is
// true only for text; the long form is true when the key exists and sets
// the number only when the value converts.
bool CSceneGraph::GetSceneSetting(const QString& key, orvia::Variant* value) const
{
    CPrimitive* light = GetGlobalLight();
    orvia::Variant scratch;
    return light && light->GetInternalProperty(key, value ? value : &scratch, -1);
}

bool CSceneGraph::Data::GetSceneSettingText(const QString& key, QString* text) const
{
    orvia::Variant value;
    if (!q.GetSceneSetting(key, &value)) {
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

bool CSceneGraph::Data::GetSceneSettingBool(const QString& key, bool* on) const
{
    int32_t number = 0;
    orvia::Variant value;
    if (!q.GetSceneSetting(key, &value) || !SettingLongOf(value, &number)) {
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

bool CSceneGraph::Data::SetSceneSettingByte(const QString& key, uint8_t number)
{
    return q.SetSceneSettingLong(key, number);
}

// Removes the setting from the global light; false without a global light
// or without the setting.
bool CSceneGraph::RemoveSceneSetting(const QString& key)
{
    CPrimitive* light = GetGlobalLight();
    return light && light->RemoveInternalProperty(key, -1);
}

// ---------------------------------------------------------------------------
// Settings with a member

// Stores the mode (3 as 0), sets the two-pass depth flag for 2 and
// writes "Rendering Mode" with the mode's name (SceneGraphSettings.cpp);
// false without a global light (the member is set all the same).
bool CSceneGraph::SetRenderingMode(int32_t mode)
{
    d->m_renderingMode = mode == 3 ? 0 : mode;
    d->m_twoPassDepth = d->m_renderingMode == 2;
    UpdatePlayableFlag(true);
    return SetSceneSettingText(QStringLiteral("Rendering Mode"), orvia::GetRenderingModeName(d->m_renderingMode));
}

// Writes "Masking Mode" and "Legacy Mask" with `publish`, then keeps the mode.
void CSceneGraph::PublishMaskingMode(int32_t mode, bool publish)
{
    if (publish) {
        SetSceneSettingText(QStringLiteral("Masking Mode"), orvia::GetMaskingModeName(mode));
        SetSceneSettingText(QStringLiteral("Legacy Mask"), orvia::GetEnabledName(mode));
    }
    SetMaskingMode(mode);
}

// A new masking mode, published. A change between the mask layers (4)
// and the stencil modes below 4 first drops every primitive's mask
// state (render layers, mask flag, inverted flag; depth writes off where
// depth tests are off).
void CSceneGraph::ChangeMaskingMode(int32_t mode)
{
    // Masks of mode 4 (the mask layers) and of the older stencil modes do
    // not carry over: crossing between them every primitive forgets its mask.
    const int32_t current = GetMaskingMode();
    const bool crossing = (current == kLayerMaskingMode) != (mode == kLayerMaskingMode)
                          && (current <= kLayerMaskingMode && mode <= kLayerMaskingMode);
    if (crossing) {
        for (CNode* node : d->SnapshotNodeMap()) {
            if (CPrimitive* primitive = node->GetPrimitive()) {
                Data::DropMaskState(*primitive);
            }
        }
    }
    PublishMaskingMode(mode, true);
}

void CSceneGraph::Data::DropMaskState(CPrimitive& primitive)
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
    d->m_twoPassBlendMode = mode;
    if (publish) {
        SetSceneSettingText(QStringLiteral("TwoPassBlendMode"), orvia::GetTwoPassBlendModeName(mode));
    }
}

// Sets the blend function of the scene's rendering mode and two-pass
// blend mode on the calling thread's GL (orvia::ApplySceneBlendState).
void CSceneGraph::ApplyBlendMode()
{
    orvia::ApplySceneBlendState(d->m_renderingMode, d->m_twoPassBlendMode);
}

bool CSceneGraph::Data::ReadOrderSetting(const char* key, int32_t index, bool fallback)
{
    int32_t stored = 0;
    orvia::Variant value;
    if (q.GetSceneSetting(QString::fromLatin1(key), &value) && SettingLongOf(value, &stored)) {
        q.SetOrderFlag(index, stored != 0);
        return stored != 0;
    }
    q.SetSceneSettingLong(QString::fromLatin1(key), fallback ? 1 : 0);
    q.SetOrderFlag(index, fallback);
    return fallback;
}

// The order flags with their settings: setting with `store` writes the
// setting; reading with `readStored` takes the stored value and, when
// there is none, writes the default ("_Positive PushBack" 1, "_Coplanar
// Fix" 1 except for format version 13, "_Use Polygon Offset" 0).
void CSceneGraph::Data::SetPositivePushBack(bool on, bool store)
{
    q.SetOrderFlag(kSettingPositivePushBack, on);
    if (store) {
        q.SetSceneSettingLong(QStringLiteral("_Positive PushBack"), on ? 1 : 0);
    }
}

bool CSceneGraph::GetPositivePushBack(bool readStored)
{
    return readStored ? d->ReadOrderSetting("_Positive PushBack", kSettingPositivePushBack, true)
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
    return readStored ? d->ReadOrderSetting("_Coplanar Fix", kSettingCoplanarFix, d->m_formatVersion != 13)
                      : GetOrderFlag(kSettingCoplanarFix);
}

void CSceneGraph::Data::SetUsePolygonOffset(bool on, bool store)
{
    q.SetOrderFlag(kSettingPolygonOffset, on);
    if (store) {
        q.SetSceneSettingLong(QStringLiteral("_Use Polygon Offset"), on ? 1 : 0);
    }
}

bool CSceneGraph::GetUsePolygonOffset(bool readStored)
{
    return readStored ? d->ReadOrderSetting("_Use Polygon Offset", kSettingPolygonOffset, false) : GetOrderFlag(kSettingPolygonOffset);
}

// "Use Group Priority" (0/1) and "Group Priority Level" ("Off", "Root",
// "Nested").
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
        SetOrderFlag(kSettingNestedPriority, d->GetSceneSettingText(QStringLiteral("Group Priority Level"), &level)
                                          && level == QLatin1String("Nested"));
    }
    return GetOrderFlag(kSettingGroupPriority);
}

bool CSceneGraph::Data::SetRenderVersion(int32_t version)
{
    m_renderVersion = version;
    return q.SetSceneSettingLong(QStringLiteral("Render Version"), version);
}

// "_Preload" is written for 1 frame and more.
bool CSceneGraph::SetPreload(int32_t frames)
{
    return frames >= 1 && SetSceneSettingLong(QStringLiteral("_Preload"), frames);
}

// "_Preload" as a time code at the default output's rate (30 without
// one); nothing positive takes the program's default preload; at least 2.
int32_t CSceneGraph::GetPreloadFrames() const
{
    const int32_t rate = d->GetDefaultOutputRate();
    QString text;
    int32_t frames = 0;
    orvia::Variant value;
    if (GetSceneSetting(QStringLiteral("_Preload"), &value) && value.ChangeTypeToString(&text) >= 0) {
        frames = orvia::ParseTimeCode(text, rate);
    }
    if (frames <= 0) {
        frames = Data::s_defaultPreload.load();
    }
    return frames < 3 ? kMinimumPreload : frames;
}

// "Preview Frame" as a time code at the default output's rate (30
// without one), at most the maximum end frame; `found` tells whether the
// setting exists. Without it (or for a negative time) the maximum end
// frame, with `usedDefault` set.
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
        const int32_t frame = orvia::ParseTimeCode(text, d->GetDefaultOutputRate());
        if (frame >= 0) {
            return std::min(frame, end);
        }
    }
    if (usedDefault) {
        *usedDefault = true;
    }
    return end;
}

int32_t CSceneGraph::Data::GetDefaultOutputRate() const
{
    CS standard;
    orvia::ISceneOutput* output = q.GetDefaultFrameBuffer();
    if (output && output->GetCanvasStandard(q, &standard) && standard.frameRate > 0.0f) {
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
    return !skip && d->GetSceneSettingText(QStringLiteral("onRead Macro"), text);
}

// "_VersionAndBuild", and the build and date parsed from it
// (orvia::ParseStoredBuild).
bool CSceneGraph::GetVersionAndBuild(QString* text) const
{
    return d->GetSceneSettingText(QStringLiteral("_VersionAndBuild"), text);
}

bool CSceneGraph::GetStoredBuild(float* version, int32_t* build, int32_t* date) const
{
    QString text;
    return GetVersionAndBuild(&text) && orvia::ParseStoredBuild(text, version, build, date);
}

// With `recompute` the playable flag is set unless the rendering mode
// is "Normal" or "Depth (2 Pass)" (or "Default", which draws as
// "Normal"); the flag. A change of the mode recomputes it.
bool CSceneGraph::UpdatePlayableFlag(bool recompute)
{
    if (recompute) {
        d->m_playableFlag.store(IsFastOrder(), std::memory_order_release);
    }
    return d->m_playableFlag.load(std::memory_order_acquire);
}

// The playable flag is clear: the mask collection walks the ordered
// nodes front to back (backward while it is set). With the inverting
// option of the default output's main frame the answer is the other way
// round.
bool CSceneGraph::IsPlayableFlagClear() const
{
    const bool set = d->m_playableFlag.load(std::memory_order_acquire);
    const auto* options = dynamic_cast<const orvia::IOutputMainFrameOptions*>(GetDefaultFrameBuffer());
    return options && options->IsInvertingOption() ? set : !set;
}

bool CSceneGraph::Data::ReadRenderingMode(int32_t* mode)
{
    QString text;
    orvia::Variant value;
    if (!q.GetSceneSetting(QStringLiteral("Rendering Mode"), &value) || value.ChangeTypeToString(&text) < 0) {
        return false;
    }
    int32_t read = orvia::ParseRenderingMode(text);
    m_twoPassDepth = read == 2;
    if (read == -1) {
        float version = 0.0f;
        int32_t build = 0;
        int32_t date = 0;
        const bool recent = q.GetStoredBuild(&version, &build, &date) && version >= 6.0f && build >= 1005;
        read = recent ? GetDefaultRenderingMode() : 1;
    }
    if (mode) {
        *mode = read == 3 ? 0 : read;
    }
    return true;
}

bool CSceneGraph::Data::RegisterLegacyMaskingChoice()
{
    // An old message's masking mode is offered with the choices of its time.
    orvia::SceneSettingCatalogue* catalogue = orvia::Service<orvia::SceneSettingCatalogue>();
    return catalogue
           && catalogue->RegisterSetting(QStringLiteral("Masking Mode"), orvia::ISceneSettingRegistry::kChoice,
                                         QStringLiteral("Default.Orvia 5.Orvia 6.Orvia 8"),
                                         orvia::Variant::FromString(QStringLiteral("Default")),
                                         orvia::ISceneSettingRegistry::kSceneScope);
}

void CSceneGraph::Data::UpgradeLegacySettings()
{
    int32_t number = 0;
    if (q.GetSceneSettingLong(QStringLiteral("Render Mode"), &number)) {
        q.SetRenderingMode(number);
        q.RemoveSceneSetting(QStringLiteral("Render Mode"));
    } else {
        int32_t mode = m_renderingMode;
        if (ReadRenderingMode(&mode)) {
            m_renderingMode = mode;
            q.UpdatePlayableFlag(true);
        }
    }
    number = 0;
    if (q.GetSceneSettingLong(QStringLiteral("New Masking"), &number)) {
        q.PublishMaskingMode(number != 0 ? 3 : 1, true);
        q.RemoveSceneSetting(QStringLiteral("New Masking"));
    }
    QString masking;
    QString legacy;
    const bool hasMasking = GetSceneSettingText(QStringLiteral("Masking Mode"), &masking);
    if ((!hasMasking || masking.isEmpty() || masking == QLatin1String("Default"))
        && GetSceneSettingText(QStringLiteral("Legacy Mask"), &legacy) && RegisterLegacyMaskingChoice()) {
        q.SetSceneSettingText(QStringLiteral("Masking Mode"), orvia::GetMaskingModeName(orvia::ParseMaskingMode(legacy)));
    }
    QString blend;
    if (q.GetSceneSetting(QStringLiteral("TwoPassBlendMode"), nullptr)) {
        GetSceneSettingText(QStringLiteral("TwoPassBlendMode"), &blend);
        q.SetTwoPassBlendMode(blend.isEmpty() || blend == QLatin1String("Default") ? 1
                                                                                 : orvia::ParseTwoPassBlendMode(blend),
                            true);
    } else {
        q.SetTwoPassBlendMode(1, true);
    }
    number = 0;
    if (q.GetSceneSettingLong(QStringLiteral("KOr Preload"), &number)) {
        q.SetPreload(number);
        q.RemoveSceneSetting(QStringLiteral("KOr Preload"));
    }
    QString unused;
    q.LoadParameterList(unused);
}
