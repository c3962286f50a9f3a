#pragma once

// CGraphFrame: the keyframe graph window's content: the value axis bar at
// the left, the graph view beside it and, along the bottom, the timeline
// bar without its transition controls, so that only its time slider shows;
// the slider starts where the graph starts, so frames line up. The graph's
// frame window follows the slider's range, and the frame follows the
// application's current frame (a time view of CCurrentTime).

#include "document/ports/DocumentFrame.h"
#include "document/ports/TimeView.h"

#include <QWidget>

#include <cstdint>

class CTimelineDoc;

namespace orvia::timeline {
class CTimelineBar;
}

namespace orvia::keyframes {

class CGraphView;
class CVerticalAxis;

class CGraphFrame : public QWidget, public IDocumentFrame, public ITimeView
{
public:
    explicit CGraphFrame(CTimelineDoc& document, QWidget* parent = nullptr);
    ~CGraphFrame() override;

    void OnInitialUpdate();
    CGraphView& View() const { return *m_view; }
    CVerticalAxis& Axis() const { return *m_axis; }
    timeline::CTimelineBar& Bar() const { return *m_bar; }
    // The frame's title before the view names its selection.
    QString FrameTitle() const;
    // Lines the slider up with the graph and hands the view its controls.
    void RecalcLayout();

    // ---- orvia::IDocumentFrame ----
    bool IsSceneFrame() const override { return false; }

    // ---- orvia::ITimeView ----
    void SetCurrentFrame(bool tracking, int32_t frame) override;
    void PostCurrentFrame(bool tracking, int32_t frame) override;
    void SetFrameRate(float framesPerSecond) override;
    bool HasWindow() const override { return m_alive; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CTimelineDoc& m_document;
    CVerticalAxis* m_axis = nullptr;
    CGraphView* m_view = nullptr;
    timeline::CTimelineBar* m_bar = nullptr;
    int32_t m_lastFrame = 0;
    bool m_alive = true;
    bool m_registered = false;
};

} // namespace orvia::keyframes
