#include "automation/appproxies/AutoSpacingProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/ChangeNotices.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/RectProxy.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "objects2d/spacing/AutoSpacingPrimitive.h"
#include "objects2d/spacing/SpacingAreaMemory.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"

namespace orvia::automation {

namespace {

using Spacing = CAutoSpacingProxy;

constexpr int32_t kSpacingNotFoundLevel = 7;

CDispatchMap MakeSpacingMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddProperty<Spacing>(
        map, "ReferenceNode", VT_VARIANT, [](Spacing& p) { return p.GetReferenceNode(); },
        [](Spacing& p, const Variant& v) { p.SetReferenceNode(v); }); // 1
    AddProperty<Spacing>(
        map, "IsVertical", VT_BOOL, [](Spacing& p) { return Variant::FromBool(p.GetVertical()); },
        [](Spacing& p, const Variant& v) { p.SetVertical(v.Int64() != 0); });
    AddProperty<Spacing>(
        map, "Alignment", VT_I4, [](Spacing& p) { return Variant::FromI4(p.GetAlignment()); },
        [](Spacing& p, const Variant& v) { p.SetAlignment(static_cast<int32_t>(v.Int64())); });
    AddProperty<Spacing>(
        map, "DefaultSpacing", VT_R8, [](Spacing& p) { return Variant::FromR8(p.GetDefaultSpacing()); },
        [](Spacing& p, const Variant& v) { p.SetDefaultSpacing(v.Real()); });
    AddProperty<Spacing>(
        map, "MinimumSpacing", VT_R8, [](Spacing& p) { return Variant::FromR8(p.GetMinimumSpacing()); },
        [](Spacing& p, const Variant& v) { p.SetMinimumSpacing(v.Real()); }); // 5
    AddProperty<Spacing>(
        map, "RegionBounds", VT_DISPATCH, [](Spacing& p) { return DispatchValue(p.GetRegion()); },
        [](Spacing& p, const Variant& v) { p.SetRegion(DispatchOf(v)); });
    AddProperty<Spacing>(
        map, "AllowOverflow", VT_BOOL, [](Spacing& p) { return Variant::FromBool(p.GetAllowOverflow()); },
        [](Spacing& p, const Variant& v) { p.SetAllowOverflow(v.Int64() != 0); }); // 7
    return map;
}

// Spacings are magnitudes for scripts; a vertical group stores them negated.
double Signed(const CAutoSpacingPrimitive& group, double value)
{
    return group.IsVertical() ? -value : value;
}

} // namespace

#define ORVIA_SPACING_MEMBER(name) "CAutoSpacingProxy::" name, EntryLine("CAutoSpacingProxy::" name, this)

const CDispatchMap& CAutoSpacingProxy::Map()
{
    static const CDispatchMap map = MakeSpacingMap();
    return map;
}

template <class Result, class Body>
Result CAutoSpacingProxy::WithGroup(Result empty, Body&& body)
{
    return WithPrimitive(empty, [&](CPrimitive& primitive) {
        auto* group = dynamic_cast<CAutoSpacingPrimitive*>(&primitive);
        return group ? body(*group) : empty;
    });
}

void CAutoSpacingProxy::AfterChange(CAutoSpacingPrimitive& group, uint32_t code)
{
    group.UpdateLayout(nullptr);
    NotifyNodeChanged(group.GetOwnerNode(), code, 0);
}

Variant CAutoSpacingProxy::GetReferenceNode()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetReferenceNode"), [&] {
        return Variant::FromString(
            WithGroup(QString(), [](CAutoSpacingPrimitive& g) { return g.GetReferenceNode(); }));
    });
}

void CAutoSpacingProxy::SetReferenceNode(const Variant& which)
{
    Variant plain;
    const QString text = Succeeded(which.CopyDeref(&plain)) && plain.Type() == VT_BSTR
                             ? plain.String()
                             : QString::fromStdString(VariantToLogString(which));
    RunMember(this, "CAutoSpacingProxy::SetReferenceNode",
              EntryLine("CAutoSpacingProxy::SetReferenceNode", this, QStringLiteral(",name=\"%1\"").arg(text)), [&] {
                  const bool isGroup = WithGroup(false, [&](CAutoSpacingPrimitive& g) {
                      const CNode* found = CSceneProxy::NodeOfScene(g.GetSceneGraph(), which);
                      if (!found)
                          return false;
                      g.SetReferenceNode(found->GetNodeName());
                      AfterChange(g, kSpacingChangeCode);
                      return true;
                  });
                  if (!isGroup)
                      CLogger::Instance().Log(kSpacingNotFoundLevel, "KOVA", "Reference node not found");
              });
}

bool CAutoSpacingProxy::GetVertical()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetVertical"),
                     [&] { return WithGroup(true, [](CAutoSpacingPrimitive& g) { return g.IsVertical(); }); });
}

void CAutoSpacingProxy::SetVertical(bool vertical)
{
    RunMember(this, "CAutoSpacingProxy::SetVertical",
              EntryLine("CAutoSpacingProxy::SetVertical", this, QString::asprintf(",b:%u", vertical ? 1u : 0u)), [&] {
                  WithGroup(false, [&](CAutoSpacingPrimitive& g) {
                      g.SetVertical(vertical);
                      AfterChange(g, kSpacingChangeCode);
                      return true;
                  });
              });
}

int32_t CAutoSpacingProxy::GetAlignment()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetAlignment"),
                     [&] { return WithGroup(0, [](CAutoSpacingPrimitive& g) { return g.GetAlignment(); }); });
}

void CAutoSpacingProxy::SetAlignment(int32_t alignment)
{
    RunMember(this, ORVIA_SPACING_MEMBER("SetAlignment"), [&] {
        WithGroup(false, [&](CAutoSpacingPrimitive& g) {
            g.SetAlignment(alignment);
            AfterChange(g, kSpacingChangeCode);
            return true;
        });
    });
}

double CAutoSpacingProxy::GetDefaultSpacing()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetDefaultSpacing"), [&] {
        return WithGroup(0.0, [](CAutoSpacingPrimitive& g) { return Signed(g, g.GetDefaultSpacing()); });
    });
}

void CAutoSpacingProxy::SetDefaultSpacing(double spacing)
{
    RunMember(this, ORVIA_SPACING_MEMBER("SetDefaultSpacing"), [&] {
        WithGroup(false, [&](CAutoSpacingPrimitive& g) {
            g.SetDefaultSpacing(Signed(g, spacing));
            AfterChange(g, kSpacingChangeCode);
            return true;
        });
    });
}

double CAutoSpacingProxy::GetMinimumSpacing()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetMinimumSpacing"), [&] {
        return WithGroup(0.0, [](CAutoSpacingPrimitive& g) { return Signed(g, g.GetMinimumSpacing()); });
    });
}

void CAutoSpacingProxy::SetMinimumSpacing(double spacing)
{
    RunMember(this, ORVIA_SPACING_MEMBER("SetMinimumSpacing"), [&] {
        WithGroup(false, [&](CAutoSpacingPrimitive& g) {
            g.SetMinimumSpacing(Signed(g, spacing));
            AfterChange(g, kSpacingChangeCode);
            return true;
        });
    });
}

CDispatchObject* CAutoSpacingProxy::GetRegion()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetRegion"), [&] {
        return WithGroup(static_cast<CDispatchObject*>(nullptr), [](CAutoSpacingPrimitive& g) -> CDispatchObject* {
            const auto& area = g.GetRegionBounds();
            return CDoubleRectProxy::FromHorizontalFirst(area[0], area[1], area[2], area[3]);
        });
    });
}

void CAutoSpacingProxy::SetRegion(CDispatchObject* rectangle)
{
    RunMember(this, "CAutoSpacingProxy::SetRegion",
              EntryLine("CAutoSpacingProxy::SetRegion", this,
                        QString::asprintf(",disp=%p", static_cast<void*>(rectangle))),
              [&] {
                  // Left, right, top, bottom.
                  std::array<double, 4> area{};
                  if (auto* doubles = dynamic_cast<CDoubleRectProxy*>(rectangle))
                      area = {doubles->GetLeft(), doubles->GetRight(), doubles->GetTop(), doubles->GetBottom()};
                  else if (auto* floats = dynamic_cast<CFloatRectProxy*>(rectangle))
                      area = {floats->GetLeft(), floats->GetRight(), floats->GetTop(), floats->GetBottom()};
                  else if (auto* integers = dynamic_cast<CRectProxy*>(rectangle))
                      area = {static_cast<double>(integers->GetLeft()), static_cast<double>(integers->GetRight()),
                              static_cast<double>(integers->GetTop()), static_cast<double>(integers->GetBottom())};
                  else
                      return;
                  WithGroup(false, [&](CAutoSpacingPrimitive& g) {
                      g.SetRegionBounds(area[0], area[1], area[2], area[3]);
                      AfterChange(g, kSpacingChangeCode);
                      return true;
                  });
              });
}

bool CAutoSpacingProxy::GetAllowOverflow()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetAllowOverflow"),
                     [&] { return WithGroup(true, [](CAutoSpacingPrimitive& g) { return g.GetAllowOverflow(); }); });
}

void CAutoSpacingProxy::SetAllowOverflow(bool allow)
{
    RunMember(this, ORVIA_SPACING_MEMBER("SetAllowOverflow"), [&] {
        WithGroup(false, [&](CAutoSpacingPrimitive& g) {
            g.SetAllowOverflow(allow);
            AfterChange(g, kSpacingChangeCode);
            return true;
        });
    });
}

Variant CAutoSpacingProxy::GetName()
{
    return RunMember(this, ORVIA_SPACING_MEMBER("GetRegionName"), [&] {
        if (!Target().HasNode()) {
            const CSpacingAreaMemory* memory = Service<CSpacingAreaMemory>();
            return Variant::FromString(memory ? memory->GetRegionName() : QString());
        }
        return Variant::FromString(
            WithGroup(QString(), [](CAutoSpacingPrimitive& g) { return g.GetRegionName(); }));
    });
}

void CAutoSpacingProxy::SetName(const Variant& name)
{
    QString text;
    if (Failed(name.ChangeTypeToString(&text)))
        text.clear();
    RunMember(this, "CAutoSpacingProxy::SetRegionName",
              EntryLine("CAutoSpacingProxy::SetRegionName", this, QStringLiteral(",name=\"%1\"").arg(text)), [&] {
                  WithGroup(false, [&](CAutoSpacingPrimitive& g) {
                      g.SetRegionName(text);
                      AfterChange(g, kRenameChangeCode);
                      return true;
                  });
              });
}

void CAutoSpacingProxy::Update()
{
    RunMember(this, ORVIA_SPACING_MEMBER("Update"), [&] {
        WithGroup(false, [&](CAutoSpacingPrimitive& g) {
            g.Refresh();
            AfterChange(g, kSpacingChangeCode);
            return true;
        });
    });
    CElementProxy::Update();
}

#undef ORVIA_SPACING_MEMBER

} // namespace orvia::automation
