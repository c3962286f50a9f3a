// CClockTimer: construction, the value for the kind, formats, flags,
// actions and unique names.

#include "objects2d/clocks/ClockTimer.h"

#include "objects2d/clocks/ClockValue.h"
#include "objects2d/clocks/TimerDownValue.h"
#include "objects2d/clocks/TimerUpValue.h"
#include "objects2d/ports/ClockNameCounter.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/CanvasEditorView.h"
#include "scene/ports/SceneDocument.h"
#include "scene/ports/SceneOutput.h"
#include "scene/primitive/PrimitiveFactory.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"

#include <QRegularExpression>

#include <algorithm>

#include <mutex>
#include <unordered_map>

namespace {

std::unique_ptr<CPrimitive> MakeClockTimer(int32_t /*typeId*/, int32_t kind)
{
    // The scene loader asks with index 0; the record then gives the kind.
    if (kind == CWindow2D::kTimerUp || kind == CWindow2D::kTimerDown)
        return std::make_unique<CClockTimer>(kind);
    return std::make_unique<CClockTimer>(CWindow2D::kClock);
}

// Node name + "TimerStartValue" -> the start of a running global timer.
std::mutex g_globalTimersLock;  // guards g_globalTimers
std::unordered_map<QString, orvia::GlobalTimerStart> g_globalTimers;

QString GlobalKey(const QString& nodeName)
{
    return nodeName + QStringLiteral("TimerStartValue");
}

} // namespace

const char* const CClockTimer::kMaintainBaselineProperty = "Maintain Baseline";
const char* const CClockTimer::kJustifyProperty = "_Justify";
const char* const CClockTimer::kGlobalTimerProperty = "Global Timer";
const char* const CClockTimer::kLiteralFormatProperty = "_Literal Format";

CClockTimer::CClockTimer(int32_t kind, const orvia::ClockTimerActionDefaults* defaults)
    : CWindow2D(kind == -1 ? kClock : kind)
{
    SetTypeId(orvia::ptype::ClockTimer);
    for (int32_t i = 0; i < orvia::CClockTimerAction::kActionCount; ++i) {
        m_apActions[static_cast<std::size_t>(i)] =
            defaults ? std::make_unique<orvia::CClockTimerAction>((*defaults)[static_cast<std::size_t>(i)])
                     : std::make_unique<orvia::CClockTimerAction>(i);
    }
    if (!SetValueKind(kind == -1 ? kClock : kind))
        SetValueKind(kClock);
}

CClockTimer::~CClockTimer()
{
    if (IsRunning() && IsLive())
        m_pValue->Stop(0.0);
    ClearFlag(kRunning | kLive);
}

void CClockTimer::RegisterType()
{
    orvia::ServiceOrDefault<orvia::PrimitiveFactory>().Register(orvia::ptype::ClockTimer, &MakeClockTimer);
}

bool CClockTimer::SetValueKind(int32_t kind)
{
    switch (kind) {
    case kClock:
        m_pValue = std::make_unique<orvia::CClockValue>(this);
        return true;
    case kTimerUp:
        m_pValue = std::make_unique<orvia::CTimerUpValue>(this);
        return true;
    case kTimerDown:
        m_pValue = std::make_unique<orvia::CTimerDownValue>(this);
        return true;
    default:
        return false;
    }
}

int32_t CClockTimer::SetFormat(const std::string& pattern)
{
    if (m_pValue->SetFormat(pattern) != 0)
        return -1;
    m_nRefreshMs = static_cast<int32_t>(m_pValue->GetResolution() * 500.0) / 2;
    return 0;
}

bool CClockTimer::SetKindFormat(int32_t kind)
{
    const char* pattern = kind == kClock ? "0hh:mm" : (kind == kTimerUp || kind == kTimerDown) ? "mm:ss" : nullptr;
    if (!pattern || SetFormat(pattern) != 0)
        return false;
    RequestTextUpdate();
    // On a canvas in LIVE mode the clock is on the output as it is made:
    // it shows its new text at once and runs.
    if (IsOnLiveCanvas()) {
        UpdateText(true);
        Show(true);
        Start(0.0);
    }
    return true;
}

int32_t CClockTimer::SetDefaultFormat()
{
    if (!SetKindFormat(GetKind()))
        return -1;
    PrecacheGlyphs();
    return 0;
}

bool CClockTimer::CreateLegacyWindow(orvia::ITextWindowView* parent, const Point32* size, int32_t ignored)
{
    const bool created = CWindow2D::CreateLegacyWindow(parent, size, ignored);
    if (m_pValue->Format().GetPattern().empty())
        SetDefaultFormat();
    return created;
}

bool CClockTimer::HasDynamicText() const
{
    return IsDynamic();
}

// ---------------------------------------------------------------------------
// Actions and state

void CClockTimer::DoAction(int32_t action, double time)
{
    using A = orvia::CClockTimerAction;
    switch (action) {
    case A::kStart:
        Start(time);
        break;
    case A::kStop:
        Stop(time);
        break;
    case A::kToggleStart:
        IsRunning() ? Stop(time) : Start(time);
        break;
    case A::kSplit:
        ClearFlag(kLive);
        break;
    case A::kToggleSplit:
        if (IsLive())
            ClearFlag(kLive);
        else
            Start(0.0);
        break;
    case A::kReset:
        Reset();
        break;
    case A::kShow:
        Show(true);
        break;
    case A::kHide:
        Hide();
        break;
    case A::kToggleShow:
        IsVisible() ? Hide() : Show(true);
        break;
    case A::kAnimIn:
        AnimIn();
        break;
    case A::kAnimOut:
        AnimOut();
        break;
    case A::kToggleAnim: {
        const int32_t state = m_nAnimState.load();
        if (state == kAnimNone || state == kAnimOutDone)
            AnimIn();
        else if (state == kAnimInDone)
            AnimOut();
        break;
    }
    default:
        break;
    }
}

void CClockTimer::Start(double time)
{
    double reference = time;
    const bool global = IsGlobalTimer();
    if (global) {
        orvia::GlobalTimerStart stored;
        if (FindGlobalStart(NodeName(), &stored))
            reference = stored.reference;
    }
    if (!IsRunning())
        m_pValue->Start(reference);
    if (global)
        StoreGlobalStart(NodeName(), {m_pValue->GetReferenceTime(), m_pValue->GetBaseValue()});
    SetFlags(kRunning | kLive);
    if (!IsVisible())
        Show(true);
}

void CClockTimer::Stop(double time)
{
    if (IsRunning())
        m_pValue->Stop(time);
    ClearFlag(kRunning | kLive);
}

int32_t CClockTimer::StopAndClear()
{
    Stop(0.0);
    return -1;
}

void CClockTimer::ApplyStartValue(double startValue)
{
    const bool global = IsGlobalTimer();
    orvia::GlobalTimerStart stored;
    const bool shared = global && FindGlobalStart(NodeName(), &stored);
    // Without a value from the map or the caller the timer keeps its own.
    const bool given = shared || startValue != 0.0;
    if (given && !HasFlag(kStartApplied) && !IsRunning())
        m_pValue->SetBaseValue(shared ? stored.value : startValue);
    SetFlags(kStartApplied);
    // Start continues from the map's reference time and stores the pair. An
    // inactive timer runs it even while counting: it is live and shown again
    // when the editor makes it active, its count untouched.
    if (!IsRunning() || !IsActive())
        Start(0.0);
    else if (global)
        StoreGlobalStart(NodeName(), {m_pValue->GetReferenceTime(), m_pValue->GetBaseValue()});
}

bool CClockTimer::IsActive()
{
    return CPrimitive::IsVisible();
}

bool CClockTimer::IsOnLiveCanvas()
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    orvia::ICanvasEditorView* view = output ? output->GetEditorView() : nullptr;
    return view && view->IsLiveRendering();
}

void CClockTimer::Reset()
{
    if (GetKind() == kClock) {
        orvia::ISceneOutput* output = GetFrameBuffer();
        if (output && output->IsPlaying())
            return;
    }
    if (IsRunning())
        m_pValue->Stop(0.0);
    ClearFlag(kStartApplied);
    m_pValue->Reset();
    if (IsGlobalTimer())
        RemoveGlobalStart(NodeName());
    if (IsVisible())
        RequestTextUpdate();
    m_bSoundPlayed.store(false);
    std::lock_guard<std::mutex> lock(m_notificationsLock);
    for (auto& notification : m_aNotifications)
        notification.fired = false;
}

void CClockTimer::Show(bool show)
{
    if (!show) {
        Hide();
        return;
    }
    SetFlags(kShown);
    ClearFlag(kHiddenByAction);
    if (!IsLive())
        RequestTextUpdate();
    RequestRedraw();
}

void CClockTimer::Hide()
{
    ClearFlag(kShown);
    SetFlags(kHiddenByAction);
    RequestRedraw();
}

bool CClockTimer::IsVisible()
{
    return CPrimitive::IsVisible() && HasFlag(kShown);
}

const char* const CClockTimer::kAnimInName = "Clock In";
const char* const CClockTimer::kAnimOutName = "Clock Out";

void CClockTimer::ActivateOwnAnimation(bool in)
{
    m_bAnimInActive = in;
    CNode* node = GetOwnerNode();
    const QString name = QString::fromLatin1(in ? kAnimInName : kAnimOutName);
    if (node && node->HasTransformation(name))
        node->SetActiveTransformation(name);
}

bool CClockTimer::CopyInOutKeys(bool in)
{
    CNode* node = GetOwnerNode();
    CTransformation* inAnimation = node ? node->FindTransformation(QString::fromLatin1(kAnimInName)) : nullptr;
    CTransformation* outAnimation = node ? node->FindTransformation(QString::fromLatin1(kAnimOutName)) : nullptr;
    if (!inAnimation || !outAnimation)
        return false;
    // The end of "Clock In" and the start of "Clock Out" are one picture.
    const int32_t inLast = std::max(0, inAnimation->GetLength() - 1);
    CTransformation* from = in ? outAnimation : inAnimation;
    CTransformation* to = in ? inAnimation : outAnimation;
    const int32_t fromFrame = in ? 0 : inLast;
    const int32_t toFrame = in ? inLast : 0;
    bool all = true;
    for (int32_t id : from->GetTrackIds()) {
        const CKeyTrack* track = static_cast<const CTransformation*>(from)->GetKeyTrack(id);
        const KeyFrame* key = track ? track->FindKey(fromFrame) : nullptr;
        if (key)
            all = to->SetKey(id, toFrame, key->value, -1, CTransformation::kKeepKeyParams) && all;
    }
    return all;
}

bool CClockTimer::MayStartOwnAnimation(bool in)
{
    // While the scene plays on air its own timeline drives the node.
    CSceneGraph* scene = GetSceneGraph();
    if (scene && scene->IsAnimating())
        return false;
    if (m_bAnimInActive != in)
        CopyInOutKeys(in);
    return true;
}

void CClockTimer::AnimIn()
{
    if (!MayStartOwnAnimation(true))
        return;
    ActivateOwnAnimation(true);
    m_nAnimFrame.store(0);
    m_nAnimField.store(2);
    SetFlags(kAnimating);
    m_nAnimState.store(kAnimatingIn);
}

void CClockTimer::AnimOut()
{
    if (!MayStartOwnAnimation(false))
        return;
    ActivateOwnAnimation(false);
    m_nAnimFrame.store(0);
    m_nAnimField.store(2);
    SetFlags(kAnimating);
    m_nAnimState.store(kAnimatingOut);
}

void CClockTimer::StepOwnAnimation(int32_t length)
{
    if (!IsAnimating())
        return;
    const int32_t frame = m_nAnimFrame.fetch_add(1) + 1;
    if (frame <= length)
        return;
    const int32_t state = m_nAnimState.load();
    if (state == kAnimatingIn)
        m_nAnimState.store(kAnimInDone);
    else if (state == kAnimatingOut)
        m_nAnimState.store(kAnimOutDone);
    ClearFlag(kAnimating);
}

CTransformation* CClockTimer::OwnAnimation() const
{
    CNode* node = GetOwnerNode();
    if (!node)
        return nullptr;
    return node->FindTransformation(QString::fromLatin1(m_bAnimInActive ? kAnimInName : kAnimOutName));
}

int32_t CClockTimer::OwnAnimationFrame() const
{
    if (m_nAnimState.load() == kAnimNone)
        return -1;
    const CTransformation* own = OwnAnimation();
    if (!own)
        return -1;
    // The counter runs one past the end to complete; the last frame holds.
    const int32_t last = std::max(0, own->GetLength() - 1);
    return own->GetStart() + std::clamp(m_nAnimFrame.load(), 0, last);
}

orvia::CClockTimerAction* CClockTimer::GetAction(int32_t index)
{
    if (index < 0 || index >= orvia::CClockTimerAction::kActionCount)
        return nullptr;
    return m_apActions[static_cast<std::size_t>(index)].get();
}

bool CClockTimer::IsGlobalTimer()
{
    orvia::Variant value;
    QString text;
    if (!GetInternalProperty(QString::fromLatin1(kGlobalTimerProperty), &value, 0))
        return false;
    return value.ChangeTypeToString(&text) == 0 && text == QStringLiteral("True");
}

void CClockTimer::SetMaintainBaseline(bool maintain)
{
    m_bMaintainBaseline = maintain;
    SetInternalProperty(QString::fromLatin1(kMaintainBaselineProperty),
                        orvia::Variant::FromString(maintain ? QStringLiteral("True") : QStringLiteral("False")), 0);
}

void CClockTimer::Refresh()
{
    orvia::Variant value;
    QString text;
    if (GetInternalProperty(QString::fromLatin1(kMaintainBaselineProperty), &value, 0)
        && value.ChangeTypeToString(&text) == 0)
        m_bMaintainBaseline = text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    CWindow2D::Refresh();
}

void CClockTimer::SetJustify(int32_t justification)
{
    SetInternalProperty(QString::fromLatin1(kJustifyProperty), orvia::Variant::FromI4(justification), 0);
    if (justification > 0)
        LegacyWindow().DLObject().RowJustifyEx(justification, 0);
}

int32_t CClockTimer::GetStoredJustify()
{
    orvia::Variant value;
    static const QString name = QString::fromLatin1(kJustifyProperty);  // asked on every text change
    if (!GetInternalProperty(name, &value, 0))
        return kDefaultJustify;
    return static_cast<int32_t>(value.Int64());
}

void CClockTimer::SetBackgroundImage(CPrimitive* image)
{
    const bool wasLive = IsLive();
    if (wasLive)
        Stop(0.0);
    CWindow2D::SetBackgroundImage(image);
    if (wasLive)
        Start(0.0);
    else if (IsVisible())
        RequestTextUpdate();
}

// ---------------------------------------------------------------------------
// Names

QString CClockTimer::NodeName() const
{
    CNode* node = GetOwnerNode();
    return node ? node->GetNodeName() : QString();
}

void CClockTimer::EnsureUniqueName()
{
    CNode* node = GetOwnerNode();
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!scene)
        return;
    const QString name = node->GetNodeName();
    auto countNamed = [scene, node](const QString& candidate) {
        int32_t count = 0;
        for (CNode* other = scene->GetNextNode(nullptr); other; other = scene->GetNextNode(other)) {
            if (other != node && other->GetNodeName() == candidate)
                ++count;
        }
        return count;
    };
    const int32_t count = countNamed(name);
    if (count < 1)
        return;
    static const QRegularExpression kNumbered(QStringLiteral("^(Clock|Timer) -?\\d+$"));
    QString newName;
    if (kNumbered.match(name).hasMatch()) {
        const QString prefix = name.section(QLatin1Char(' '), 0, 0);
        int32_t number = 1;
        while (countNamed(QStringLiteral("%1 %2").arg(prefix).arg(number)) > 0)
            ++number;
        newName = QStringLiteral("%1 %2").arg(prefix).arg(number);
        const int32_t kind = prefix == QStringLiteral("Clock") ? kClock : kTimerUp;
        if (auto* counter = dynamic_cast<orvia::IClockNameCounter*>(scene->GetDocument())) {
            if (number > counter->NextNameNumber(kind))
                counter->SetNameCounter(kind, number);
        }
    } else {
        newName = QStringLiteral("%1 (%2)").arg(name).arg(count + 1);
    }
    node->SetName(newName);
}

// ---------------------------------------------------------------------------
// Global timers

void CClockTimer::StoreGlobalStart(const QString& nodeName, const orvia::GlobalTimerStart& start)
{
    std::lock_guard<std::mutex> lock(g_globalTimersLock);
    g_globalTimers[GlobalKey(nodeName)] = start;
}

bool CClockTimer::FindGlobalStart(const QString& nodeName, orvia::GlobalTimerStart* start)
{
    std::lock_guard<std::mutex> lock(g_globalTimersLock);
    const auto found = g_globalTimers.find(GlobalKey(nodeName));
    if (found == g_globalTimers.end())
        return false;
    *start = found->second;
    return true;
}

void CClockTimer::RemoveGlobalStart(const QString& nodeName)
{
    std::lock_guard<std::mutex> lock(g_globalTimersLock);
    g_globalTimers.erase(GlobalKey(nodeName));
}

std::string CClockTimer::GetLiteralFormatProperty() const
{
    orvia::Variant value;
    auto* self = const_cast<CClockTimer*>(this);
    if (!self->GetInternalProperty(QString::fromLatin1(kLiteralFormatProperty), &value, 0))
        return {};
    QString text;
    if (value.ChangeTypeToString(&text) != 0)
        return {};
    return text.toStdString();
}

void CClockTimer::SetLiteralFormatProperty(const std::string& literal)
{
    SetInternalProperty(QString::fromLatin1(kLiteralFormatProperty),
                        orvia::Variant::FromString(QString::fromStdString(literal)), 0);
}
