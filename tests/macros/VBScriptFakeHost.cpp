#include "macros/VBScriptFakeHost.h"

#include "automation/dispparams/VariantLists.h"
#include "platform/dispatch/DispatchException.h"

#include <utility>
#include <vector>

namespace orvia::test {

int CFakeHost::liveEvents = 0;

namespace {

CFakeHost& HostOf(CDispatchObject& object)
{
    return static_cast<CFakeHost&>(object);
}

DispatchMember Method(const char* name, std::vector<VARTYPE> parameters, DispatchMember::Getter body)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = DispatchMemberKind::Method;
    member.parameters = std::move(parameters);
    member.get = std::move(body);
    return member;
}

DispatchMember Property(const char* name, VARTYPE kind, DispatchMember::Getter get, DispatchMember::Setter put)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = put ? DispatchMemberKind::Property : DispatchMemberKind::PropertyGet;
    member.result = kind;
    member.get = std::move(get);
    member.put = std::move(put);
    return member;
}

QString ArgumentText(const Variant& value)
{
    if (value.IsMissing())
        return QStringLiteral("<missing>");
    QString text;
    if (Failed(value.ChangeTypeToString(&text)))
        return QStringLiteral("<kind %1>").arg(value.Type());
    return text;
}

class CCountedEvent : public CFakeEvent
{
public:
    CCountedEvent(CFakeHost* host, int32_t a, int32_t b) : CFakeEvent(host, a, b) { ++CFakeHost::liveEvents; }
    ~CCountedEvent() override { --CFakeHost::liveEvents; }
};

} // namespace

const CDispatchMap& CFakeSelection::DispatchMap() const
{
    static const CDispatchMap map = [] {
        CDispatchMap m;
        m.Add(Property(
            "Text", VT_BSTR,
            [](CDispatchObject& o, DispatchCall&) {
                return Variant::FromString(static_cast<CFakeSelection&>(o).m_host->selectionText);
            },
            [](CDispatchObject& o, DispatchCall&, const Variant& v) {
                static_cast<CFakeSelection&>(o).m_host->selectionText = v.String();
            }));
        m.SetDefaultMember(QStringLiteral("Text"));
        return m;
    }();
    return map;
}

const CDispatchMap& CFakeEvent::DispatchMap() const
{
    static const CDispatchMap map = [] {
        CDispatchMap m;
        m.Add(Method("SetParam", {VT_BSTR, VT_VARIANT}, [](CDispatchObject& o, DispatchCall& c) {
            auto& event = static_cast<CFakeEvent&>(o);
            event.m_host->calls << QStringLiteral("SetParam(%1,%2) %3=%4")
                                       .arg(event.m_a)
                                       .arg(event.m_b)
                                       .arg(c.Text(0), ArgumentText(c.Arg(1)));
            return Variant();
        }));
        return m;
    }();
    return map;
}

const CDispatchMap& CFakeEventList::DispatchMap() const
{
    static const CDispatchMap map = [] {
        CDispatchMap m;
        m.Add(Property(
            "Count", VT_I4, [](CDispatchObject&, DispatchCall&) { return Variant::FromI4(3); }, nullptr));
        m.Add(Method("Item", {VT_I4}, [](CDispatchObject& o, DispatchCall& c) {
            auto& list = static_cast<CFakeEventList&>(o);
            if (c.Long(0) == 1 && list.m_host->mode == -1)
                throw CDispatchException(static_cast<HRESULT>(0xA001F200u), QStringLiteral("No such event"));
            return DispatchValue(new CCountedEvent(list.m_host, c.Long(0), 0));
        }));
        m.SetEnumeration(QStringLiteral("Count"), QStringLiteral("Item"));
        return m;
    }();
    return map;
}

const CDispatchMap& CFakeHost::DispatchMap() const
{
    static const CDispatchMap map = [] {
        CDispatchMap m;
        m.Add(Method("Status", {VT_BSTR}, [](CDispatchObject& o, DispatchCall& c) {
            HostOf(o).calls << QStringLiteral("Status ") + c.Text(0);
            return Variant();
        }));
        m.Add(Method("Read", {VT_VARIANT, VT_VARIANT}, [](CDispatchObject& o, DispatchCall& c) {
            HostOf(o).calls << QStringLiteral("Read %1,%2").arg(ArgumentText(c.Arg(0)), ArgumentText(c.Arg(1)));
            return Variant::FromI4(7);
        }));
        m.Add(Method("Twice", {VT_I4}, [](CDispatchObject&, DispatchCall& c) {
            return Variant::FromI4(c.Long(0) * 2);
        }));
        m.Add(Property(
            "Mode", VT_I4, [](CDispatchObject& o, DispatchCall&) { return Variant::FromI4(HostOf(o).mode); },
            [](CDispatchObject& o, DispatchCall&, const Variant& v) { HostOf(o).mode = static_cast<int32_t>(v.Int64()); }));
        m.Add(Property(
            "Selection", VT_DISPATCH,
            [](CDispatchObject& o, DispatchCall&) { return DispatchValue(new CFakeSelection(&HostOf(o))); }, nullptr));
        m.Add(Method("GetEvent", {VT_I4, VT_I4}, [](CDispatchObject& o, DispatchCall& c) {
            return DispatchValue(new CCountedEvent(&HostOf(o), c.Long(0), c.Long(1)));
        }));
        m.Add(Property(
            "Events", VT_DISPATCH,
            [](CDispatchObject& o, DispatchCall&) { return DispatchValue(new CFakeEventList(&HostOf(o))); },
            nullptr));
        // Hands its object argument back (a script array comes back as a script object).
        m.Add(Method("Echo", {VT_DISPATCH}, [](CDispatchObject&, DispatchCall& c) {
            if (CDispatchObject* object = DispatchOf(c.Arg(0)))
                object->AddRef();
            return c.Arg(0);
        }));
        m.Add(Method("Fail", {VT_I4}, [](CDispatchObject&, DispatchCall& c) -> Variant {
            throw CDispatchException(c.Long(0), QStringLiteral("Host failed"));
        }));
        // Escape pressed while the member waits: the request comes in, the wait ends normally.
        m.Add(Method("Wait", {}, [](CDispatchObject& o, DispatchCall&) {
            HostOf(o).calls << QStringLiteral("Wait");
            HostOf(o).engine->Interrupt(eorvErrAbort, QStringLiteral("Macros Exiting"));
            return Variant();
        }));
        m.Add(Method("Store", {VT_BYREF | VT_VARIANT}, [](CDispatchObject&, DispatchCall& c) {
            Variant* target = c.Arg(0).ByRef();
            if (target)
                *target = Variant::FromI4(42);
            return Variant();
        }));
        // The list readers of the automation members: an object argument and a plain one.
        m.Add(Method("SumObject", {VT_DISPATCH}, [](CDispatchObject&, DispatchCall& c) {
            std::vector<int32_t> values;
            const HRESULT hr = automation::VariantToIntArray(c.Arg(0), &values, -1);
            if (Failed(hr))
                throw CDispatchException(hr, QStringLiteral("Not a list"));
            int32_t sum = 0;
            for (int32_t value : values)
                sum += value;
            return Variant::FromI4(sum);
        }));
        m.Add(Method("JoinList", {VT_VARIANT}, [](CDispatchObject&, DispatchCall& c) {
            std::vector<QString> texts;
            const HRESULT hr = automation::VariantToStringArray(c.Arg(0), &texts, -1);
            if (Failed(hr))
                throw CDispatchException(hr, QStringLiteral("Not a list"));
            QStringList list(texts.begin(), texts.end());
            return Variant::FromString(list.join(QLatin1Char('|')));
        }));
        m.Add(Method("RunNested", {VT_BSTR}, [](CDispatchObject& o, DispatchCall& c) {
            return Variant::FromI4(HostOf(o).engine->ExecuteStatement(c.Text(0)));
        }));
        m.Add(Method("ResetEngine", {}, [](CDispatchObject& o, DispatchCall&) {
            HostOf(o).engine->Reset();
            return Variant();
        }));
        return m;
    }();
    return map;
}

} // namespace orvia::test
