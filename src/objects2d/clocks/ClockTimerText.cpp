// CClockTimer: the time bases, the text and drawing.

#include "objects2d/clocks/ClockTimer.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementRow.h"
#include "scene/ports/SceneOutput.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "text/ports/TextWindowView.h"

#include <algorithm>
#include <ctime>

void CClockTimer::CountOutputFields(int64_t fields, int64_t numerator, int64_t denominator)
{
    m_timeBase.SetFieldRate(numerator, denominator);
    m_timeBase.CountFields(fields);
}

void CClockTimer::UpdateToFrame(int32_t frame)
{
    // The time base counts the fields a play draws by itself: the start of a
    // play (whatever its first frame) and its end both close the count so
    // far, so that the next field drawn on air starts it again where the
    // monotonic clock stands, and a field counted by the last play counts
    // again in the next.
    (void)frame;
    m_timeBase.StopCounting();
    m_lastCountedField = INT64_MIN;
}

bool CClockTimer::UpdateFrameObject()
{
    if (!IsLive() || IsHidden())
        return false;
    UpdateText(false);
    return true;
}

int64_t CClockTimer::WallClockNow()
{
    return m_wallClock != 0 ? m_wallClock : static_cast<int64_t>(std::time(nullptr));
}

void CClockTimer::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    const int64_t frameNumber = frame ? *frame : (output ? output->GetDisplayFrame() : 0);
    // One wall-clock reading per frame: every field of the text comes from it.
    if (frameNumber != m_lastWallClockFrame || m_wallClock == 0) {
        m_lastWallClockFrame = frameNumber;
        m_wallClock = static_cast<int64_t>(std::time(nullptr));
    }
    // The text of a field is the time of the fields shown before it; then
    // this field counts. A frame drawn twice (two passes, or a replay)
    // counts once.
    if (HasFlag(kShown) && !IsHidden())
        RequestTextUpdate();
    const int64_t fieldKey = frameNumber * 4 + field;
    if (IsOnAir()) {
        if (fieldKey != m_lastCountedField) {
            int64_t numerator = 0;
            int64_t denominator = 1;
            orvia::CFieldTimeBase::FieldRateOf(output->GetViewFrameRate(), &numerator, &denominator);
            // A field drawn alone (1 or 2) is one field; a whole frame (0) two.
            CountOutputFields(field == 0 ? 2 : 1, numerator, denominator);
            if (field != 1)
                StepOwnAnimation(GetOwnerNode() ? GetOwnerNode()->GetLength() : 0);
        }
    } else if (m_timeBase.IsCounting()) {
        m_timeBase.StopCounting();
    }
    m_lastCountedField = fieldKey;
    if (IsHidden())
        return;
    // While its own in or out animation plays (or holds its end), the clock
    // is placed by that animation at its own counter, not by the scene's frame.
    const int32_t ownFrame = OwnAnimationFrame();
    CNode* node = GetOwnerNode();
    if (ownFrame >= 0 && node) {
        if (CAnimationState* own = node->EvaluateFrame(OwnAnimation(), ownFrame, field)) {
            CWindow2D::Render(own, &ownFrame, field);
            return;
        }
    }
    CWindow2D::Render(state, frame, field);
}

void CClockTimer::Enable(int32_t argument)
{
    TextBeforeEnable();
    CWindow2D::Enable(argument);
}

void CClockTimer::EnableWithState(CAnimationState* state)
{
    TextBeforeEnable();
    CWindow2D::EnableWithState(state);
}

void CClockTimer::TextBeforeEnable()
{
    // A live clock, or one whose text is asked for, makes it as it draws;
    // one that a Hide action hid keeps the text it had.
    if (IsLive() || IsUpdateRequested() || IsHidden())
        return;
    const orvia::ISceneOutput* output = GetFrameBuffer();
    if (output && output->IsRenderBusy())
        return;
    UpdateText(true);
}

void CClockTimer::RequestTextUpdate()
{
    SetFlags(kUpdateRequested);
    UpdateText(false);
    RequestRedraw();
}

void CClockTimer::UpdateText(bool update)
{
    if (!update && !IsLive() && !IsUpdateRequested())
        return;
    // A running value is ticked even while split, so that it still stops
    // and raises its alarm on time; a clock always shows the time now.
    const bool tick = update || IsRunning() || GetKind() == kClock;
    std::string formatted = m_pValue->GetText(tick);
    ClearFlag(kUpdateRequested);
    const bool frozen = IsRunning() && !IsLive() && !m_bstrLastText.isEmpty();
    if (frozen)
        return;
    // The text shown is asked for on every frame and changes once a second
    // at most: the same bytes as last time are not converted again.
    if (!m_bstrLastText.isEmpty() && formatted == m_lastFormattedText)
        return;
    const QString text = ShownText(formatted);
    m_lastFormattedText = std::move(formatted);
    if (text == m_bstrLastText)
        return;
    m_bstrLastText = text;
    // The time shown is no edit of the window: it makes no undo steps.
    CPelmar2dCGDLObject::UnrecordedScope unrecorded(LegacyWindow().DLObject());
    SetWideText(text);
    // The window kept its justification from the text before: it is given
    // again (and the text laid out again) only when it differs.
    const int32_t justify = GetStoredJustify();
    if (!IsJustifiedAs(justify))
        SetJustify(justify);
}

QString CClockTimer::ShownText(const std::string& formatted)
{
    for (const char byte : formatted) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return QString::fromLocal8Bit(formatted);
    }
    // A buffer that another string still shares (the text shown last, or a
    // copy the window keeps for a while) would be copied on write: the first
    // one nobody shares is written in place.
    // The first text shown gives every buffer its room at once, so that the
    // changes on air find them ready.
    const auto size = static_cast<qsizetype>(formatted.size());
    for (QString& candidate : m_shownBuffers) {
        if (candidate.isNull())
            candidate.reserve(std::max<qsizetype>(size, 32));
    }
    QString* free = &m_shownBuffers[0];
    for (QString& candidate : m_shownBuffers) {
        if (candidate.isDetached()) {
            free = &candidate;
            break;
        }
    }
    QString& buffer = *free;
    buffer.resize(size);
    QChar* out = buffer.data();
    for (const char byte : formatted)
        *out++ = QChar(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    return buffer;
}

bool CClockTimer::IsJustifiedAs(int32_t justify)
{
    // SetJustify stores the justification it is given (the stored one here)
    // and, above 0, makes it the window's, every row following it.
    if (justify <= 0)
        return true;
    const CMyDisplayData& data = LegacyWindow().DisplayData();
    if (data.DefaultJustification() != justify)
        return false;
    for (uint16_t key : data.RowOrder()) {
        const CMyElementRow* row = data.GetRow(key);
        if (!row || row->Justification() != 0)
            return false;
    }
    return true;
}

void CClockTimer::SetWideText(const QString& text)
{
    LegacyWindow().DLObject().SetWideText(text, nullptr);
}

bool CClockTimer::IsOnAir() const
{
    const orvia::ISceneOutput* output = GetFrameBuffer();
    const CSceneGraph* scene = GetSceneGraph();
    return output && (output->IsPlaying() || (scene && scene->IsRunning()));
}

void CClockTimer::PrecacheGlyphs()
{
    CPelmar2dCGDLObject::UnrecordedScope unrecorded(LegacyWindow().DLObject());
    SetWideText(QString::fromLocal8Bit(m_pValue->GlyphSet()));
    CGL* gl = GL(ContextTypeCurrent);
    const bool current = gl && gl->GetCurrentContext();
    const orvia::ITextWindowView* view = GetParentView();
    if (!IsOnAir() && (current || (view && view->HasViewAngle())))
        RefreshAllElements(current);
    SetWideText(QString());
    m_bstrLastText.clear();
}

void CClockTimer::RequestRedraw()
{
    // The output redraws every frame while it plays; the editing view
    // redraws on its own timer. Nothing more to ask here.
}
