#include "automation/elements/ClockTimerProxy.h"

#include "automation/AutomationMember.h"
#include "automation/OnAirRedraw.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/elements/ElementKinds.h"
#include "automation/elements/NodeSurfaceMembers.h"
#include "automation/textproxies/FreeformTextProxy.h"
#include "objects2d/clocks/ClockTimer.h"
#include "objects2d/clocks/ClockTimerAction.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/elements/MyElementObj.h"
#include "text/engine2d/elements/MyElementRow.h"

namespace orvia::automation {

namespace {

using ClockP = CClockTimerProxy;

// The hint words the views are told of a format or reset-time change.
constexpr uint32_t kClockHintLow = 1;
constexpr uint32_t kClockHintHigh = 2;

CDispatchMap MakeClockTimerMap()
{
    CDispatchMap map(&CElementProxy::Map());
    AddProperty<ClockP>(
        map, "ResetTime", VT_BSTR, [](ClockP& p) { return Variant::FromString(p.GetResetTime()); },
        [](ClockP& p, const Variant& v) { p.SetResetTime(v.String()); });
    AddProperty<ClockP>(
        map, "Format", VT_BSTR, [](ClockP& p) { return Variant::FromString(p.GetFormat()); },
        [](ClockP& p, const Variant& v) { p.SetFormat(v.String()); });
    AddMethod<ClockP>(map, "Action", {VT_BSTR}, VT_BOOL,
                      [](ClockP& p, DispatchCall& c) { return Variant::FromBool(p.Action(c.Text(0))); });
    AddMethod<ClockP>(map, "AddNotification", {VT_I4}, VT_I4,
                      [](ClockP& p, DispatchCall& c) { return Variant::FromI4(p.AddNotification(c.Long(0))); });
    AddMethod<ClockP>(map, "DelNotification", {VT_I4}, VT_EMPTY, [](ClockP& p, DispatchCall& c) {
        p.DelNotification(c.Long(0));
        return Variant();
    });
    AddProperty<ClockP>(
        map, "Justify", VT_I4, [](ClockP& p) { return Variant::FromI4(p.GetJustify()); },
        [](ClockP& p, const Variant& v) { p.SetJustify(static_cast<int32_t>(v.Int64())); });
    AddMethod<ClockP>(map, "ValidateFormat", {VT_BSTR}, VT_BOOL,
                      [](ClockP& p, DispatchCall& c) { return Variant::FromBool(p.ValidateFormat(c.Text(0))); });
    return map;
}

void TellClockViews(CNode* node)
{
    if (node)
        CNodeSurfaceMembers::UpdateViewsForNode(*node, kClockHintLow, kClockHintHigh);
}

} // namespace

#define ORVIA_CLOCK_MEMBER(name) "CClockTimerProxy::" name, EntryLine("CClockTimerProxy::" name, this)

CClockTimerProxy::CClockTimerProxy(CClockTimer* clock, CNode* node) : CElementProxy(clock, node)
{
    m_kind = elementkind::kWindow;
}

const CDispatchMap& CClockTimerProxy::Map()
{
    static const CDispatchMap map = MakeClockTimerMap();
    return map;
}

CClockTimer* CClockTimerProxy::AsClock(CPrimitive& primitive)
{
    return dynamic_cast<CClockTimer*>(&primitive);
}

QString CClockTimerProxy::GetResetTime()
{
    return RunMember(this, ORVIA_CLOCK_MEMBER("GetResetTime"), [this] {
        QString text;
        WithClock([&](CClockTimer& clock, CNode*) { text = QString::fromLocal8Bit(clock.GetFieldText()); });
        return text;
    });
}

void CClockTimerProxy::SetResetTime(const QString& text)
{
    RunMember(this, "CClockTimerProxy::SetResetTime",
              EntryLine("CClockTimerProxy::SetResetTime", this, QStringLiteral(",zResetTime=\"%1\"").arg(text)), [&] {
                  CNode* changed = nullptr;
                  WithClock([&](CClockTimer& clock, CNode* node) {
                      // A clock has no reset value and ignores it.
                      clock.SetStartValue(text.toLocal8Bit().toStdString());
                      changed = node;
                  });
                  TellClockViews(changed);
              });
}

QString CClockTimerProxy::GetFormat()
{
    return RunMember(this, ORVIA_CLOCK_MEMBER("GetFormat"), [this] {
        QString format;
        WithClock([&](CClockTimer& clock, CNode*) {
            format = QString::fromLocal8Bit(clock.Value().Format().GetPattern());
        });
        return format;
    });
}

void CClockTimerProxy::SetFormat(const QString& format)
{
    RunMember(this, "CClockTimerProxy::SetFormat",
              EntryLine("CClockTimerProxy::SetFormat", this, QStringLiteral(",zFmt=\"%1\"").arg(format)), [&] {
                  CNode* changed = nullptr;
                  WithClock([&](CClockTimer& clock, CNode* node) {
                      // The playout thread draws the text from the format.
                      clock.Lock();
                      clock.SetFormat(format.toLocal8Bit().toStdString());
                      clock.RequestTextUpdate();
                      clock.Unlock();
                      changed = node;
                  });
                  TellClockViews(changed);
              });
}

bool CClockTimerProxy::Action(const QString& name)
{
    return RunMember(this, "CClockTimerProxy::Action",
                     EntryLine("CClockTimerProxy::Action", this, QStringLiteral(",zAction=\"%1\"").arg(name)), [&] {
                         const std::string wanted = name.toLocal8Bit().toStdString();
                         bool done = false;
                         WithClock([&](CClockTimer& clock, CNode* node) {
                             for (int32_t number = 0; number < CClockTimerAction::kActionCount; ++number) {
                                 const CClockTimerAction* action = clock.GetAction(number);
                                 if (action && action->GetName() == wanted) {
                                     clock.DoAction(number, 0.0);
                                     done = true;
                                     // A clock started on air counts there.
                                     RedrawNodeOnAir(node ? node : clock.GetOwnerNode());
                                     return;
                                 }
                             }
                         });
                         return done;
                     });
}

int32_t CClockTimerProxy::AddNotification(int32_t frame)
{
    return RunMember(this, "CClockTimerProxy::AddNotification",
                     EntryLine("CClockTimerProxy::AddNotification", this, QString::asprintf(",lFrame=%d", frame)), [&] {
                         int32_t id = -1;
                         WithClock([&](CClockTimer& clock, CNode*) { id = clock.AddNotification(frame).id; });
                         return id;
                     });
}

void CClockTimerProxy::DelNotification(int32_t id)
{
    RunMember(this, "CClockTimerProxy::DelNotification",
              EntryLine("CClockTimerProxy::DelNotification", this, QString::asprintf(",lID=%d", id)),
              [&] { WithClock([&](CClockTimer& clock, CNode*) { clock.RemoveNotification(id); }); });
}

int32_t CClockTimerProxy::GetJustify()
{
    return RunMember(this, ORVIA_CLOCK_MEMBER("GetJustify"), [this] {
        int32_t justify = 0;
        WithClock([&](CClockTimer& clock, CNode*) {
            Variant value;
            justify = clock.GetInternalProperty(QString::fromLatin1(CClockTimer::kJustifyProperty), &value, 0)
                          ? static_cast<int32_t>(value.Int64())
                          : CClockTimer::kDefaultJustify;
        });
        return justify;
    });
}

void CClockTimerProxy::SetJustify(int32_t justify)
{
    bool set = false;
    RunMember(this, "CClockTimerProxy::SetJustify",
              EntryLine("CClockTimerProxy::SetJustify", this, QString::asprintf(",justify=%d", justify)),
              [&] { set = WithClock([&](CClockTimer& clock, CNode*) { clock.SetJustify(justify); }); });
    if (set)
        Update();
}

bool CClockTimerProxy::ValidateFormat(const QString& format)
{
    return RunMember(this, "CClockTimerProxy::ValidateFormat",
                     EntryLine("CClockTimerProxy::ValidateFormat", this,
                               QStringLiteral(",lpszValue=\"%1\"").arg(format)),
                     [&] {
                         bool valid = false;
                         WithClock([&](CClockTimer& clock, CNode*) {
                             valid = clock.Value().IsValidFormat(format.toLocal8Bit().toStdString());
                         });
                         return valid;
                     });
}

CDispatchObject* CClockTimerProxy::Text()
{
    return RunMember(this, "CElementProxy::Text", EntryLine("CElementProxy::Text", this), [this]() -> CDispatchObject* {
        CDispatchObject* text = nullptr;
        WithClock([&](CClockTimer& clock, CNode*) {
            CPelmar2dCGWnd& engine = clock.LegacyWindow();
            const CMyDisplayData& data = engine.DisplayData();
            uint16_t key = engine.DLObject().CurrentRow();
            if (!data.GetRow(key)) {
                const auto& elements = data.ElementList().Elements();
                if (elements.empty() || !elements.front())
                    return;
                key = static_cast<uint16_t>(elements.front()->Line());
                if (!data.GetRow(key))
                    return;
            }
            text = new CFreeformTextProxy(&clock, key, data.RowIndexOf(key));
        });
        return text;
    });
}

} // namespace orvia::automation

#undef ORVIA_CLOCK_MEMBER
