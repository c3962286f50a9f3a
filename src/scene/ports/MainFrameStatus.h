#pragma once

// IMainFrameStatus: the status line of the program's main window as the
// playout of loops sees it. The application installs its main frame's as the
// service (Service<IMainFrameStatus>()); without one the texts go nowhere.
// ShowMainFrameStatus may be called from a playout thread: the main frame
// hands the text to its own thread and waits at most one second for it.
//
// Implemented by: CMainFrameStatusLine (src/mainframe/MainFrameStatusLine.h),
// installed at start-up

#include "platform/services/ServiceSlot.h"

#include <QString>

namespace orvia {

class IMainFrameStatus
{
public:
    virtual ~IMainFrameStatus() = default;
    virtual void ShowStatus(const QString& text) = 0;
};

// Shows the text on the main window's status line when there is one.
inline void ShowMainFrameStatus(const QString& text)
{
    if (IMainFrameStatus* status = Service<IMainFrameStatus>()) {
        status->ShowStatus(text);
    }
}

} // namespace orvia
