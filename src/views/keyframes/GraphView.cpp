#include "views/keyframes/GraphView.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "document/ports/MessageFrame.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"
#include "views/keyframes/GraphCommandIds.h"
#include "views/keyframes/GraphViewPrivate.h"
#include "views/keyframes/VerticalAxisGrid.h"
#include "views/timeline/TimeSlider.h"

#include <QAbstractSlider>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvia::keyframes {

namespace {

// One relay flag for every graph view: the frame and the view do not
// bounce a frame change between them.
bool g_graphFrameRelay = false;

constexpr int32_t kGraphLastPositionAttribute = 2;
constexpr uint32_t kGraphNodeListArgument = 1;
// The document's code 6 asks every graph to fit its ranges again.
constexpr uint32_t kGraphHintRefit = 6;

std::vector<CNode*> GraphTimelineNodes(CTimelineDoc& document)
{
    std::vector<CNode*> nodes;
    for (CNode* node = document.GetNextTimelineNode(nullptr); node; node = document.GetNextTimelineNode(node))
        nodes.push_back(node);
    return nodes;
}

} // namespace

GraphViewState::GraphViewState() = default;
GraphViewState::~GraphViewState() = default;

CGraphView::CGraphView(CTimelineDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_state(std::make_unique<GraphViewState>())
{
    setObjectName(QStringLiteral("KeyframeGraphView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_document.AddView(this);
}

CGraphView::~CGraphView()
{
    m_document.RemoveView(this);
}

void CGraphView::SetControls(CVerticalAxisGrid* axis, timeline::CTimeSlider* slider)
{
    m_state->axis = axis;
    m_state->slider = slider;
}

void CGraphView::OnInitialUpdate()
{
    if (const CCurrentTime* time = Service<CCurrentTime>())
        m_state->frameRate = std::max(1, static_cast<int32_t>(time->GetFramesPerSecond() + 0.5f));
    if (m_state->slider)
        m_state->slider->SetFrameRate(static_cast<float>(m_state->frameRate));
    m_dirty = true;
    UpdateLayout();
    UpdateTitle();
}

ValueWindow CGraphView::GetValueWindow() const
{
    return {m_state->valueMinimum, m_state->valueMaximum, m_state->gridStep};
}

FrameWindow CGraphView::GetFrameWindow() const
{
    return {m_state->firstFrame, m_state->lastFrame};
}

CNode* CGraphView::GetSelectedNode() const
{
    return m_state->selectedNode;
}

int32_t CGraphView::GetSelectedAttribute() const
{
    return m_state->selectedAttribute;
}

int32_t CGraphView::GetSelectedKey() const
{
    return m_state->selectedKey;
}

HandlePick CGraphView::GetSelectedHandle() const
{
    return {m_state->handleKey, m_state->handleSide};
}

bool CGraphView::IsGridShown() const
{
    return m_state->showGrid;
}

void CGraphView::ClearSelection()
{
    m_state->selectedNode = nullptr;
    m_state->selectedAttribute = -1;
    m_state->selectedKey = -1;
    m_state->handleKey = -1;
    m_state->handleSide = HandleSide::None;
}

void CGraphView::RecalcRanges()
{
    CSceneGraph* scene = m_document.GetCurrentScene();
    if (!scene)
        return;
    const std::vector<CNode*> nodes = GraphTimelineNodes(m_document);
    if (m_state->slider) {
        m_state->firstFrame = m_state->slider->Axis().Min();
        m_state->lastFrame = m_state->slider->Axis().Max();
    } else {
        const CCurrentTime* time = Service<CCurrentTime>();
        const FrameWindow window = FitFrameWindow(nodes, scene->GetMaxEndFrame(), width() / 2, m_state->frameRate,
                                                  time ? time->GetCurrentFrame() : 0);
        m_state->firstFrame = window.first;
        m_state->lastFrame = window.last;
    }
    const std::vector<uint32_t>& channels = m_document.GetSelectedChannels();
    const ValueWindow defaults =
        DefaultValueWindow(channels.empty() ? -1 : static_cast<int32_t>(channels.front()));
    const ValueRanges ranges = FitValueRanges(KeyValueExtent(nodes, channels), defaults);
    m_state->valueMinimum = ranges.window.minimum;
    m_state->valueMaximum = ranges.window.maximum;
    m_state->gridStep = ranges.window.step;
    m_state->verticalScale = ranges.verticalScale;
    if (m_state->axis)
        m_state->axis->SetGridStep(m_state->gridStep);
}

void CGraphView::UpdateLayout()
{
    if (m_dirty) {
        RecalcRanges();
        m_dirty = false;
    }
    const ValueWindow widened = WidenNarrowWindow(GetValueWindow());
    m_state->valueMinimum = widened.minimum;
    m_state->valueMaximum = widened.maximum;
    if (CVerticalAxisGrid* axis = m_state->axis) {
        axis->SetGridStep(m_state->gridStep);
        axis->SetValueRange(m_state->valueMinimum, m_state->valueMaximum);
        axis->SetUnits(static_cast<int32_t>(m_state->valueMinimum * m_state->verticalScale),
                       static_cast<int32_t>(m_state->valueMaximum * m_state->verticalScale),
                       m_state->verticalScale);
    }
    update();
}

QString CGraphView::AttributeName(const CNode& node, int32_t attribute) const
{
    QString name;
    if (!node.GetAttributeName(attribute, &name) && name.isEmpty())
        name = QStringLiteral("Attribute:%1").arg(attribute);
    return name;
}

bool CGraphView::IsPathControlled(const CNode& node, int32_t attribute) const
{
    const CPrimitive* primitive = node.GetPrimitive();
    return attribute >= 0 && attribute <= kGraphLastPositionAttribute && primitive
           && primitive->GetMotionPath(false) != nullptr;
}

QString CGraphView::TitleText() const
{
    const CNode* node = m_state->selectedNode;
    const QString nodeName = node ? QString::fromStdString(node->GetName()) : QString();
    if (nodeName.isEmpty())
        return QStringLiteral("Keyframe Graph");
    QString title = QStringLiteral("Keyframe Graph - ") + nodeName;
    const int32_t attribute = m_state->selectedAttribute;
    if (attribute < 0)
        return title;
    const CPrimitive* primitive = node->GetPrimitive();
    if (primitive && primitive->GetMotionPath(false)) {
        if (attribute <= kGraphLastPositionAttribute)
            title += QStringLiteral(" [ %1 (Motion Path Controlled)]").arg(QString::fromLatin1(attr::SharedName(attribute)));
        return title;
    }
    QString name;
    if (node->GetAttributeName(attribute, &name))
        return title + QStringLiteral(" [ %1]").arg(name);
    return title + QStringLiteral(" [ Attribute:%1]").arg(attribute);
}

void CGraphView::UpdateTitle()
{
    if (QWidget* frame = parentWidget())
        frame->setWindowTitle(TitleText());
}

void CGraphView::ShowStatus(const QString& text) const
{
    m_document.Frame().ShowStatusText(text);
}

QString CGraphView::TimeCode(int32_t frame) const
{
    if (m_state->slider)
        return QString::fromStdString(m_state->slider->Axis().TimeCodeText(std::max(frame, 0)));
    return QString::number(frame);
}

void CGraphView::Notify(uint32_t code, IDocumentView* sender)
{
    const uint32_t attribute = m_state->selectedAttribute < 0 ? 0u : static_cast<uint32_t>(m_state->selectedAttribute);
    m_document.UpdateAllViews(sender, hint::Pack(code, attribute), m_state->selectedNode);
}

void CGraphView::OnUpdate(IDocumentView* sender, uint32_t hintWord, void* object)
{
    (void)sender;
    const uint32_t code = hint::Code(hintWord);
    switch (code) {
    case hint::kSelectNode:
        if (!object)
            return;
        m_dirty = true;
        if (m_state->selectedNode && !m_document.IsTimelineNode(m_state->selectedNode))
            ClearSelection();
        break;
    case hint::kChannelPicked:
        if (!object)
            return;
        m_dirty = true;
        m_state->selectedAttribute = static_cast<int32_t>(hint::Argument(hintWord));
        break;
    case hint::kNodesLeft: {
        if (!object)
            return;
        m_dirty = true;
        bool hit = false;
        if (hint::Argument(hintWord) == kGraphNodeListArgument) {
            for (CNode* node : static_cast<CNodeList*>(object)->Nodes())
                hit = hit || node == m_state->selectedNode;
        } else {
            hit = static_cast<CNode*>(object) == m_state->selectedNode;
        }
        if (hit)
            ClearSelection();
        break;
    }
    case hint::kAttributeChanged:
        if (!object)
            return;
        m_dirty = true;
        break;
    case hint::kUpdatesSuspended:
    case hint::kUpdatesResumed:
        m_dirty = true;
        ClearSelection();
        break;
    default:
        // Every other code only lays out.
        if (code == kGraphHintRefit)
            m_dirty = true;
        break;
    }
    UpdateLayout();
    UpdateTitle();
}

void CGraphView::OnFrameChanged(int32_t frame)
{
    if (g_graphFrameRelay)
        return;
    g_graphFrameRelay = true;
    if (CCurrentTime* time = Service<CCurrentTime>(); time && time->GetCurrentFrame() != frame)
        time->SetAnimationLength(nullptr, frame, false, nullptr);
    if (m_dirty)
        UpdateLayout();
    if (m_state->slider)
        m_state->slider->SetPosition(frame);
    g_graphFrameRelay = false;
}

void CGraphView::PageValues(double delta)
{
    m_state->valueMinimum += delta;
    m_state->valueMaximum += delta;
    UpdateLayout();
}

void CGraphView::OnAxisScroll(int action)
{
    const double span = m_state->valueMaximum - m_state->valueMinimum;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        PageValues(m_state->gridStep);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        PageValues(-m_state->gridStep);
        break;
    case QAbstractSlider::SliderPageStepSub:
        PageValues(span);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        PageValues(-span);
        break;
    default:
        UpdateLayout();
        break;
    }
}

void CGraphView::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    const QImage picture = Render();
    if (picture.isNull())
        painter.fillRect(rect(), m_state->background);
    else
        painter.drawImage(0, 0, picture);
}

void CGraphView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() > 0 && height() > 0)
        UpdateLayout();
}

void CGraphView::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    const double step = control ? m_state->valueMaximum - m_state->valueMinimum : m_state->gridStep;
    switch (event->key()) {
    case Qt::Key_PageUp:
        PageValues(step);
        return;
    case Qt::Key_PageDown:
        PageValues(-step);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int32_t delta = event->key() == Qt::Key_Left ? -1 : 1;
        if (CCurrentTime* time = Service<CCurrentTime>())
            OnFrameChanged(std::max(0, time->GetCurrentFrame() + delta));
        return;
    }
    case Qt::Key_Home:
        if (event->modifiers() & Qt::AltModifier) {
            OnFrameChanged(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::AltModifier) {
            if (CSceneGraph* scene = m_document.GetCurrentScene())
                OnFrameChanged(scene->GetMaxEndFrame());
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CGraphView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (m_dirty) {
        UpdateTitle();
        UpdateLayout();
    }
    ShowStatus(QStringLiteral("Use Page Up and Page Down to scroll graph Up and Down"));
}

void CGraphView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    ShowStatus(QStringLiteral("For Help, press F1"));
}

} // namespace orvia::keyframes
