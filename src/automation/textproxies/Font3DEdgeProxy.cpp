#include "automation/textproxies/Font3DEdgeProxy.h"

#include "automation/appproxies/MemberTable.h"
#include "automation/textproxies/Font3DEffects.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/log/Logger.h"
#include "scene/primitive/EdgeParamTable.h"

#include <cmath>
#include <optional>
#include <vector>

namespace orvia::automation {

namespace {

using Edge3D = C3DFontEdgeProxy;
namespace ep = orvia::edgeparam;

// Scripts see ten times the stored strength; the setter's factor is the
// single-precision 0.1 the stored values were always written with.
constexpr double kStrengthToScript = 10.0;
constexpr double kStrengthFromScript = static_cast<double>(0.1f);
constexpr int32_t kCornerCount = 4;
constexpr int32_t kCornerStride = 4; // red, green, blue, alpha
constexpr int32_t kAlphaOffset = 3;

// What a parameter name addresses: the first index of each corner it covers,
// and what kind of value it carries.
enum class ParamKind
{
    Colour,
    Alpha,
    Double,
    Strength,
    Enabled,
};

struct ParamTarget
{
    ParamKind kind = ParamKind::Double;
    std::vector<int32_t> indexes; // colour: each corner's red; alpha and others: the index
};

std::optional<ParamTarget> FindParam(const QString& name)
{
    const auto is = [&](const char* text) { return name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0; };
    const auto corner = [](int32_t c) { return c * kCornerStride; };
    static const char* const kCorners[kCornerCount] = {"TopLeft", "BottomLeft", "BottomRight", "TopRight"};
    if (is("Color"))
        return ParamTarget{ParamKind::Colour, {corner(0), corner(1), corner(2), corner(3)}};
    if (is("Alpha"))
        return ParamTarget{ParamKind::Alpha,
                           {corner(0) + kAlphaOffset, corner(1) + kAlphaOffset, corner(2) + kAlphaOffset,
                            corner(3) + kAlphaOffset}};
    for (int32_t c = 0; c < kCornerCount; ++c) {
        if (is(QStringLiteral("Color.%1").arg(QLatin1String(kCorners[c])).toLatin1().constData()))
            return ParamTarget{ParamKind::Colour, {corner(c)}};
        if (is(QStringLiteral("Alpha.%1").arg(QLatin1String(kCorners[c])).toLatin1().constData()))
            return ParamTarget{ParamKind::Alpha, {corner(c) + kAlphaOffset}};
    }
    struct Named
    {
        const char* name;
        int32_t index;
    };
    static const Named kDoubles[] = {{"StdDev", ep::kStdDev},         {"Offset.X", ep::kOffsetX},
                                     {"Offset.Y", ep::kOffsetX + 1}, {"Offset.Z", ep::kOffsetX + 2},
                                     {"Scale.X", ep::kScaleX},       {"Scale.Y", ep::kScaleX + 1},
                                     {"Scale.Z", ep::kScaleX + 2}};
    for (const Named& named : kDoubles) {
        if (is(named.name))
            return ParamTarget{ParamKind::Double, {named.index}};
    }
    if (is("Strength"))
        return ParamTarget{ParamKind::Strength, {ep::kStrength}};
    if (is("Enabled"))
        return ParamTarget{ParamKind::Enabled, {ep::kEnabled}};
    return std::nullopt;
}

bool IsSoftness(const QString& name)
{
    return name.compare(QLatin1String("Softness"), Qt::CaseInsensitive) == 0;
}

// Each channel times 255, truncated, in its byte: red lowest.
int32_t ColourToScript(const EdgeKeyParamSet& set, int32_t red)
{
    const auto byte = [&](int32_t i) {
        return static_cast<uint32_t>(static_cast<int32_t>(set.keys[static_cast<size_t>(i)].value * 255.0)) & 0xFFu;
    };
    return static_cast<int32_t>(byte(red) | (byte(red + 1) << 8) | (byte(red + 2) << 16));
}

void StoreColour(EdgeKeyParamSet& set, int32_t red, uint32_t colour)
{
    for (int32_t channel = 0; channel < 3; ++channel) {
        const auto index = static_cast<size_t>(red + channel);
        set.keys[index].value = static_cast<double>((colour >> (8 * channel)) & 0xFFu) / 255.0;
        set.flags[index] |= ep::kFlagValue;
    }
}

// The value converted as the parameter needs; a value that does not convert
// raises its conversion error after the key members' log line.
int32_t LongOf(const Variant& value, const char* member)
{
    int32_t number = 0;
    if (const HRESULT hr = value.ChangeTypeToI4(&number); Failed(hr)) {
        CLogger::Instance().Log(15, "KOVA", "C3DFontEdgeProxy::%s caught COleException %x", member,
                                static_cast<unsigned>(hr));
        throw CDispatchException(hr, QString());
    }
    return number;
}

double DoubleOf(const Variant& value, const char* member)
{
    double number = 0.0;
    if (const HRESULT hr = value.ChangeTypeToR8(&number); Failed(hr)) {
        CLogger::Instance().Log(15, "KOVA", "C3DFontEdgeProxy::%s caught COleException %x", member,
                                static_cast<unsigned>(hr));
        throw CDispatchException(hr, QString());
    }
    return number;
}

CDispatchMap Make3DEdgeMap()
{
    CDispatchMap map(&CFontEdgeProxy::Map());
    AddMethod<Edge3D>(map, "GetKeyParam", {VT_BSTR, VT_I4, VT_BSTR}, VT_VARIANT, [](Edge3D& p, DispatchCall& c) {
        return p.GetKeyParam(c.Text(0), c.Long(1), c.Text(2));
    });
    AddMethod<Edge3D>(map, "SetKeyParam", {VT_BSTR, VT_I4, VT_BSTR, VT_VARIANT}, VT_BOOL,
                      [](Edge3D& p, DispatchCall& c) {
                          return Variant::FromBool(p.SetKeyParam(c.Text(0), c.Long(1), c.Text(2), c.Arg(3)));
                      });
    AddMethod<Edge3D>(map, "SetKeyInterpolation", {VT_BSTR, VT_I4, VT_BSTR, VT_I4, VT_I4}, VT_BOOL,
                      [](Edge3D& p, DispatchCall& c) {
                          return Variant::FromBool(
                              p.SetKeyInterpolation(c.Text(0), c.Long(1), c.Text(2), c.Long(3), c.Long(4)));
                      });
    AddMethod<Edge3D>(map, "ClearAllKeyParams", {}, VT_EMPTY, [](Edge3D& p, DispatchCall&) {
        p.ClearAllKeyParams();
        return Variant();
    });
    AddMethod<Edge3D>(map, "ClearAllTransitionKeyParams", {VT_BSTR}, VT_EMPTY, [](Edge3D& p, DispatchCall& c) {
        p.ClearAllTransitionKeyParams(c.Text(0));
        return Variant();
    });
    return map;
}

} // namespace

C3DFontEdgeProxy::C3DFontEdgeProxy(std::shared_ptr<CFontRecords> records, int32_t index, bool border)
    : CFontEdgeProxy(std::move(records), index), m_border(border)
{
}

const CDispatchMap& C3DFontEdgeProxy::Map()
{
    static const CDispatchMap map = Make3DEdgeMap();
    return map;
}

template <class Body>
void C3DFontEdgeProxy::With3D(Body&& body)
{
    m_records->Reach([&](LogFontA&, EFFPAR&, C3DFontEffects* effects) {
        if (effects)
            body(*effects);
    });
}

void C3DFontEdgeProxy::SetType(int32_t type)
{
    RunMember(this, "C3DFontEdgeProxy::SetType",
              EntryLine("C3DFontEdgeProxy::SetType", this, QString::asprintf(",%d", type)), [] {});
}

void C3DFontEdgeProxy::SetColor(int32_t color)
{
    RunMember(this, "C3DFontEdgeProxy::SetColor",
              EntryLine("C3DFontEdgeProxy::SetColor", this, QString::asprintf(",%d", color)), [] {});
}

Variant C3DFontEdgeProxy::GetKeyParam(const QString& param, int32_t frame, const QString& transition)
{
    return RunMember(this, "C3DFontEdgeProxy::GetKeyParam", EntryLine("C3DFontEdgeProxy::GetKeyParam", this), [&] {
        Variant result;
        With3D([&](C3DFontEffects& effects) {
            const bool inSlot = m_index >= 0 && m_index < kEdgeSlots;
            if (!m_border) {
                if (inSlot && param.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0)
                    result = Variant::FromI4(static_cast<int32_t>(effects.effects.edgeColor[m_index]));
                return;
            }
            if (IsSoftness(param)) {
                if (inSlot)
                    result = Variant::FromI4(effects.effects.edgeSoftness[m_index]);
                return;
            }
            const std::optional<ParamTarget> target = FindParam(param);
            EdgeKeyParamSet set = effects.borders->GetKeyParams(m_index, transition.toStdString(), frame);
            if (!target || set.frame < 0)
                return;
            const auto value = [&](int32_t index) { return set.keys[static_cast<size_t>(index)].value; };
            const int32_t first = target->indexes.front();
            switch (target->kind) {
            case ParamKind::Colour: result = Variant::FromI4(ColourToScript(set, first)); break;
            case ParamKind::Alpha:
            case ParamKind::Double: result = Variant::FromR8(value(first)); break;
            case ParamKind::Strength: result = Variant::FromR8(value(first) * kStrengthToScript); break;
            case ParamKind::Enabled: result = Variant::FromBool(value(first) != 0.0); break;
            }
        });
        return result;
    });
}

bool C3DFontEdgeProxy::SetKeyParam(const QString& param, int32_t frame, const QString& transition,
                                   const Variant& given)
{
    return RunMember(this, "C3DFontEdgeProxy::SetKeyParam", EntryLine("C3DFontEdgeProxy::SetKeyParam", this), [&] {
        Variant value;
        given.CopyDeref(&value);
        bool answer = false;
        With3D([&](C3DFontEffects& effects) {
            const bool inSlot = m_index >= 0 && m_index < kEdgeSlots;
            if (!m_border) {
                if (inSlot && param.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0)
                    effects.effects.edgeColor[m_index] = static_cast<uint32_t>(LongOf(value, "SetKeyParam"));
                return;
            }
            if (IsSoftness(param)) {
                const auto mode = static_cast<uint32_t>(LongOf(value, "SetKeyParam"));
                CEdgeEntry* border = effects.borders->GetEdge(m_index);
                if (mode <= static_cast<uint32_t>(kMaxSoftness) && border)
                    border->softness = static_cast<int32_t>(mode);
                answer = true;
                return;
            }
            const std::string name = transition.toStdString();
            EdgeKeyParamSet set = effects.borders->GetKeyParams(m_index, name, frame);
            if (set.frame < 0)
                return;
            if (const std::optional<ParamTarget> target = FindParam(param)) {
                for (int32_t index : target->indexes) {
                    auto& key = set.keys[static_cast<size_t>(index)];
                    auto& flags = set.flags[static_cast<size_t>(index)];
                    switch (target->kind) {
                    case ParamKind::Colour:
                        StoreColour(set, index, static_cast<uint32_t>(LongOf(value, "SetKeyParam")));
                        continue;
                    case ParamKind::Alpha:
                    case ParamKind::Double: key.value = DoubleOf(value, "SetKeyParam"); break;
                    case ParamKind::Strength: key.value = DoubleOf(value, "SetKeyParam") * kStrengthFromScript; break;
                    case ParamKind::Enabled: key.value = LongOf(value, "SetKeyParam") != 0 ? 1.0 : 0.0; break;
                    }
                    flags |= ep::kFlagValue;
                }
            }
            effects.borders->SetKeyParams(m_index, name, set);
        });
        return answer;
    });
}

bool C3DFontEdgeProxy::SetKeyInterpolation(const QString& param, int32_t frame, const QString& transition,
                                           int32_t type, int32_t length)
{
    return RunMember(this, "C3DFontEdgeProxy::SetKeyInterpolation",
                     EntryLine("C3DFontEdgeProxy::SetKeyInterpolation", this), [&] {
                         With3D([&](C3DFontEffects& effects) {
                             if (!m_border)
                                 return;
                             const std::optional<ParamTarget> target = FindParam(param);
                             if (!target || target->kind == ParamKind::Enabled)
                                 return;
                             const std::string name = transition.toStdString();
                             EdgeKeyParamSet set = effects.borders->GetKeyParams(m_index, name, frame);
                             if (set.frame < 0)
                                 return;
                             const int32_t channels = target->kind == ParamKind::Colour ? 3 : 1;
                             for (int32_t first : target->indexes) {
                                 for (int32_t channel = 0; channel < channels; ++channel) {
                                     const auto index = static_cast<size_t>(first + channel);
                                     set.keys[index].interpolation = type;
                                     set.keys[index].easeTime = length;
                                     set.flags[index] |= ep::kFlagInterpolation;
                                 }
                             }
                             effects.borders->SetKeyParams(m_index, name, set);
                         });
                         return false;
                     });
}

void C3DFontEdgeProxy::ClearAllKeyParams()
{
    RunMember(this, "C3DFontEdgeProxy::ClearAllKeyParams", EntryLine("C3DFontEdgeProxy::ClearAllKeyParams", this),
              [&] {
                  With3D([&](C3DFontEffects& effects) {
                      if (m_border)
                          effects.borders->ClearAllKeyParams(m_index);
                  });
              });
}

void C3DFontEdgeProxy::ClearAllTransitionKeyParams(const QString& transition)
{
    RunMember(this, "C3DFontEdgeProxy::ClearKeyParamTransition",
              EntryLine("C3DFontEdgeProxy::ClearKeyParamTransition", this), [&] {
                  With3D([&](C3DFontEffects& effects) {
                      if (m_border)
                          effects.borders->ClearKeyParamTransition(m_index, transition.toStdString());
                  });
              });
}

} // namespace orvia::automation
