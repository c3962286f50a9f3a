#include "automation/appproxies/browser/BrowsersProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/appproxies/browser/BrowserProxy.h"
#include "automation/ports/BrowserDatabase.h"

namespace orvia::automation {

namespace {

CDispatchMap MakeBrowsersMap()
{
    CDispatchMap map;
    AddMethod<CBrowsersProxy>(map, "Count", {}, VT_I4,
                              [](CBrowsersProxy& p, DispatchCall&) { return Variant::FromI4(p.Count()); });
    AddMethod<CBrowsersProxy>(map, "DataSource", {VT_I4}, VT_BSTR, [](CBrowsersProxy& p, DispatchCall& c) {
        return Variant::FromString(p.DataSource(c.Long(0)));
    });
    // For Each walks the data-source names.
    map.SetEnumeration(QStringLiteral("Count"), QStringLiteral("DataSource"));
    AddMethod<CBrowsersProxy>(map, "Browser", {VT_BSTR}, VT_DISPATCH, [](CBrowsersProxy& p, DispatchCall& c) {
        return Variant::FromDispatch(p.Browser(c.Text(0)));
    });
    return map;
}

} // namespace

CBrowsersProxy::CBrowsersProxy()
{
    if (IBrowserDatabase* database = BrowserDatabase())
        m_dataSources = database->DataSources();
}

const CDispatchMap& CBrowsersProxy::Map()
{
    static const CDispatchMap map = MakeBrowsersMap();
    return map;
}

int32_t CBrowsersProxy::Count()
{
    return RunMember(this, "CBrowsersProxy::Count", EntryLine("CBrowsersProxy::Count", this),
                     [this] { return static_cast<int32_t>(m_dataSources.size()); });
}

QString CBrowsersProxy::DataSource(int32_t index)
{
    return RunMember(this, "CBrowsersProxy::DSN",
                     EntryLine("CBrowsersProxy::DSN", this, QString::asprintf(",index=%d", index)), [&] {
                         return index >= 0 && index < m_dataSources.size() ? m_dataSources.at(index) : QString();
                     });
}

CDispatchObject* CBrowsersProxy::Browser(const QString& dataSource)
{
    return RunMember(this, "CBrowsersProxy::Browser",
                     EntryLine("CBrowsersProxy::Browser", this, QStringLiteral(",dsn=\"") + dataSource + '"'),
                     [&]() -> CDispatchObject* { return new CBrowserProxy(dataSource); });
}

} // namespace orvia::automation
