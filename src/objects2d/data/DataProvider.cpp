#include "objects2d/data/DataProvider.h"

#include "events/kinds/DataCommand.h"
#include "objects2d/data/CsvRecordReader.h"
#include "objects2d/data/DataEventHandler.h"
#include "objects2d/data/DataFile.h"
#include "objects2d/data/OrviaDataTarget.h"
#include "objects2d/data/SqlRecordReader.h"
#include "objects2d/data/XmlRecordReader.h"
#include "objects2d/ports/DataSourceChoice.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>

namespace {

const QString kTargetCountProperty = QStringLiteral("TargetCount");
const QString kRecordCountProperty = QStringLiteral("RecordCount");
const QString kRecordIndexProperty = QStringLiteral("RecordIndex");

} // namespace

IOrviaDataObject* IOrviaDataObject::Create()
{
    return new CDataProvider();
}

const std::map<int32_t, QString>& IOrviaDataObject::GetCommands()
{
    static const std::map<int32_t, QString> commands = {
        {kMoveEnd, QStringLiteral("MoveEnd")},       {kMoveFirst, QStringLiteral("MoveFirst")},
        {kMoveHome, QStringLiteral("MoveHome")},     {kMoveLast, QStringLiteral("MoveLast")},
        {kMoveNext, QStringLiteral("MoveNext")},     {kMovePrevious, QStringLiteral("MovePrevious")},
        {kRefresh, QStringLiteral("Refresh")},       {kUpdate, QStringLiteral("Update")},
        {kDisplay, QStringLiteral("Display")},       {kClear, QStringLiteral("Clear")},
        {kStopRepeat, QStringLiteral("StopRepeat")},
    };
    return commands;
}

CDataProvider::CDataProvider() = default;

CDataProvider::~CDataProvider()
{
    ClearTargets();
}

void CDataProvider::AddRef()
{
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

void CDataProvider::Release()
{
    if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) <= 1) {
        delete this;
    }
}

void CDataProvider::Tick(int32_t frame)
{
    uint32_t commands = 0;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_repeatInterval <= 0) {
            return;
        }
        if (frame < 0) {
            m_framesToRepeat = m_repeatInterval;
            return;
        }
        if (--m_framesToRepeat > 0) {
            return;
        }
        m_framesToRepeat = m_repeatInterval;
        commands = m_repeatCommands;
    }
    const DataCommand list(commands);
    int32_t id = 0;
    for (int32_t index = 0; list.GetAt(index, id); ++index) {
        RunCommand(id);
    }
}

bool CDataProvider::HasPendingUpdates() const
{
    return m_pendingValues.load() > 0;
}

orvia::HRESULT CDataProvider::Open()
{
    orvia::IDataSourceSetup* setup = orvia::Service<orvia::IDataSourceSetup>();
    DataSourceConfig config;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (!setup) {
            m_lastError = QStringLiteral("no data source set-up");
            return orvia::E_FAIL;
        }
        if (m_configured) {
            config = m_config;
        }
    }
    // The dialog runs without the lock: the provider's events go on meanwhile.
    if (!setup->ChooseDataSource(&config)) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_lastError = QStringLiteral("data source set-up cancelled");
        return orvia::E_ABORT;
    }
    return Configure(config.Format());
}

void CDataProvider::AddTarget(IOrviaDataTarget* target)
{
    if (!target) {
        return;
    }
    target->AddRef();
    const QString name = target->GetName();
    const std::lock_guard<std::mutex> lock(m_lock);
    target->m_pfnDone = &CDataProvider::OnTargetDone;
    target->m_pDoneContext = this;
    m_targets.push_back({target, m_records.FieldIndex(name)});
}

void CDataProvider::ClearTargets()
{
    std::vector<Binding> targets;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        targets.swap(m_targets);
    }
    m_pendingValues.store(0);
    for (const Binding& binding : targets) {
        binding.target->m_pfnDone = nullptr;
        binding.target->m_pDoneContext = nullptr;
        binding.target->Release();
    }
}

orvia::HRESULT CDataProvider::ExecuteCommand(uint32_t commands, int32_t repeat)
{
    const DataCommand list(commands);
    int32_t id = 0;
    orvia::HRESULT result = orvia::S_OK;
    for (int32_t index = 0; list.GetAt(index, id); ++index) {
        result = RunCommand(id);
        if (orvia::Failed(result)) {
            return result;
        }
    }
    if (repeat > 0) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_repeatCommands = commands;
        m_repeatInterval = repeat;
        m_framesToRepeat = repeat;
    }
    return result;
}

QString CDataProvider::GetDataSourceName() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_configured ? m_config.DisplayName() : QString();
}

void CDataProvider::SetEventHandler(IDataEventHandler* handler)
{
    m_handler.store(handler);
}

orvia::HRESULT CDataProvider::GetProperty(const QString& name, orvia::Variant* value) const
{
    if (!value) {
        return orvia::E_POINTER;
    }
    const std::lock_guard<std::mutex> lock(m_lock);
    if (name == kTargetCountProperty) {
        const auto bound = std::count_if(m_targets.begin(), m_targets.end(), [](const Binding& b) { return b.field >= 0; });
        *value = orvia::Variant::FromI4(static_cast<int32_t>(bound));
    } else if (name == kRecordCountProperty) {
        *value = orvia::Variant::FromI4(static_cast<int32_t>(m_records.records.size()));
    } else if (name == kRecordIndexProperty) {
        *value = orvia::Variant::FromI4(static_cast<int32_t>(m_position));
    } else {
        return orvia::E_INVALIDARG;
    }
    return orvia::S_OK;
}

orvia::HRESULT CDataProvider::GetConfiguration(QString* configuration) const
{
    if (!configuration) {
        return orvia::E_POINTER;
    }
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_configured) {
        return orvia::E_FAIL;
    }
    *configuration = m_config.Format();
    return orvia::S_OK;
}

orvia::HRESULT CDataProvider::Configure(const QString& configuration)
{
    DataSourceConfig config;
    QString error;
    DataRecordSet records;
    if (!DataSourceConfig::Parse(configuration, &config, &error) || !LoadRecords(config, &records, &error)) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_lastError = error;
        return orvia::E_FAIL;
    }
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_config = config;
        m_configured = true;
        m_records = std::move(records);
        m_position = m_records.records.empty() ? -1 : 0;
        m_lastError.clear();
    }
    RebindTargets();
    return orvia::S_OK;
}

void CDataProvider::SetContext(orvia::IParameterList*, orvia::IParameterList*)
{
    // The sources read here take nothing from the message's parameters.
}

QString CDataProvider::GetLastError() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_lastError;
}

qsizetype CDataProvider::GetPosition() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_position;
}

bool CDataProvider::LoadRecords(const DataSourceConfig& config, DataRecordSet* records, QString* error)
{
    if (config.kind == DataSourceConfig::Kind::Odbc) {
        return SqlRecordReader::Read(config, records, error);
    }
    QByteArray bytes;
    if (!ReadDataFile(config.file, &bytes, error)) {
        return false;
    }
    if (config.kind == DataSourceConfig::Kind::Csv) {
        return CsvRecordReader::Parse(bytes, records, error);
    }
    if (config.kind == DataSourceConfig::Kind::Xml) {
        return XmlRecordReader::Parse(bytes, config.record, records, error);
    }
    *error = QStringLiteral("no source");
    return false;
}

void CDataProvider::OnTargetDone(IOrviaDataTarget* target, int32_t)
{
    auto* provider = target ? static_cast<CDataProvider*>(target->m_pDoneContext) : nullptr;
    if (provider) {
        provider->TargetDone();
    }
}

void CDataProvider::TargetDone()
{
    int32_t pending = m_pendingValues.load();
    while (pending > 0 && !m_pendingValues.compare_exchange_weak(pending, pending - 1)) {
    }
    if (pending == 1) {
        Report(kUpdate);
    }
}

orvia::HRESULT CDataProvider::RunCommand(int32_t id)
{
    switch (id) {
    case kMoveEnd:
    case kMoveFirst:
    case kMoveHome:
    case kMoveLast:
    case kMoveNext:
    case kMovePrevious:
        Move(id);
        return orvia::S_OK;
    case kRefresh: {
        const orvia::HRESULT result = Reload();
        if (orvia::Succeeded(result)) {
            Report(kRefresh);
        }
        return result;
    }
    case kUpdate:
    case kClear:
        SendValues(id == kClear);
        return orvia::S_OK;
    case kDisplay:
        Report(kDisplay);
        return orvia::S_OK;
    case kStopRepeat: {
        {
            const std::lock_guard<std::mutex> lock(m_lock);
            m_repeatCommands = DataCommand::kEmpty;
            m_repeatInterval = 0;
        }
        Report(kStopRepeat);
        return orvia::S_OK;
    }
    default:
        return orvia::E_INVALIDARG;
    }
}

void CDataProvider::Move(int32_t id)
{
    bool endOfData = false;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto count = static_cast<qsizetype>(m_records.records.size());
        switch (id) {
        case kMoveFirst:
            m_position = count > 0 ? 0 : -1;
            break;
        case kMoveLast:
            m_position = count - 1;
            break;
        case kMoveHome:
            m_position = -1;
            break;
        case kMoveEnd:
            m_position = count;
            break;
        case kMoveNext:
            endOfData = m_position + 1 >= count;
            m_position = endOfData ? count : m_position + 1;
            break;
        case kMovePrevious:
            m_position = m_position > 0 ? std::min(m_position, count) - 1 : -1;
            break;
        default:
            break;
        }
    }
    if (endOfData) {
        ReportEndOfData();
    } else {
        Report(id);
    }
}

void CDataProvider::SendValues(bool clear)
{
    std::vector<std::pair<IOrviaDataTarget*, QString>> values;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        const bool onRecord = m_position >= 0 && m_position < static_cast<qsizetype>(m_records.records.size());
        for (const Binding& binding : m_targets) {
            if (binding.field < 0) {
                continue;
            }
            QString value;
            if (!clear && onRecord) {
                value = m_records.records[static_cast<std::size_t>(m_position)].value(binding.field);
            }
            binding.target->AddRef();
            values.emplace_back(binding.target, value);
        }
    }
    // Counted before any is sent, so that a value applied at once cannot
    // report the update before the others are on their way.
    m_pendingValues.fetch_add(static_cast<int32_t>(values.size()) + 1);
    for (const auto& [target, value] : values) {
        if (orvia::Failed(target->SetValue(value, 0))) {
            TargetDone();
        }
        target->Release();
    }
    TargetDone();
}

orvia::HRESULT CDataProvider::Reload()
{
    DataSourceConfig config;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        config = m_config;
    }
    DataRecordSet records;
    QString error;
    if (!LoadRecords(config, &records, &error)) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_lastError = error;
        return orvia::E_FAIL;
    }
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_records = std::move(records);
        const auto count = static_cast<qsizetype>(m_records.records.size());
        m_position = std::min(m_position, count);
        m_lastError.clear();
    }
    RebindTargets();
    return orvia::S_OK;
}

void CDataProvider::RebindTargets()
{
    std::vector<IOrviaDataTarget*> targets;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        for (const Binding& binding : m_targets) {
            targets.push_back(binding.target);
        }
    }
    // Names are asked outside the lock (a target may take its own).
    std::vector<QString> names;
    for (IOrviaDataTarget* target : targets) {
        names.push_back(target->GetName());
    }
    const std::lock_guard<std::mutex> lock(m_lock);
    for (Binding& binding : m_targets) {
        const auto at = std::find(targets.begin(), targets.end(), binding.target);
        if (at != targets.end()) {
            binding.field = m_records.FieldIndex(names[static_cast<std::size_t>(at - targets.begin())]);
        }
    }
}

void CDataProvider::Report(int32_t code)
{
    if (IDataEventHandler* handler = m_handler.load()) {
        handler->OnDataEvent(code);
    }
}

void CDataProvider::ReportEndOfData()
{
    if (IDataEventHandler* handler = m_handler.load()) {
        handler->OnEndOfData();
    }
}
