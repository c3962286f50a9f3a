// CClockTimer: time notifications, the down timer's end alarm and the
// action bindings' GPI inputs.

#include "objects2d/clocks/ClockTimer.h"

#include "objects2d/ports/AlarmSound.h"
#include "objects2d/ports/ClockTimerGpi.h"
#include "platform/dispatch/Variant.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/ports/PluginEvents.h"
#include "scene/ports/SceneOutput.h"

#include <algorithm>
#include <cmath>
#include <atomic>

namespace {

constexpr double kFallbackFrameRate = 29.97;
constexpr int32_t kHighestAlarmGpi = 32;
const QString kGpiPrefix = QStringLiteral("GPI ");

// Process-wide notification ids, from 1.
std::atomic<int32_t> g_nextNotificationId{1};

} // namespace

orvia::CClockTimerNotification CClockTimer::AddNotification(int32_t frames)
{
    orvia::ISceneOutput* output = GetFrameBuffer();
    double rate = output ? output->GetViewFrameRate() : 0.0;
    if (!(rate > 0.0) || !std::isfinite(rate))
        rate = kFallbackFrameRate;
    const int32_t milliseconds =
        static_cast<int32_t>(std::clamp(1.0 / rate * frames * 1000.0, -2147483648.0, 2147483647.0));
    std::lock_guard<std::mutex> lock(m_notificationsLock);
    for (const auto& notification : m_aNotifications) {
        if (notification.milliseconds == milliseconds)
            return notification;
    }
    orvia::CClockTimerNotification added;
    added.milliseconds = milliseconds;
    added.id = g_nextNotificationId.fetch_add(1);
    m_aNotifications.push_back(added);
    return added;
}

void CClockTimer::RemoveNotification(int32_t id)
{
    std::lock_guard<std::mutex> lock(m_notificationsLock);
    std::erase_if(m_aNotifications, [id](const auto& notification) { return notification.id == id; });
}

std::vector<orvia::CClockTimerNotification> CClockTimer::GetNotifications() const
{
    std::lock_guard<std::mutex> lock(m_notificationsLock);
    return m_aNotifications;
}

void CClockTimer::FireDueNotifications(int32_t milliseconds)
{
    std::vector<int32_t> due;
    {
        std::lock_guard<std::mutex> lock(m_notificationsLock);
        const bool down = GetKind() == kTimerDown;
        for (auto& notification : m_aNotifications) {
            const bool reached = down ? milliseconds <= notification.milliseconds
                                      : milliseconds >= notification.milliseconds;
            if (!notification.fired && reached) {
                notification.fired = true;
                due.push_back(notification.id);
            }
        }
    }
    // Broadcast outside the lock: listeners may call back into the clock.
    if (auto* events = orvia::Service<orvia::IPluginEvents>()) {
        for (int32_t id : due)
            events->FireEventEx(kNotificationEvent, orvia::Variant::FromI4(id));
    }
}

void CClockTimer::SetAlarm(const QString& text, int32_t kind)
{
    switch (kind) {
    case kAlarmSound:
        m_strAlarmSound = text;
        m_bAlarmIsSound = true;
        break;
    case kAlarmGpi: {
        bool ok = false;
        const int32_t number = text.startsWith(kGpiPrefix) ? text.mid(kGpiPrefix.size()).toInt(&ok) : 0;
        // The rest must be exactly the number.
        m_nAlarmGpi = ok && QString::number(number) == text.mid(kGpiPrefix.size()) ? number : -1;
        break;
    }
    default:
        m_nAlarmGpi = -1;
        m_bAlarmIsSound = false;
        m_strAlarmSound = text;
        break;
    }
}

QString CClockTimer::GetAlarmText() const
{
    if (m_nAlarmGpi >= 0) {
        auto* gpi = orvia::Service<orvia::IClockTimerGpi>();
        const int32_t type = gpi ? gpi->GetPinType(m_nAlarmGpi) : 0;
        return (type == 1 || type == 2) ? kGpiPrefix + QString::number(m_nAlarmGpi) : QString();
    }
    return m_bAlarmIsSound ? m_strAlarmSound : QString();
}

bool CClockTimer::RaiseEndAlarm()
{
    if (m_bAlarmIsSound && !m_strAlarmSound.isEmpty()) {
        if (m_bSoundPlayed.load())
            return true;
        auto* sound = orvia::Service<orvia::IAlarmSound>();
        const bool started = sound && sound->PlayAsync(m_strAlarmSound);
        m_bSoundPlayed.store(started);
        return started;
    }
    auto* gpi = orvia::Service<orvia::IClockTimerGpi>();
    if (m_nAlarmGpi >= 0 && m_nAlarmGpi <= kHighestAlarmGpi && gpi)
        return gpi->OperatePin(m_nAlarmGpi);
    return false;
}

bool CClockTimer::CheckGlobalGpiConflicts()
{
    auto* gpi = orvia::Service<orvia::IClockTimerGpi>();
    if (!gpi)
        return false;
    for (const auto& action : m_apActions) {
        if (action->GetGpi() < 0 || !gpi->HasGlobalAssignment(action->GetGpi()))
            continue;
        orvia::PromptRequest request;
        request.text = QStringLiteral("Use of GPI %1 in '%2' action for %3 may yield unexpected results")
                           .arg(action->GetGpi())
                           .arg(QString::fromStdString(action->GetName()))
                           .arg(NodeName());
        request.caption = QStringLiteral("Global GPI Conflict!");
        request.icon = orvia::PromptIcon::Warning;
        request.defaultAnswer = orvia::IDOK;
        orvia::ServiceOrDefault<orvia::PromptService>().Ask(request);
        return true;
    }
    return false;
}

void CClockTimer::ReleaseActionGpis()
{
    for (auto& action : m_apActions)
        action->ReleaseGpi();
}

void CClockTimer::AssignActionGpis()
{
    auto* gpi = orvia::Service<orvia::IClockTimerGpi>();
    if (!gpi)
        return;
    for (const auto& action : m_apActions) {
        if (action->GetGpi() >= 0 && gpi->HasPin(action->GetGpi()))
            gpi->AssignClockAction(action->GetGpi(), action->GetAction(), GetOwnerNode());
    }
}
