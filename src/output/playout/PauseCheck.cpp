#include "output/playout/PauseCheck.h"

#include "output/ports/GpiPauses.h"

#include <QString>

#include <chrono>
#include <thread>

namespace orvia {

namespace {

constexpr int32_t kKindDelay = 2;
constexpr int32_t kKindGpi = 3;
constexpr int32_t kKindHeld = 4;
constexpr int32_t kKindGpiAction = 5;

} // namespace

CPauseCheck::CPauseCheck(Hooks hooks) : m_hooks(std::move(hooks)) {}

bool CPauseCheck::Poll(const PauseEntry* entry)
{
    if (entry) {
        m_current = entry;
    }
    if (!m_current) {
        if (m_hooks.showStatus) {
            m_hooks.showStatus(QString());
        }
        ClearRelease();
        m_active = false;
        return true;
    }
    return Service(*m_current);
}

bool CPauseCheck::Arm(const PauseEntry& entry)
{
    IGpiPauses* gpi = orvia::Service<IGpiPauses>();
    if (entry.kind == kKindGpiAction) {
        if (gpi) {
            gpi->ReadPin(entry.argument);
        }
        return false;
    }
    m_countdown = -1;
    if (m_hooks.showStatus) {
        m_hooks.showStatus(QString::asprintf("Paused for GPI %d", entry.argument));
    }
    ClearRelease();
    if (m_hooks.pauseStateChanged) {
        m_hooks.pauseStateChanged(true);
    }
    // Without a GPI service the pause is still held: it waits for a release.
    if (gpi) {
        gpi->ArmPause(entry.argument);
    }
    return true;
}

bool CPauseCheck::Service(const PauseEntry& entry)
{
    bool over = false;
    switch (entry.kind) {
    case kKindDelay:
        if (m_countdown == 0 && !m_active) {
            m_countdown = entry.argument;
            m_active = true;
            if (m_hooks.showStatus) {
                m_hooks.showStatus(QStringLiteral("Paused for Delay"));
            }
        } else {
            if (m_countdown % 5 == 0 && m_hooks.showStatus) {
                m_hooks.showStatus(QString::asprintf("Paused for Delay. %d Frames Remain", m_countdown));
            }
            --m_countdown;
        }
        if (m_countdown > 0) {
            return false;
        }
        over = true;
        break;
    case kKindGpi:
        if (m_active) {
            const IGpiPauses* gpi = orvia::Service<IGpiPauses>();
            over = gpi && gpi->IsPauseSignalled(entry.argument);
        } else {
            m_active = Arm(entry);
        }
        break;
    case kKindHeld:
        return false;
    case kKindGpiAction:
        if (!m_active) {
            Arm(entry);
        }
        over = true;
        break;
    default:
        if (!m_active) {
            m_countdown = -1;
            ClearRelease();
            if (m_hooks.pauseStateChanged) {
                m_hooks.pauseStateChanged(true);
            }
            m_active = true;
            if (m_hooks.showStatus) {
                m_hooks.showStatus(QStringLiteral("Paused for Keypress"));
            }
        }
        break;
    }
    const bool cancelled = m_hooks.cancelRequested && m_hooks.cancelRequested();
    if (!over && !cancelled && !IsReleased()) {
        return false;
    }
    End();
    return true;
}

bool CPauseCheck::Wait(const PauseEntry& entry)
{
    bool gpiArmed = false;
    switch (entry.kind) {
    case kKindDelay:
        if (m_countdown == 0) {
            m_countdown = entry.argument;
            if (m_hooks.showStatus) {
                m_hooks.showStatus(QStringLiteral("Paused for Delay"));
            }
        } else {
            if (m_countdown % 5 == 0 && m_hooks.showStatus) {
                m_hooks.showStatus(QString::asprintf("Paused for Delay. %d Frames Remain", m_countdown));
            }
            --m_countdown;
        }
        return m_countdown > 0 ? false : EndWait();
    case kKindGpi:
        gpiArmed = Arm(entry);
        break;
    case kKindHeld:
        return false;
    case kKindGpiAction:
        Arm(entry);
        return EndWait();
    default:
        m_countdown = -1;
        ClearRelease();
        if (m_hooks.pauseStateChanged) {
            m_hooks.pauseStateChanged(true);
        }
        if (m_hooks.showStatus) {
            m_hooks.showStatus(QStringLiteral("Paused for Keypress"));
        }
        break;
    }
    const auto cancelled = [this] { return m_hooks.cancelRequested && m_hooks.cancelRequested(); };
    while (!cancelled() && !IsReleased()) {
        if (gpiArmed) {
            const IGpiPauses* gpi = orvia::Service<IGpiPauses>();
            if (gpi && gpi->IsPauseSignalled(entry.argument)) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return EndWait();
}

bool CPauseCheck::EndWait()
{
    if (m_hooks.pauseStateChanged) {
        m_hooks.pauseStateChanged(false);
    }
    if (m_hooks.showStatus) {
        m_hooks.showStatus(QString());
    }
    m_countdown = 0;
    return true;
}

void CPauseCheck::End()
{
    m_current = nullptr;
    m_active = false;
    ClearRelease();
    if (m_hooks.pauseStateChanged) {
        m_hooks.pauseStateChanged(false);
    }
    if (m_hooks.showStatus) {
        m_hooks.showStatus(QString());
    }
    m_countdown = 0;
}

void CPauseCheck::InsertOrdered(std::list<PauseEntry>& table, const PauseEntry& entry)
{
    auto at = table.begin();
    while (at != table.end() && at->frame <= entry.frame) {
        ++at;
    }
    table.insert(at, entry);
}

} // namespace orvia
