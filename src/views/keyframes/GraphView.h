#pragma once

// CGraphView: the keyframe graph: the animation curves of the selected
// channels of every timeline node, drawn against time with their keys and
// spline handles, and edited directly: pick a key or handle and drag it,
// drag a curve to shift it, change a key's or a curve's interpolation, lock
// or break tangents, add and delete keys. It draws with its own OpenGL
// context (sharing with the engine's root context) into a frame-buffer
// object and shows the picture; picks run the same curve pass in GL's
// selection mode (a 6 x 6 pixel box, 512 entries). The arithmetic is
// document/keyframes/GraphModel's; every edit goes through the node.
//
// The frame (CGraphFrame) hands the view its value axis and time slider;
// the horizontal window follows the slider's range.
//
// User-interface thread only.

#include "document/keyframes/GraphModel.h"
#include "document/ports/DocumentView.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>

class CNode;
class CTimelineDoc;
class QMenu;

namespace orvia::timeline {
class CTimeSlider;
}

namespace orvia::keyframes {

class CVerticalAxisGrid;
struct GraphViewState;

class CGraphView : public QWidget, public IDocumentView
{
public:
    static constexpr int kPickBoxPixels = 6;

    explicit CGraphView(CTimelineDoc& document, QWidget* parent = nullptr);
    ~CGraphView() override;

    // The frame's value axis and time slider (either may be null).
    void SetControls(CVerticalAxisGrid* axis, timeline::CTimeSlider* slider);
    void OnInitialUpdate();
    // Recomputes the ranges when dirty, widens a narrow value window, gives
    // the axis its window and repaints.
    void UpdateLayout();
    void MarkDirty() { m_dirty = true; }
    // The application's current frame moved to `frame` (the relay of the
    // frame and the view ignores a frame arriving while it relays another).
    void OnFrameChanged(int32_t frame);

    // ---- view state ----
    ValueWindow GetValueWindow() const;
    FrameWindow GetFrameWindow() const;
    CNode* GetSelectedNode() const;
    int32_t GetSelectedAttribute() const;
    int32_t GetSelectedKey() const;
    HandlePick GetSelectedHandle() const;
    bool IsGridShown() const;
    QString TitleText() const;

    // ---- pixels and (absolute frame, value) ----
    KeyPoint PixelToPoint(QPoint pixel) const;
    QPoint PointToPixel(double frame, double value) const;

    // The graph as drawn now (null without OpenGL).
    QImage Render();
    // Picks and decodes the hit at the client point; `add` keys the
    // clicked attribute there when no key was hit.
    void SelectAt(QPoint point, bool add);
    // The context menu for a client point (null when none is shown).
    std::unique_ptr<QMenu> BuildContextMenu(QPoint point);
    // The view's commands (menus and the interpolation, lock, grid, colour,
    // add, delete and copy commands); false for an id it does not know.
    bool OnCommand(uint32_t command);

    // ---- orvia::IDocumentView ----
    void OnUpdate(IDocumentView* sender, uint32_t hint, void* object) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CGraphFrame;

    // (GraphView.cpp)
    void RecalcRanges();
    void ClearSelection();
    void UpdateTitle();
    void ShowStatus(const QString& text) const;
    QString TimeCode(int32_t frame) const;
    QString AttributeName(const CNode& node, int32_t attribute) const;
    bool IsPathControlled(const CNode& node, int32_t attribute) const;
    void Notify(uint32_t code, IDocumentView* sender);
    void PageValues(double delta);
    void OnAxisScroll(int action);

    // (GraphViewDraw.cpp)
    void ApplyProjection() const;
    void DrawGrid() const;
    void RenderCurves(bool picking);
    int64_t PickAt(QPoint point);

    // (GraphViewEdit.cpp)
    bool ResolvePick(int64_t name, const KeyPoint& point);
    void DragTo(QPoint point);
    void DragKey(CNode& node, const KeyPoint& point);
    void DragSelectedHandle(CNode& node, const KeyPoint& point);
    void ShiftCurve(CNode& node, const KeyPoint& point);
    KeyPoint KeepHandlePixels(const KeyPoint& key, const KeyPoint& candidate) const;
    void SetInterpolation(uint32_t command);
    void DeleteSelectedKey();
    void CopySelectedKeyValue();
    void CopySelectedKeyTrack();
    void ToggleTangentLock();
    void ChooseBackground();

    CTimelineDoc& m_document;
    std::unique_ptr<GraphViewState> m_state;
    bool m_dirty = false;
};

} // namespace orvia::keyframes
