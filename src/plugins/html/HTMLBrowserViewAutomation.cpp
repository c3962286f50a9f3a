#include "plugins/html/HTMLBrowserViewAutomation.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "platform/dispatch/DispatchException.h"
#include "platform/dispatch/Variant.h"

namespace orvia::plugins {

namespace {

using View = CHTMLBrowserViewAutomation;

// The script error of a member asked after the view went.
constexpr uint16_t kViewGone = 0xF200;

CDispatchMap MakeViewMap()
{
    CDispatchMap map;
    DispatchMember status;
    status.name = QStringLiteral("Status");
    status.kind = DispatchMemberKind::PropertyPut;
    status.result = VT_BSTR;
    status.put = [](CDispatchObject& self, DispatchCall&, const Variant& value) {
        QString text;
        value.ChangeTypeToString(&text);
        static_cast<View&>(self).SetStatus(text);
    };
    map.Add(std::move(status));
    return map;
}

} // namespace

const CDispatchMap& CHTMLBrowserViewAutomation::Map()
{
    static const CDispatchMap map = MakeViewMap();
    return map;
}

void CHTMLBrowserViewAutomation::SetStatus(const QString& value)
{
    automation::RunMember(this, "CHTMLBrowserView::Status",
                          automation::EntryLine("CHTMLBrowserView::Status", m_view,
                                                QStringLiteral(",value=\"%1\"").arg(value)),
                          [&] {
                              if (!m_view)
                                  ThrowMacroError(kViewGone, QStringLiteral("The HTML view no longer exists"));
                          });
}

} // namespace orvia::plugins
