#include "ui/eventdialogs/EventsPageKeys.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoModKF.h"
#include "events/EventPrimitive.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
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
// The low word of the hint that names a keyed attribute (id << 16).
constexpr uint32_t kKeyHintLow = 11;
// The pause kinds whose parameter is not a timeout.
constexpr int32_t kKeystrokePause = 1;
constexpr int32_t kGpiPause = 3;
constexpr int32_t kPauseOff = 0;
// An endless loop keys +infinity as its iterations (the one key value a
// track takes that is not finite). Reading, anything at least the largest
// double counts as endless too, as playout reads it: files written before
// kept that value.
constexpr double kEndlessIterations = std::numeric_limits<double>::infinity();
constexpr double kEndlessFromIterations = std::numeric_limits<double>::max();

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
        values.endless = loop->iterations >= kEndlessFromIterations;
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
        written = WriteLoop(*m_node, code);
        break;
    case CLoopPropPage::kPauseSwitched:
    case CLoopPropPage::kPauseKindChanged:
    case CLoopPropPage::kPauseParameterChanged:
        written = WritePause(*m_node, m_frame, code);
        break;
    default:
        break;
    }
    if (written && m_document)
        m_document->SetModified(true);
}

bool CEventsPageKeys::WriteLoop(CNode& node, int32_t code)
{
    const LoopPageValues values = m_page->Values();
    const int32_t end = values.endFrame;
    if (!values.loopsEnabled) {
        // Switching the loop off keys it off where it ends; a loop that is
        // off and has no keys stays the page's own.
        if (code != CLoopPropPage::kLoopsChanged || !m_loopKeyFrame)
            return false;
        auto undo = std::make_unique<CUndoModKF>(&node, *m_loopKeyFrame);
        const bool result = node.SetKeyFrame(attr::LoopEnabled, *m_loopKeyFrame, 0.0, kStepInterpolation, kKeyFlags,
                                             nullptr, true);
        Keep(std::move(undo));
        Announce(node, 4);
        return result;
    }
    if (end <= values.startFrame) {
        orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QStringLiteral("Starting time of loop must be less than ending time!"), orvia::MB_OK | orvia::MB_ICONEXCLAMATION);
        request.caption = QStringLiteral("Looping Error!");
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        Load(&node, m_frame);
        return false;
    }
    if (!ClearOverlaps(node, values.startFrame, end)) {
        Load(&node, m_frame);
        return false;
    }
    // The shown loop's keys move with its end.
    if (m_loopKeyFrame && *m_loopKeyFrame != end) {
        auto undo = std::make_unique<CUndoModKF>(&node, *m_loopKeyFrame);
        for (const int32_t id : {attr::LoopEnabled, attr::LoopFrames, attr::LoopIterations})
            node.DeleteKeysInRange(id, *m_loopKeyFrame, *m_loopKeyFrame, nullptr);
        Keep(std::move(undo));
        m_loopKeyFrame.reset();
    }
    auto undo = std::make_unique<CUndoModKF>(&node, end);
    // The events node covers the loop.
    if (values.startFrame >= 0 && values.startFrame < node.GetStartFrame())
        node.SetStartFrame(values.startFrame, true);
    if (node.GetEndFrame() < end)
        node.SetEndFrame(end, false, false);
    const double frames = end - values.startFrame;
    const double iterations = values.endless ? kEndlessIterations : static_cast<double>(values.iterations);
    const bool result =
        node.SetKeyFrame(attr::LoopEnabled, end, 1.0, kStepInterpolation, kKeyFlags, nullptr, true)
        && node.SetKeyFrame(attr::LoopFrames, end, frames, kStepInterpolation, kKeyFlags, nullptr, true)
        && node.SetKeyFrame(attr::LoopIterations, end, iterations, kStepInterpolation, kKeyFlags, nullptr, true);
    if (result) {
        m_loopKeyFrame = end;
        for (const int32_t id : {attr::LoopEnabled, attr::LoopFrames, attr::LoopIterations})
            Announce(node, (static_cast<uint32_t>(id) << 16) | kKeyHintLow);
    }
    Announce(node, 4);
    Keep(std::move(undo));
    return result;
}

bool CEventsPageKeys::ClearOverlaps(CNode& node, int32_t start, int32_t end)
{
    CEventPrimitive* events = EventsOf(&node);
    for (int32_t frame = start; events && frame <= end; ++frame) {
        const std::unique_ptr<LoopSpan> other = events->GetLoopAt(frame);
        // The loop the page shows is the one being edited.
        if (!other || (m_loopKeyFrame && other->end == *m_loopKeyFrame) || (other->start == start && other->end == end))
            continue;
        const bool overlaps = (other->end >= start && other->end <= end) || (other->start >= start && other->start <= end);
        if (!overlaps)
            continue;
        orvia::PromptRequest request = orvia::PromptRequest::FromType(
            QStringLiteral("This loop conflicts with an existing loop\nthat starts at frame %1 and ends at frame %2"
                           "\n\nOverwrite these loop settings?")
                .arg(other->start)
                .arg(other->end),
            orvia::MB_YESNO | orvia::MB_ICONQUESTION);
        request.caption = QStringLiteral("Overlapping Loops Detected!");
        if (orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) != orvia::IDYES)
            return false;
        auto undo = std::make_unique<CUndoModKF>(&node, other->end);
        for (const int32_t id : {attr::LoopEnabled, attr::LoopFrames, attr::LoopIterations})
            node.DeleteKeysInRange(id, other->end, other->end, nullptr);
        Keep(std::move(undo));
    }
    return true;
}

bool CEventsPageKeys::WritePause(CNode& node, int32_t frame, int32_t code)
{
    const LoopPageValues& values = m_page->Values();
    const bool on = values.pauseValue != kPauseOff;
    auto undo = std::make_unique<CUndoModKF>(&node, frame);
    bool result = false;
    if (on) {
        if (frame > node.GetEndFrame()) {
            node.SetEndFrame(frame, false, false);
            Announce(node, 3);
        }
        const int32_t parameter = values.pauseType == kGpiPause ? values.pauseGpi : values.pauseTimeout;
        result = node.SetPause(frame, values.pauseValue, values.pauseType, parameter);
        if (result) {
            for (const int32_t id : {attr::PauseEnabled, attr::PauseType, attr::PauseTimeout})
                Announce(node, (static_cast<uint32_t>(id) << 16) | kKeyHintLow);
        }
        Announce(node, 4);
    } else if (code == CLoopPropPage::kPauseSwitched) {
        result = node.SetKeyFrame(attr::PauseEnabled, frame, 0.0, kStepInterpolation, kKeyFlags, nullptr, true);
    }
    Keep(std::move(undo));
    return result;
}

void CEventsPageKeys::Keep(std::unique_ptr<CUndoModKF> undo)
{
    if (m_document && undo->Finish())
        m_document->GetUndoList().Add(undo.release());
}

void CEventsPageKeys::Announce(CNode& node, uint32_t hint)
{
    if (m_document)
        m_document->UpdateAllViews(nullptr, hint, &node);
}
