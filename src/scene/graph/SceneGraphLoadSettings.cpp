// CSceneGraph's settings exchange: the scene-wide settings travel in a
// message as internal properties of the scene's global light. Storing puts
// the scene's present settings there; loading takes them back, with the
// defaults of a message that lacks one.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "platform/archive/Archive.h"
#include "platform/dispatch/Variant.h"
#include "scene/graph/SceneSettingNames.h"
#include "scene/primitive/Primitive.h"

namespace {

// Order flags (see CSceneGraph::GetOrderFlag).
enum : int32_t { kGroupPriority = 0, kNested = 1, kPositivePushBack = 2, kCoplanarFix = 3, kPolygonOffset = 4 };

bool Read(CPrimitive& light, const char* key, orvia::Variant* value)
{
    return light.GetInternalProperty(QString::fromLatin1(key), value, 0);
}

// The value as an integer: integer kinds, reals and numeric text; false
// for anything else.
bool IntegerOf(const orvia::Variant& value, int64_t* out)
{
    using namespace orvia;
    switch (value.Type() & ~VT_BYREF) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT: case VT_BOOL:
        *out = value.Int64();
        return true;
    case VT_R4: case VT_R8:
        *out = static_cast<int64_t>(value.Real());
        return true;
    case VT_BSTR: {
        bool ok = false;
        *out = value.String().trimmed().toLongLong(&ok);
        return ok;
    }
    default:
        return false;
    }
}

int64_t ReadInteger(CPrimitive& light, const char* key, int64_t fallback)
{
    orvia::Variant value;
    int64_t number = 0;
    return Read(light, key, &value) && IntegerOf(value, &number) ? number : fallback;
}

// A flag stored as a number: set only when it converts to 1.
bool ReadFlag(CPrimitive& light, const char* key)
{
    return ReadInteger(light, key, 0) == 1;
}

bool ReadText(CPrimitive& light, const char* key, QString* text)
{
    orvia::Variant value;
    if (!Read(light, key, &value)) {
        return false;
    }
    *text = value.String();
    return true;
}

void Write(CPrimitive& light, const char* key, const orvia::Variant& value)
{
    light.SetInternalProperty(QString::fromLatin1(key), value, 0);
}

// Masking-mode names; an empty or unknown name is "no masks".
int32_t MaskingModeOf(const QString& name)
{
    return orvia::ParseMaskingMode(name);
}

// An order flag read from its key; when absent, its default is written.
bool ReadOrderFlag(CPrimitive& light, const char* key, bool fallback)
{
    orvia::Variant value;
    int64_t number = 0;
    if (Read(light, key, &value) && IntegerOf(value, &number)) {
        return number != 0;
    }
    Write(light, key, orvia::Variant::FromI4(fallback ? 1 : 0));
    return fallback;
}

} // namespace

// The scene-wide settings and the internal properties of the global
// light, which carry them in the message: storing writes the settings
// into the properties, loading reads them back (absent ones take their
// defaults). Nothing without a global light or its property container
// (SceneGraphLoadSettings.cpp).
void CSceneGraph::ExchangeSettings(CArchive& ar)
{
    CPrimitive* light = GetGlobalLight();
    // The light's internal properties live in the property manager's
    // containers: without a manager there are none.
    if (!light || !GetPropertyManager()) {
        return;
    }
    if (ar.IsStoring()) {
        Write(*light, "_OSG Message Name", orvia::Variant::FromString(d->m_messageName));
        Write(*light, "_OSG Persistant", orvia::Variant::FromI4(IsPersistent() ? 1 : 0));
        Write(*light, "_OSG Message Description", orvia::Variant::FromString(d->m_messageDescription));
        Write(*light, "_OSG Scene Priority", orvia::Variant::FromI4(d->m_scenePriority));
        Write(*light, "_Active Transition", orvia::Variant::FromString(GetActiveTransformName()));
        Write(*light, "_Use Polygon Offset", orvia::Variant::FromI4(GetOrderFlag(kPolygonOffset) ? 1 : 0));
        Write(*light, "_Flat Depth", orvia::Variant::FromI4(UsesFlatDepth() ? 1 : 0));
        return;
    }
    ReadSceneSettings();
}

// The loading half of ExchangeSettings: the scene takes its settings
// from its global light's properties again (after a load, or when the
// light is refreshed).
void CSceneGraph::ReadSceneSettings()
{
    CPrimitive* light = GetGlobalLight();
    if (!light || !GetPropertyManager()) {
        return;
    }
    d->UpgradeLegacySettings();
    d->m_scenePriority = static_cast<int32_t>(ReadInteger(*light, "_OSG Scene Priority", 3));
    QString text;
    d->m_messageName = ReadText(*light, "_OSG Message Name", &text) ? text : QStringLiteral("Untitled");
    d->StorePersistent(ReadFlag(*light, "_OSG Persistant"));
    SetViewFrustumCulling(ReadFlag(*light, "View Frustum Culling"));
    LoadUseQuaternions(ReadFlag(*light, "Use Quaternions"));
    SetMessageDescription(ReadText(*light, "_OSG Message Description", &text) ? text : QStringLiteral("Untitled"));

    orvia::Variant group;
    if (Read(*light, "Use Group Priority", &group)) {
        int64_t number = 0;
        SetOrderFlag(kGroupPriority, IntegerOf(group, &number) && number == 1);
        SetOrderFlag(kNested, ReadText(*light, "Group Priority Level", &text) && text == QLatin1String("Nested"));
    } else {
        SetOrderFlag(kGroupPriority, false);
        SetOrderFlag(kNested, false);
    }
    SetOrderFlag(kPositivePushBack, ReadOrderFlag(*light, "_Positive PushBack", true));
    SetOrderFlag(kCoplanarFix, ReadOrderFlag(*light, "_Coplanar Fix", d->m_formatVersion != 13));
    SetOrderFlag(kPolygonOffset, ReadOrderFlag(*light, "_Use Polygon Offset", false));
    // Flat windows in front of the scene unless the message turns it off
    // (messages written before the setting existed keep it on).
    SetFlatDepth(ReadInteger(*light, "_Flat Depth", 1) != 0);

    QString masking;
    ReadText(*light, "Masking Mode", &masking);
    if (masking.isEmpty() || masking == QLatin1String("Default")) {
        masking.clear();
        ReadText(*light, "Legacy Mask", &masking);
    }
    SetMaskingMode(MaskingModeOf(masking));

    int64_t renderVersion = ReadInteger(*light, "Render Version", 0);
    if (renderVersion > 1) {
        renderVersion = GetMaskingMode() >= 4 ? 1 : 0;
    }
    d->m_renderVersion = static_cast<int32_t>(renderVersion);
    Write(*light, "Render Version", orvia::Variant::FromI4(d->m_renderVersion));
}
