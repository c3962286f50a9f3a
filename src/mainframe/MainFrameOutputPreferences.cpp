// The main frame's play preferences as the outputs read them.

#include "mainframe/MainFrame.h"

namespace orvia {

bool CMainFrame::SendLeavingToCanvas() const
{
    return m_preferences->Get(PrefInt::OsgSendCanvas) != 0;
}

int32_t CMainFrame::GetDefaultPreloadFrames() const
{
    return m_preferences->Get(PrefInt::KorPreloadFrames);
}

bool CMainFrame::StatusUpdatesDuringPlay() const
{
    return m_preferences->Get(PrefInt::StatusUpdatesDuringPlay) != 0;
}

} // namespace orvia
