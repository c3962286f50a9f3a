#include "automation/textproxies/Font3DProxy.h"

#include "automation/appproxies/MemberTable.h"
#include "automation/textproxies/Font3DEdgeProxy.h"
#include "core/strings/StringConversions.h"
#include "platform/log/Logger.h"

namespace orvia::automation {

namespace {

using Font3D = C3DFontProxy;

// A double setting of the 3D record with the change-mask bit its setter adds.
void Add3DDouble(CDispatchMap& map, const char* name, double C3DFontEffects::*field, uint32_t maskBit,
                 const char* getLog, const char* setLog)
{
    AddProperty<Font3D>(
        map, name, VT_R8,
        [field, getLog](Font3D& p) {
            return Variant::FromR8(p.With3D(getLog, [&](C3DFontEffects& e) { return e.*field; }));
        },
        [field, maskBit, setLog](Font3D& p, const Variant& v) {
            const double value = v.Real();
            p.With3D(setLog, [&](C3DFontEffects& e) {
                e.*field = value;
                e.changeMask |= maskBit;
            });
        });
}

void Add3DLong(CDispatchMap& map, const char* name, int32_t C3DFontEffects::*field, uint32_t maskBit,
               const char* getLog, const char* setLog)
{
    AddProperty<Font3D>(
        map, name, VT_I4,
        [field, getLog](Font3D& p) {
            return Variant::FromI4(p.With3D(getLog, [&](C3DFontEffects& e) { return e.*field; }));
        },
        [field, maskBit, setLog](Font3D& p, const Variant& v) {
            const auto value = static_cast<int32_t>(v.Int64());
            p.With3D(setLog, [&](C3DFontEffects& e) {
                e.*field = value;
                e.changeMask |= maskBit;
            });
        });
}

// A 3D spacing value stored only within [low, high]; Spacing3D also clears the face mark.
void Add3DBounded(CDispatchMap& map, const char* name, double C3DFontEffects::*field, double low, double high,
                  bool clearsFace, const char* getLog, const char* setLog)
{
    AddProperty<Font3D>(
        map, name, VT_R8,
        [field, getLog](Font3D& p) {
            return Variant::FromR8(p.With3D(getLog, [&](C3DFontEffects& e) { return e.*field; }));
        },
        [field, low, high, clearsFace, setLog](Font3D& p, const Variant& v) {
            const double value = v.Real();
            p.With3D(setLog, [&](C3DFontEffects& e) {
                if (value < low || value > high)
                    return;
                e.*field = value;
                if (clearsFace)
                    e.changeMask &= ~C3DFontEffects::kChangedFace;
            });
        });
}

CDispatchMap Make3DFontMap()
{
    CDispatchMap map(&CFontProxy::Map());
    Add3DLong(map, "BevelMode", &C3DFontEffects::bevelMode, C3DFontEffects::kChangedBevelMode,
              "C3DFontProxy::GetBevelMode", "C3DFontProxy::SetBevelMode");
    Add3DLong(map, "BevelType", &C3DFontEffects::bevelType, C3DFontEffects::kChangedBevelType,
              "C3DFontProxy::GetBevelType", "C3DFontProxy::SetBevelType");
    Add3DLong(map, "CurveSmoothness", &C3DFontEffects::curveSmoothness, C3DFontEffects::kChangedSmoothness,
              "C3DFontProxy::GetCurveSmoothness", "C3DFontProxy::SetCurveSmoothness");
    Add3DDouble(map, "BevelDepth", &C3DFontEffects::bevelDepth, C3DFontEffects::kChangedBevelDepth,
                "C3DFontProxy::GetBevelDepth", "C3DFontProxy::SetBevelDepth");
    Add3DDouble(map, "CharacterDepth", &C3DFontEffects::characterDepth, C3DFontEffects::kChangedDepth,
                "C3DFontProxy::GetCharacterDepth", "C3DFontProxy::SetCharacterDepth");
    Add3DBounded(map, "Kerning3D", &C3DFontEffects::kerning, -C3DFontProxy::kMaxKerning, C3DFontProxy::kMaxKerning,
                 false, "C3DFontProxy::GetKerning", "C3DFontProxy::SetKerning");
    Add3DBounded(map, "Leading3D", &C3DFontEffects::leading, -C3DFontProxy::kMaxKerning, C3DFontProxy::kMaxKerning,
                 false, "C3DFontProxy::GetLeading", "C3DFontProxy::SetLeading");
    Add3DBounded(map, "Spacing3D", &C3DFontEffects::spacing, 0.0, C3DFontProxy::kMaxSpacing, true,
                 "C3DFontProxy::GetSpacing", "C3DFontProxy::SetSpacing");
    AddMethod<Font3D>(map, "Border", {VT_I4}, VT_DISPATCH,
                      [](Font3D& p, DispatchCall& c) { return DispatchValue(p.Border(c.Long(0))); });
    AddProperty<Font3D>(
        map, "BorderCount", VT_I4, [](Font3D& p) { return Variant::FromI4(p.BorderCount()); },
        [](Font3D& p, const Variant& v) { p.SetBorderCount(static_cast<int32_t>(v.Int64())); });
    return map;
}

} // namespace

C3DFontProxy::C3DFontProxy(std::shared_ptr<CFontRecords> records) : CFontProxy(std::move(records)) {}

const CDispatchMap& C3DFontProxy::Map()
{
    static const CDispatchMap map = Make3DFontMap();
    return map;
}

void C3DFontProxy::SetName(const QString& name)
{
    RunMember(this, "C3DFontProxy::SetName",
              EntryLine("C3DFontProxy::SetName", this, QStringLiteral(",\"%1\"").arg(name)), [&] {
                  const std::string face = WideToAnsi(name);
                  m_records->Reach([&](LogFontA& font, EFFPAR&, C3DFontEffects* effects) {
                      if (face == FaceName(font))
                          return;
                      // The face in the font's own character set first, else
                      // in one of its own that the font takes; the flags keep
                      // the last try's value for later style changes.
                      m_lookupFlags = kLookUpSameCharSet;
                      bool found = LookUpFace(face, font);
                      if (!found) {
                          m_lookupFlags = kLookUpTakeCharSet;
                          found = LookUpFace(face, font);
                      }
                      if (!found)
                          return;
                      StoreFaceName(font, face);
                      if (effects)
                          effects->changeMask |= C3DFontEffects::kChangedFace;
                  });
              });
}

void C3DFontProxy::SetHeight(int32_t height)
{
    RunMember(this, "C3DFontProxy::SetHeight", EntryLine("C3DFontProxy::SetHeight", this), [&] {
        m_records->Reach([&](LogFontA& font, EFFPAR&, C3DFontEffects* effects) {
            font.lfHeight = height;
            if (effects)
                effects->changeMask |= C3DFontEffects::kChangedFace;
        });
    });
}

void C3DFontProxy::SetEdgeCount(int32_t count)
{
    RunMember(this, "C3DFontProxy::SetEdgeCount",
              EntryLine("C3DFontProxy::SetEdgeCount", this, QString::asprintf(",%d", count)), [] {
                  // A 3D font's edges are its template's: the count stays.
              });
}

CDispatchObject* C3DFontProxy::Edge(int32_t index)
{
    return With3D("C3DFontProxy::Edge", [&](C3DFontEffects& effects) -> CDispatchObject* {
        if (index < 0 || index >= effects.effects.edgeCount || index >= kEdgeSlots)
            return nullptr;
        return new C3DFontEdgeProxy(m_records, index, false);
    });
}

int32_t C3DFontProxy::BorderCount()
{
    return With3D("C3DFontProxy::BorderCount", [](C3DFontEffects& e) { return e.borders->GetEdgeCount(); });
}

void C3DFontProxy::SetBorderCount(int32_t count)
{
    With3D("C3DFontProxy::SetBorderCount", [&](C3DFontEffects& e) {
        if (e.borders->SetEdgeCount(count))
            e.changeMask |= C3DFontEffects::kChangedBorders;
    });
}

CDispatchObject* C3DFontProxy::Border(int32_t index)
{
    return With3D("C3DFontProxy::Border", [&](C3DFontEffects& effects) -> CDispatchObject* {
        if (index < 0 || index >= effects.borders->GetEdgeCount())
            return nullptr;
        return new C3DFontEdgeProxy(m_records, index, true);
    });
}

} // namespace orvia::automation
