#include "automation/textproxies/FontEdgeProxy.h"

#include "automation/appproxies/MemberTable.h"
#include "core/strings/StringConversions.h"
#include "text/engine2d/effectparams/EFFPAR.h"

#include <algorithm>
#include <cstring>

namespace orvia::automation {

namespace {

using EdgeP = CFontEdgeProxy;

// An int array of the record's edge slots.
using EdgeArray = int32_t (EffparRecord::*)[kEdgeSlots];

void AddEdgeLong(CDispatchMap& map, const char* name, EdgeArray field, const char* getLog, const char* setLog)
{
    AddProperty<EdgeP>(
        map, name, VT_I4,
        [field, getLog](EdgeP& p) {
            return Variant::FromI4(p.WithSlot(getLog, 0, [&](EFFPAR& e, size_t slot) { return (e.*field)[slot]; }));
        },
        [field, setLog](EdgeP& p, const Variant& v) {
            const auto value = static_cast<int32_t>(v.Int64());
            p.WithSlot(setLog, [&](EFFPAR& e, size_t slot) { (e.*field)[slot] = value; });
        });
}

CDispatchMap MakeEdgeMap()
{
    CDispatchMap map;
    AddEdgeLong(map, "EdgeSize", &EffparRecord::edgeSize, "CFontEdgeProxy::GetEdgeSize", "CFontEdgeProxy::SetEdgeSize");
    AddEdgeLong(map, "RotationAngle", &EffparRecord::edgeAngle, "CFontEdgeProxy::GetRotationAngle",
                "CFontEdgeProxy::SetRotationAngle");
    AddEdgeLong(map, "Blur", &EffparRecord::edgeBlur, "CFontEdgeProxy::GetBlur", "CFontEdgeProxy::SetBlur");
    AddProperty<EdgeP>(
        map, "Type", VT_I4, [](EdgeP& p) { return Variant::FromI4(p.Type()); },
        [](EdgeP& p, const Variant& v) { p.SetType(static_cast<int32_t>(v.Int64())); });
    AddProperty<EdgeP>(
        map, "Color", VT_I4, [](EdgeP& p) { return Variant::FromI4(p.Color()); },
        [](EdgeP& p, const Variant& v) { p.SetColor(static_cast<int32_t>(v.Int64())); });
    AddEdgeLong(map, "Transparency", &EffparRecord::edgeTransparency, "CFontEdgeProxy::GetTransparency",
                "CFontEdgeProxy::SetTransparency");
    AddEdgeLong(map, "Softness", &EffparRecord::edgeSoftness, "CFontEdgeProxy::GetSoftness",
                "CFontEdgeProxy::SetSoftness");
    AddProperty<EdgeP>(
        map, "HasTexture", VT_BOOL,
        [](EdgeP& p) {
            return Variant::FromBool(p.WithSlot("CFontEdgeProxy::GetHasTexture", false,
                                                [](EFFPAR& e, size_t slot) { return e.edgeHasTexture[slot] != 0; }));
        },
        [](EdgeP& p, const Variant& v) {
            const bool on = v.Int64() == 1; // only TRUE itself sets it
            p.WithSlot("CFontEdgeProxy::SetHasTexture",
                       [&](EFFPAR& e, size_t slot) { e.edgeHasTexture[slot] = on ? 1 : 0; });
        });
    AddProperty<EdgeP>(
        map, "TexturePath", VT_BSTR, [](EdgeP& p) { return Variant::FromString(p.GetTexturePath()); },
        [](EdgeP& p, const Variant& v) { p.SetTexturePath(v.String()); });
    AddProperty<EdgeP>(
        map, "HasRamp", VT_BOOL,
        [](EdgeP& p) {
            return Variant::FromBool(p.WithSlot("CFontEdgeProxy::GetHasRamp", false,
                                                [](EFFPAR& e, size_t slot) { return e.edgeHasRamp[slot] != 0; }));
        },
        [](EdgeP& p, const Variant& v) {
            const int32_t on = v.Int64() != 0 ? 1 : 0;
            p.WithSlot("CFontEdgeProxy::SetHasRamp", [&](EFFPAR& e, size_t slot) { e.edgeHasRamp[slot] = on; });
        });
    return map;
}

} // namespace

CFontEdgeProxy::CFontEdgeProxy(std::shared_ptr<CFontRecords> records, int32_t index)
    : m_records(std::move(records)), m_index(index)
{
}

CFontEdgeProxy::~CFontEdgeProxy() = default;

const CDispatchMap& CFontEdgeProxy::Map()
{
    static const CDispatchMap map = MakeEdgeMap();
    return map;
}

int32_t CFontEdgeProxy::Type()
{
    return WithSlot("CFontEdgeProxy::GetType", 0, [](EFFPAR& e, size_t slot) { return e.edgeType[slot]; });
}

void CFontEdgeProxy::SetType(int32_t type)
{
    WithSlot("CFontEdgeProxy::SetType", [&](EFFPAR& e, size_t slot) {
        if (type >= kTypeNone && type <= kTypeOffset)
            e.edgeType[slot] = type;
    });
}

int32_t CFontEdgeProxy::Color()
{
    return WithSlot("CFontEdgeProxy::GetColor", 0,
                    [](EFFPAR& e, size_t slot) { return static_cast<int32_t>(e.edgeColor[slot]); });
}

void CFontEdgeProxy::SetColor(int32_t color)
{
    WithSlot("CFontEdgeProxy::SetColor", [&](EFFPAR& e, size_t slot) {
        e.edgeColor[slot] = static_cast<uint32_t>(color);
        e.edgeHasRamp[slot] = 0;
        e.edgeHasTexture[slot] = 0;
    });
}

QString CFontEdgeProxy::GetTexturePath()
{
    return WithSlot("CFontEdgeProxy::GetTexturePath", QString(), [](EFFPAR& e, size_t slot) {
        const char* path = e.edgeTexture[slot];
        return QString::fromLocal8Bit(path, static_cast<int>(strnlen(path, kTexturePathSize)));
    });
}

void CFontEdgeProxy::SetTexturePath(const QString& path)
{
    WithSlot("CFontEdgeProxy::SetTexturePath", [&](EFFPAR& e, size_t slot) {
        const std::string text = WideToAnsi(path);
        char* field = e.edgeTexture[slot];
        const size_t length = std::min(text.size(), static_cast<size_t>(kTexturePathSize - 1));
        std::memset(field, 0, kTexturePathSize);
        std::memcpy(field, text.data(), length);
        if (text.empty()) {
            e.edgeHasTexture[slot] = 0;
        } else {
            e.edgeHasTexture[slot] = 1;
            e.edgeHasRamp[slot] = 0;
        }
    });
}

} // namespace orvia::automation
