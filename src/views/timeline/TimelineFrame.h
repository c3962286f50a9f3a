#pragma once

// CTimelineFrame: the timeline window's content (the child window of the
// main window's area): the timeline bar on top (transition tabs, time
// slider, scroll bar) and the timeline view under it. It is the hub of the
// timeline's coordinates: frames and x positions (in its own coordinates,
// which the view and its bars share) convert through the slider. It
// follows the application's current frame (a time view of CCurrentTime)
// and answers the timeline messages UWM_TLM_GETRANGE to UWM_TLM_GETFINEZOOM on its
// receiver. Its title is "FB%d Timeline" ("Timeline" without a frame
// buffer number).

#include "document/ports/DocumentFrame.h"
#include "document/ports/TimeView.h"
#include "platform/messaging/MessageReceiver.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class CTimelineDoc;

namespace orvia {
class MessagePayload;
}

namespace orvia::timeline {

class CTimelineBar;
class CTimelineView;

class CTimelineFrame : public QWidget, public IDocumentFrame, public ITimeView
{
public:
    static constexpr int32_t kInitialRangeMaximum = 240;

    explicit CTimelineFrame(CTimelineDoc& document, QWidget* parent = nullptr);
    ~CTimelineFrame() override;

    // Rows filled, tabs built, the frame placed (by the main window's
    // timeline placement when there is one).
    void OnInitialUpdate();

    CTimelineView& View() const { return *m_view; }
    CTimelineBar* Bar() const { return m_bar; }
    CTimelineDoc& Document() const { return m_document; }
    bool IsAlive() const { return m_alive; }
    ReceiverRef Receiver() const { return m_receiver.Ref(); }
    QString TitleText() const;

    // ---- orvia::IDocumentFrame ----
    bool IsSceneFrame() const override { return false; }

    // ---- orvia::ITimeView ----
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;
    void SetFrameRate(float framesPerSecond) override;
    bool HasWindow() const override { return m_alive; }

    // ---- coordinates (the frame's own x) ----
    int32_t FrameToX(int32_t frame) const;
    int32_t XToFrame(int32_t x) const;
    int32_t GetCurrentX() const { return m_currentX; }
    bool GetRange(int32_t* min, int32_t* max) const;
    bool IsFineZoom() const { return m_fineZoom; }
    // A frame's time code at the timeline rate rounded to whole frames.
    QString TimeCode(int32_t frame) const;

    // UWM_SET_CURRENT_FRAME: the slider takes the frame; unless `sliderOnly`
    // the current frame's x is stored and a scrolled range re-lays the
    // bars out (hint 3 to the document's views).
    intptr_t SetCurrentFrameMessage(bool sliderOnly, int32_t frame);
    // The bar lines its controls up with the view's first row.
    void RecalcLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload);
    void SetApplicationFrame(int32_t frame, bool dragging);
    int SliderOffset() const;
    void CheckRange();

    CTimelineDoc& m_document;
    CTimelineBar* m_bar = nullptr;
    CTimelineView* m_view = nullptr;
    int32_t m_currentX = 0;
    int32_t m_lastMin = 0;
    int32_t m_lastMax = kInitialRangeMaximum;
    bool m_fineZoom = false;
    bool m_alive = true;
    bool m_registered = false;
    MessageReceiver m_receiver;
};

} // namespace orvia::timeline
