// The grid's side of automation's table updates and named fields
// (lines/PlayListTableUpdate.h), under the lines' lock.

#include "platform/dispatch/Variant.h"
#include "platform/log/Logger.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/lines/PlayListTableUpdate.h"

namespace orvia::playlist {

bool CPlayListCtrl::SetFieldByName(int32_t row, const QString& name, const std::string& text)
{
    const auto held = LockLines();
    return SetFieldByColumnName(m_body, row, name, text);
}

intptr_t CPlayListCtrl::ExternalUpdate(const Variant* names, const Variant* rows)
{
    if (!names || !rows)
        return 0;
    CLogger::Instance().Log(1, "Playlist", "Playlist update Received");
    const auto held = LockLines();
    if (ApplyTableUpdate(m_body, &m_externalRows, *names, *rows))
        viewport()->update();
    return 0;
}

} // namespace orvia::playlist
