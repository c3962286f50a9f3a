#include "ui/eventdialogs/EventsPageKeys.h"

#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/LoopSpan.h"
#include "scene/node/Node.h"
#include "ui/eventdialogs/LoopPropPage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace attr = orvia::attr;

namespace {

// Loop keys hold their value up to the next key, as pause keys do.
constexpr int32_t kStepInterpolation = 2;
constexpr uint32_t kKeyFlags = 1;
// The pause kinds whose parameter is not a timeout.
constexpr int32_t kKeystrokePause = 1;
constexpr int32_t kGpiPause = 3;
constexpr int32_t kPauseOff = 0;
// Key values are finite: an endless loop keeps the largest double, and
// anything at least that large reads as endless, as playout reads it.
constexpr double kEndlessIterations = std::numeric_limits<double>::max();

int32_t Whole(double value)
{
    const double truncated = std::trunc(value);
    if (!(truncated >= std::numeric_limits<int32_t>::min() && truncated <= std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(truncated);
}

CEventPrimitive* EventsOf(CNode* node)
{
    return node ? dynamic_cast<CEventPrimitive*>(node->GetPrimitive()) : nullptr;
}

} // namespace

CEventsPageKeys::CEventsPageKeys(CLoopPropPage* page, CTimelineDoc* document)
    : m_page(page)
    , m_document(document)
{
    m_page->SetChangeHandler([this](int32_t code) { OnChange(code); });
    m_page->SetNodeHandler([this](CNode* node, int32_t frame) { Load(node, frame); });
}

CEventsPageKeys::~CEventsPageKeys()
{
    m_page->SetChangeHandler(nullptr);
    m_page->SetNodeHandler(nullptr);
}

void CEventsPageKeys::Load(CNode* node, int32_t frame)
{
    m_node = EventsOf(node) ? node : nullptr;
    m_frame = frame;
    m_loopKeyFrame.reset();
    if (!m_node)
        return;
    LoadLoop(*m_node, frame);
    LoadPause(*m_node, frame);
}

void CEventsPageKeys::LoadLoop(CNode& node, int32_t frame)
{
    LoopPageValues values = m_page->Values();
    const std::unique_ptr<LoopSpan> loop = EventsOf(&node)->GetLoopAt(frame);
    if (loop) {
        m_loopKeyFrame = loop->end;
        values.loopsEnabled = loop->enabled;
        values.startFrame = loop->start;
        values.endFrame = loop->end;
        values.endless = loop->iterations >= kEndlessIterations;
        if (!values.endless)
            values.iterations = std::clamp(Whole(loop->iterations), 0, CLoopPropPage::kMostIterations);
    } else {
        // A new loop would end at this frame.
        values.loopsEnabled = false;
        values.endless = false;
        values.startFrame = frame;
        values.endFrame = frame;
    }
    m_page->SetValues(values);
}

void CEventsPageKeys::LoadPause(CNode& node, int32_t frame)
{
    LoopPageValues values = m_page->Values();
    double value = 0.0;
    values.pauseValue = node.GetKey(attr::PauseEnabled, frame, &value, nullptr, nullptr) ? Whole(value) : kPauseOff;
    values.pauseType = node.GetKey(attr::PauseType, frame, &value, nullptr, nullptr) ? Whole(value) : kKeystrokePause;
    const int32_t parameter = node.GetKey(attr::PauseTimeout, frame, &value, nullptr, nullptr) ? Whole(value) : 0;
    values.pauseTimeout = parameter;
    values.pauseGpi = values.pauseType == kGpiPause ? parameter : 0;
    m_page->SetValues(values);
}

void CEventsPageKeys::OnChange(int32_t code)
{
    if (!m_node)
        return;
    bool written = false;
    switch (code) {
    case CLoopPropPage::kLoopsChanged:
    case CLoopPropPage::kEndFrameChanged:
    case CLoopPropPage::kIterationsChanged:
        written = WriteLoop(*m_node);
        break;
    case CLoopPropPage::kPauseSwitched:
    case CLoopPropPage::kPauseKindChanged:
    case CLoopPropPage::kPauseParameterChanged:
        written = WritePause(*m_node, m_frame);
        break;
    default:
        break;
    }
    if (written && m_document)
        m_document->SetModified(true);
}

bool CEventsPageKeys::WriteLoop(CNode& node)
{
    const LoopPageValues& values = m_page->Values();
    // A disabled loop that has no keys yet stays the page's own.
    if (!values.loopsEnabled && !m_loopKeyFrame)
        return false;
    const int32_t end = values.endFrame;
    if (m_loopKeyFrame && *m_loopKeyFrame != end) {
        for (const int32_t id : {attr::LoopEnabled, attr::LoopFrames, attr::LoopIterations})
            node.DeleteKeysInRange(id, *m_loopKeyFrame, *m_loopKeyFrame, nullptr);
        m_loopKeyFrame.reset();
    }
    const double frames = std::max(0, end - values.startFrame);
    const double iterations = values.endless ? kEndlessIterations : static_cast<double>(values.iterations);
    bool result = node.SetKeyFrame(attr::LoopEnabled, end, values.loopsEnabled ? 1.0 : 0.0, kStepInterpolation,
                                   kKeyFlags, nullptr, true);
    result = node.SetKeyFrame(attr::LoopFrames, end, frames, kStepInterpolation, kKeyFlags, nullptr, true) && result;
    result = node.SetKeyFrame(attr::LoopIterations, end, iterations, kStepInterpolation, kKeyFlags, nullptr, true) &&
             result;
    if (result)
        m_loopKeyFrame = end;
    return result;
}

bool CEventsPageKeys::WritePause(CNode& node, int32_t frame)
{
    const LoopPageValues& values = m_page->Values();
    const int32_t parameter = values.pauseType == kGpiPause ? values.pauseGpi : values.pauseTimeout;
    return node.SetPause(frame, values.pauseValue, values.pauseType, parameter);
}
