#pragma once

// CITVEventTransmission: the interactive-TV event view's sending side, the
// IITVEventView service the ITV event object hands playing events to. A
// send block reaches the user-interface thread (posted when it comes from
// the playout thread, so that playout never waits for the network); an
// event with its pause flag set asks "Transmit ?" first: No sends nothing,
// Cancel also stops the active canvas view's animation. The block then goes
// to its target through CITVEventSender.
//
// Showing the event of a frame while the output does not play goes to the
// ITV event control's first view (on the user-interface thread), which
// follows it unless its "Lock" is set; without an open view nothing shows.

#include "plugins/itv/ITVEventSender.h"
#include "scene/ports/ITVEventViewAccess.h"

#include <QObject>

namespace orvia::plugins {

class CITVEventDocTemplate;

class CITVEventTransmission : public IITVEventView
{
public:
    // Built on the user-interface thread, which then owns the sockets;
    // `events` (the control's documents) outlives it.
    explicit CITVEventTransmission(CITVEventDocTemplate& events) : m_events(events) {}
    CITVEventTransmission(const CITVEventTransmission&) = delete;
    CITVEventTransmission& operator=(const CITVEventTransmission&) = delete;

    // Answers 0: the send runs on the user-interface thread.
    intptr_t Transmit(std::unique_ptr<ITVMessageBlock> block, const CITVEvent& event) override;
    void ShowEvent(const CITVEvent& event) override;

private:
    void Deliver(const ITVMessageBlock& block, bool askFirst);
    void ShowInView(const CITVEvent& event);

    CITVEventDocTemplate& m_events;
    // Lives on the user-interface thread: posted sends run there.
    QObject m_uiThread;
    CITVEventSender m_sender;
};

} // namespace orvia::plugins
