// CGraphView's OpenGL: the drawing into its off-screen target, the projection, the grid,
// the curve pass (drawing and picking) and the pick.

#include "views/keyframes/GraphView.h"

#include "document/TimelineDoc.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "views/keyframes/GraphViewPrivate.h"
#include "views/timeline/TimeSlider.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvia::keyframes {

namespace {

constexpr float kGraphPerByte = 1.0f / 255.0f;
constexpr float kGraphGridGrey = 100.0f / 255.0f;
constexpr float kGraphCurveGrey = 192.0f / 255.0f;
constexpr float kGraphKeyRed = 220.0f / 255.0f;
constexpr float kGraphGridLineWidth = 0.5f;
constexpr float kGraphCurveLineWidth = 1.5f;
constexpr float kGraphKeyPointSize = 6.0f;
constexpr double kGraphKeyDepth = -0.5;
constexpr int32_t kGraphColouredFamilies = 12;
constexpr int32_t kGraphSplineKind = 1;
constexpr int32_t kGraphEaseInKind = 3;
constexpr int32_t kGraphEaseInOutKind = 5;
constexpr int kGraphDashSteps = 20;
constexpr int32_t kGraphSecondsPerMinute = 60;

double GraphDrawnValue(double value)
{
    return value == HUGE_VAL ? 0.0 : value;
}

void GraphKeyColour()
{
    glColor3f(kGraphKeyRed, 0.0f, 0.0f);
}

void GraphArrow(const KeyPoint& tip, const KeyPoint arrow[2], double start)
{
    glBegin(GL_TRIANGLES);
    glVertex3d(arrow[0].frame + start, arrow[0].value, kGraphKeyDepth);
    glVertex3d(tip.frame + start, tip.value, kGraphKeyDepth);
    glVertex3d(arrow[1].frame + start, arrow[1].value, kGraphKeyDepth);
    glEnd();
}

// The handle line of an unlocked out-handle: ten dashes out of twenty steps
// (0-1, 2-3 ... 16-17, then 18-20).
void GraphDashedLine(double x0, double y0, double x1, double y1)
{
    const double dx = (x1 - x0) / kGraphDashSteps;
    const double dy = (y1 - y0) / kGraphDashSteps;
    glBegin(GL_LINES);
    for (int step = 0; step < kGraphDashSteps; step += 2) {
        const int end = step + 2 >= kGraphDashSteps ? kGraphDashSteps : step + 1;
        glVertex3d(x0 + dx * step, y0 + dy * step, kGraphKeyDepth);
        glVertex3d(x0 + dx * end, y0 + dy * end, kGraphKeyDepth);
    }
    glEnd();
}

} // namespace

void CGraphView::ApplyProjection() const
{
    glOrtho(m_state->firstFrame, m_state->lastFrame, m_state->valueMinimum, m_state->valueMaximum, -1.0, 1.0);
}

void CGraphView::DrawGrid() const
{
    const GraphViewState& s = *m_state;
    glColor3f(kGraphGridGrey, kGraphGridGrey, kGraphGridGrey);
    glLineWidth(kGraphGridLineWidth);
    glBegin(GL_LINES);
    if (s.gridStep > 0.0) {
        for (const AxisLabel& line : ValueAxisLabels(s.valueMinimum, s.valueMaximum, s.gridStep)) {
            const double value = s.valueMinimum + line.position;
            glVertex2d(s.firstFrame, value);
            glVertex2d(s.lastFrame, value);
        }
    }
    const int32_t rate = std::max(1, s.frameRate);
    const int32_t spacing = std::max(1, rate / 2);
    const int32_t first = static_cast<int32_t>(s.firstFrame);
    const int32_t seconds = (std::max(0, first) / rate) % kGraphSecondsPerMinute;
    for (double x = seconds * rate; x <= s.lastFrame; x += spacing) {
        glVertex2d(x, s.valueMinimum);
        glVertex2d(x, s.valueMaximum);
    }
    glEnd();
}

void CGraphView::RenderCurves(bool picking)
{
    GraphViewState& s = *m_state;
    glLineWidth(kGraphCurveLineWidth);
    glPointSize(kGraphKeyPointSize);
    glInitNames();
    glPushName(0);
    s.pickMap.clear();
    const std::vector<uint32_t>& channels = m_document.GetSelectedChannels();
    int32_t index = 0;
    for (CNode* node = m_document.GetNextTimelineNode(nullptr); node; node = m_document.GetNextTimelineNode(node)) {
        ++index;
        s.pickMap[index] = node->GetId();
        CTransformation* transformation = node->GetActiveTransformation();
        if (!transformation)
            continue;
        const int32_t start = node->GetStartFrame();
        for (uint32_t channel : channels) {
            const int32_t attribute = static_cast<int32_t>(channel);
            const CKeyTrack* track = transformation->GetKeyTrack(attribute);
            if (!track)
                continue;
            glColor3f(kGraphCurveGrey, kGraphCurveGrey, kGraphCurveGrey);
            const uint32_t name = PickName(index, attribute, GraphPart::Curve);

            // The curve, sampled at every whole frame of the window.
            glLoadName(name);
            if (attribute < kGraphColouredFamilies) {
                const int family = attribute % 3;
                glColor3f(family == 0 ? 1.0f : 0.0f, family == 1 ? 1.0f : 0.0f, family == 2 ? 1.0f : 0.0f);
            }
            const int32_t from = static_cast<int32_t>(std::max<double>(start, s.firstFrame));
            const int32_t to = static_cast<int32_t>(std::min<double>(node->GetEndFrame(), s.lastFrame));
            glBegin(GL_LINE_STRIP);
            for (int32_t frame = from; frame <= to; ++frame) {
                const CAnimationState* state = node->EvaluateFrame(transformation, frame, 0);
                const double value = state ? state->GetAttribute(attribute, true) : track->ValueAt(frame - start);
                glVertex3d(frame, GraphDrawnValue(value), 0.0);
            }
            glEnd();

            // The keys.
            GraphKeyColour();
            glLoadName(name + static_cast<uint32_t>(GraphPart::Key));
            glBegin(GL_POINTS);
            for (const auto& [relative, key] : track->GetKeys()) {
                const double frame = relative + start;
                if (frame >= s.firstFrame && frame <= s.lastFrame)
                    glVertex3d(frame, GraphDrawnValue(key.value), kGraphKeyDepth);
            }
            glEnd();

            // The handles of spline keys.
            glLoadName(name + static_cast<uint32_t>(GraphPart::Handle));
            int32_t previousKind = -1;
            const CKeyTrack::KeyMap& keys = track->GetKeys();
            for (auto it = keys.begin(); it != keys.end(); ++it) {
                const KeyFrame& key = it->second;
                const int32_t kind = CKeyTrack::ResolveInterpolation(key.interpolation);
                const double x = std::clamp<double>(it->first + start, s.firstFrame, s.lastFrame);
                if (kind != kGraphEaseInKind && kind != kGraphEaseInOutKind && previousKind == kGraphSplineKind
                    && key.inHandle.frame > KeyFrame::kNoHandle) {
                    glBegin(GL_LINES);
                    glVertex3d(key.inHandle.frame + start, key.inHandle.value, kGraphKeyDepth);
                    glVertex3d(x, key.value, kGraphKeyDepth);
                    glEnd();
                    GraphArrow(key.inHandle, key.inArrow, start);
                }
                if (std::next(it) != keys.end() && kind == kGraphSplineKind
                    && key.outHandle.frame > KeyFrame::kNoHandle) {
                    if (key.tangentLock) {
                        glBegin(GL_LINES);
                        glVertex3d(x, key.value, kGraphKeyDepth);
                        glVertex3d(key.outHandle.frame + start, key.outHandle.value, kGraphKeyDepth);
                        glEnd();
                    } else {
                        GraphDashedLine(x, key.value, key.outHandle.frame + start, key.outHandle.value);
                    }
                    GraphArrow(key.outHandle, key.outArrow, start);
                }
                previousKind = kind;
            }
        }
    }
    (void)picking;
}

QImage CGraphView::Render()
{
    GraphViewState& s = *m_state;
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0 || s.target.HasFailed())
        return {};
    if (s.slider && (s.slider->Axis().Min() != s.firstFrame || s.slider->Axis().Max() != s.lastFrame)) {
        s.firstFrame = s.slider->Axis().Min();
        s.lastFrame = s.slider->Axis().Max();
    }
    QImage picture(w, h, QImage::Format_RGBA8888);
    const auto draw = [&] {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glShadeModel(GL_FLAT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        ApplyProjection();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(static_cast<float>(s.background.red()) * kGraphPerByte,
                     static_cast<float>(s.background.green()) * kGraphPerByte,
                     static_cast<float>(s.background.blue()) * kGraphPerByte, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (s.showGrid)
            DrawGrid();
        RenderCurves(false);
    };
    if (!s.target.Draw(w, h, draw, picture.bits(), picture.bytesPerLine()))
        return {};
    if (!s.firstDrawDone) {
        s.firstDrawDone = true;
        UpdateLayout();
    }
    return picture;
}

int64_t CGraphView::PickAt(QPoint point)
{
    GraphViewState& s = *m_state;
    // The first pick before any drawing draws first (and lays the view out).
    if (!s.firstDrawDone && Render().isNull())
        return -1;
    const int pixelsWide = std::max(1, width());
    const int pixelsHigh = std::max(1, height());
    const double w = pixelsWide;
    const double h = pixelsHigh;
    const double box = kPickBoxPixels;
    // The pick box centred on (x, height - y): a pick matrix made by hand.
    const double x = point.x();
    const double y = h - point.y();
    const bool picked = s.target.DrawUnread(pixelsWide, pixelsHigh, [&] {
        s.hits.Select([&] {
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glTranslated((w - 2.0 * x) / box, (h - 2.0 * y) / box, 0.0);
            glScaled(w / box, h / box, 1.0);
            ApplyProjection();
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            RenderCurves(true);
        });
    });
    if (!picked)
        return -1;
    std::vector<GraphHit> hits;
    for (const views::CPickHitBuffer::HitRecord& record : s.hits.Records()) {
        if (!record.names.empty())
            hits.push_back({record.minDepth, record.names.back()});
    }
    return ChooseHit(hits);
}

} // namespace orvia::keyframes
