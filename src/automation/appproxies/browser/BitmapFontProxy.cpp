#include "automation/appproxies/browser/BitmapFontProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/BrowserDatabase.h"

#include <iterator>

namespace orvia::automation {

namespace {

using BitmapFontP = CBitmapFontProxy;

CDispatchMap MakeBitmapFontMap()
{
    CDispatchMap map;
    AddReadOnly<BitmapFontP>(map, "RecordCount", VT_I4,
                             [](BitmapFontP& p) { return Variant::FromI4(p.GetRecordCount()); });
    AddMethod<BitmapFontP>(map, "PathAndFile", {VT_I4}, VT_BSTR, [](BitmapFontP& p, DispatchCall& c) {
        return Variant::FromString(p.PathAndFile(c.Long(0)));
    });
    return map;
}

} // namespace

CBitmapFontProxy::CBitmapFontProxy(const QString& dataSource, int32_t fontId)
{
    if (IBrowserDatabase* database = BrowserDatabase())
        m_files = database->BitmapFontFiles(dataSource, fontId);
    // Only the characters that have a file count.
    for (auto it = m_files.begin(); it != m_files.end();)
        it = it->second.isEmpty() ? m_files.erase(it) : std::next(it);
}

const CDispatchMap& CBitmapFontProxy::Map()
{
    static const CDispatchMap map = MakeBitmapFontMap();
    return map;
}

int32_t CBitmapFontProxy::GetRecordCount()
{
    return RunMember(this, "CBitmapFontProxy::GetRecordCount", EntryLine("CBitmapFontProxy::GetRecordCount", this),
                     [&] { return static_cast<int32_t>(m_files.size()); });
}

QString CBitmapFontProxy::PathAndFile(int32_t index)
{
    return RunMember(this, "CBitmapFontProxy::PathAndFile",
                     EntryLine("CBitmapFontProxy::PathAndFile", this, QString::asprintf(",index=%d", index)), [&] {
                         if (index < 0 || static_cast<size_t>(index) >= m_files.size())
                             return QString();
                         return std::next(m_files.begin(), index)->second;
                     });
}

} // namespace orvia::automation
