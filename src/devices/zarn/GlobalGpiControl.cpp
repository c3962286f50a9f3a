#include "devices/zarn/GlobalGpiControl.h"

#include "devices/zarn/GlobalGpiThread.h"
#include "events/ports/GpiManagerHost.h"
#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <limits>
#include <utility>

namespace orvia::devices {

namespace {

constexpr int32_t kGlobalGpiReadLogLevel = 3;

} // namespace

const QString CGlobalGpiControl::kConfigKey = QStringLiteral("Zarn Config");

CGlobalGpiControl::CGlobalGpiControl(events::IGpiManagerHost* host)
    : m_host(host), m_map([this](int32_t gpi) {
          const GlobalGpiInputs inputs = Inputs();
          return inputs.isConnectedInput && inputs.isConnectedInput(gpi);
      })
{
}

CGlobalGpiControl::~CGlobalGpiControl()
{
    Shutdown();
}

void CGlobalGpiControl::SetInputs(GlobalGpiInputs inputs)
{
    m_inputs.Set(std::move(inputs));
}

GlobalGpiInputs CGlobalGpiControl::Inputs() const
{
    return m_inputs.Get();
}

bool CGlobalGpiControl::AreBoardsOpen() const
{
    const GlobalGpiInputs inputs = Inputs();
    return inputs.isOpen && inputs.isOpen();
}

QString CGlobalGpiControl::ListText(int32_t gpi) const
{
    const GlobalGpiInputs inputs = Inputs();
    if (!m_map.IsConnectedInput(gpi) || !inputs.listText) {
        return {};
    }
    return inputs.listText(gpi);
}

bool CGlobalGpiControl::HasRunningWorker() const
{
    std::lock_guard lock(m_workerLock);
    return m_worker && m_worker->IsRunning();
}

void CGlobalGpiControl::StartOrResetWorker()
{
    std::lock_guard lock(m_workerLock);
    if (m_worker && m_worker->IsRunning()) {
        m_worker->Reset();
        return;
    }
    // None yet, or one that ended when an apply asked it to stop: a new one.
    m_worker.reset();
    m_worker = std::make_unique<CGlobalGPIThread>([this](int32_t gpi) { return GetGlobalGPIEvent(gpi); },
                                                  [this](int32_t gpi) { TriggerGlobalGPI(gpi); });
    m_worker->Start();
}

void CGlobalGpiControl::EnableGlobalGPIs(bool on)
{
    if (on) {
        m_map.SetOn(true);
        StartOrResetWorker();
        return;
    }
    {
        std::lock_guard lock(m_workerLock);
        if (m_worker) {
            m_worker->Stop(CGlobalGPIThread::kStopTimeLimitMs);
            m_worker.reset();
        }
    }
    m_map.SetOn(false);
}

std::shared_ptr<ThreadEvent> CGlobalGpiControl::GetGlobalGPIEvent(int32_t gpi)
{
    if (m_map.IsEnabled(gpi) == 0) {
        return nullptr;
    }
    const GlobalGpiInputs inputs = Inputs();
    if (!inputs.waitForInput) {
        return nullptr;
    }
    const int32_t board = (gpi - CGlobalGpiMap::kFirstGpi) / kGpisPerBoard;
    const int32_t index = (gpi - CGlobalGpiMap::kFirstGpi) % kGpisPerBoard;
    return inputs.waitForInput(board, index);
}

void CGlobalGpiControl::TriggerGlobalGPI(int32_t gpi)
{
    int32_t enabled = 0;
    QString file;
    if (!m_map.Get(gpi, enabled, file) || enabled == 0 || file.isEmpty() || !m_host) {
        return;
    }
    CLogger::Instance().Log(kGlobalGpiReadLogLevel, "Main", "Global GPI %d reads \"%s\"", gpi,
                            file.toUtf8().constData());
    if (const std::optional<int32_t> number = MessageNumberOf(file)) {
        m_host->ReadGlobalMessage(*number, QString());
    } else {
        m_host->ReadGlobalMessage(0, file);
    }
}

bool CGlobalGpiControl::LoadGlobalGPIs(CRegistryStore& store, const QString& configKey, bool load)
{
    if (!load) {
        // Closed boards read no assignment: a save then would delete the
        // stored ones of boards that are only absent for now.
        return AreBoardsOpen() && m_map.Save(store, configKey);
    }
    const bool loaded = m_map.Load(store, configKey);
    if (m_map.AreOn()) {
        StartOrResetWorker();
    }
    return loaded;
}

void CGlobalGpiControl::BeginGpiApply()
{
    std::lock_guard lock(m_workerLock);
    if (m_worker) {
        m_worker->Suspend();
    }
}

void CGlobalGpiControl::EndGpiApply(bool succeeded)
{
    {
        std::lock_guard lock(m_workerLock);
        if (m_worker) {
            m_worker->Resume();
        }
        if (!(succeeded && m_map.AreOn())) {
            if (m_worker) {
                m_worker->SignalStop();
            }
            return;
        }
    }
    StartOrResetWorker();
}

void CGlobalGpiControl::Shutdown()
{
    {
        std::lock_guard lock(m_workerLock);
        if (m_worker) {
            m_worker->Stop(CGlobalGPIThread::kStopTimeLimitMs);
            m_worker.reset();
        }
    }
    m_map.SetOn(false);
    m_map.Clear();
}

std::optional<int32_t> CGlobalGpiControl::MessageNumberOf(const QString& file)
{
    if (file.isEmpty()) {
        return std::nullopt;
    }
    int64_t number = 0;
    for (const QChar c : file) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        number = number * 10 + (c.unicode() - u'0');
        if (number > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(number);
}

} // namespace orvia::devices
