#include "ui/accel/AcceleratorManager.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"

const QString CAcceleratorManager::kValueName = QStringLiteral("Keyboard");

namespace {

constexpr qsizetype kMaxNameLength = 25;

std::unique_ptr<CCmdAccelOb> CopyCommand(const CCmdAccelOb& command)
{
    return std::make_unique<CCmdAccelOb>(command);
}

// The display name a command prompt gives: the part after the first line
// break, cut to 25 characters.
QString NameFromPrompt(const QString& prompt)
{
    const qsizetype lineBreak = prompt.indexOf(QLatin1Char('\n'));
    if (lineBreak < 0)
        return {};
    return prompt.mid(lineBreak + 1).left(kMaxNameLength);
}

} // namespace

CAcceleratorManager::~CAcceleratorManager()
{
    if (m_changed && !m_registryPath.isEmpty() && !Write()) {
        const QString message =
            QStringLiteral("CAcceleratorManager::~CAcceleratorManager\nError in CAcceleratorManager::Write...");
        CLogger::Instance().Log(7, "Main", "%s", message.toUtf8().constData());
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
            orvia::PromptRequest::FromType(message, orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
    }
}

CAcceleratorManager& CAcceleratorManager::operator=(const CAcceleratorManager& other)
{
    if (this == &other)
        return *this;
    Clear();
    for (const auto& [id, command] : other.m_commands)
        m_commands.emplace(id, CopyCommand(*command));
    for (const auto& [id, command] : other.m_defaults)
        m_defaults.emplace(id, CopyCommand(*command));
    m_names = other.m_names;
    m_defaultsSaved = other.m_defaultsSaved;
    return *this;
}

void CAcceleratorManager::Clear()
{
    m_names.clear();
    m_commands.clear();
    m_defaults.clear();
    m_defaultsSaved = false;
}

bool CAcceleratorManager::SetAccel(uint8_t virt, uint16_t command, uint16_t key, const QString& name, bool locked)
{
    const auto named = m_names.find(name);
    if (named != m_names.end() && named->second != command)
        return false;
    CCmdAccelOb* existing = Find(command);
    if (existing && existing->GetName() != name)
        return false;
    if (existing && existing->HasKeys(virt, key))
        return false;
    if (!existing) {
        auto made = std::make_unique<CCmdAccelOb>(command, name);
        existing = made.get();
        m_commands.emplace(command, std::move(made));
    }
    existing->Add(CAccelsOb(virt, key, locked));
    m_names[name] = command;
    return true;
}

void CAcceleratorManager::CreateEntry(uint16_t command, const QString& name)
{
    if (m_names.contains(name) || Find(command))
        return;
    m_commands.emplace(command, std::make_unique<CCmdAccelOb>(command, name));
    m_names[name] = command;
}

void CAcceleratorManager::CreateEntryFromWindow(uint16_t command, const QString& name, bool locked)
{
    if (!m_window)
        return;
    for (const orvia::ui::AccelTableEntry& entry : m_window->GetAcceleratorTable()) {
        if (entry.command == command)
            SetAccel(entry.virt, command, entry.key, name, locked);
    }
}

void CAcceleratorManager::CreateDefaultTable(bool locked)
{
    if (!m_window)
        return;
    int32_t unnamed = 0;
    std::map<uint16_t, QString> names;
    for (const orvia::ui::AccelTableEntry& entry : m_window->GetAcceleratorTable()) {
        auto known = names.find(entry.command);
        if (known == names.end()) {
            QString name = NameFromPrompt(m_window->GetCommandPrompt(entry.command));
            if (name.isEmpty())
                name = QString::asprintf("Orvia Function %3d", ++unnamed);
            known = names.emplace(entry.command, name).first;
        }
        SetAccel(entry.virt, entry.command, entry.key, known->second, locked);
    }
}

bool CAcceleratorManager::DeleteAccel(uint8_t virt, uint16_t command, uint16_t key)
{
    CCmdAccelOb* found = Find(command);
    return found && found->Remove(virt, key);
}

bool CAcceleratorManager::DeleteEntry(uint16_t command)
{
    const auto it = m_commands.find(command);
    if (it == m_commands.end() || it->second->HasLocked())
        return false;
    m_names.erase(it->second->GetName());
    m_commands.erase(it);
    return true;
}

bool CAcceleratorManager::DeleteEntry(const QString& name)
{
    const auto named = m_names.find(name);
    return named != m_names.end() && DeleteEntry(named->second);
}

bool CAcceleratorManager::SetDefault()
{
    if (m_defaultsSaved)
        return false;
    for (const auto& [id, command] : m_commands) {
        const std::vector<CAccelsOb> unlocked = command->Unlocked();
        if (unlocked.empty())
            continue;
        auto saved = std::make_unique<CCmdAccelOb>(id, command->GetName());
        for (const CAccelsOb& accel : unlocked)
            saved->Add(accel);
        m_defaults.emplace(id, std::move(saved));
    }
    m_defaultsSaved = true;
    return true;
}

void CAcceleratorManager::Default()
{
    if (!m_defaultsSaved) {
        for (auto& [id, command] : m_commands)
            command->RemoveUnlocked();
        return;
    }
    for (const auto& [id, saved] : m_defaults) {
        CCmdAccelOb* command = Find(id);
        if (!command)
            continue;
        command->RemoveUnlocked();
        for (const CAccelsOb& accel : saved->GetAccels())
            command->Add(accel);
    }
}

bool CAcceleratorManager::GetRegistryKey(QString& path) const
{
    path = m_registryPath;
    return !m_registryPath.isEmpty();
}

void CAcceleratorManager::SetWindow(orvia::ui::IAcceleratorWindow* window, bool changed)
{
    m_window = window;
    m_changed = changed;
}

std::vector<orvia::ui::AccelTableEntry> CAcceleratorManager::BuildTable() const
{
    std::vector<orvia::ui::AccelTableEntry> table;
    for (const auto& [id, command] : m_commands) {
        for (const CAccelsOb& accel : command->GetAccels())
            table.push_back({accel.GetVirt(), accel.GetKey(), id});
    }
    return table;
}

bool CAcceleratorManager::UpdateWndTable()
{
    return m_window && m_window->ReplaceAcceleratorTable(BuildTable());
}

std::vector<orvia::ui::StoredCommandKeys> CAcceleratorManager::StoredRows() const
{
    std::vector<orvia::ui::StoredCommandKeys> rows;
    for (const auto& [id, command] : m_commands) {
        std::vector<CAccelsOb> unlocked = command->Unlocked();
        if (!unlocked.empty())
            rows.push_back({id, std::move(unlocked)});
    }
    return rows;
}

bool CAcceleratorManager::Write()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (m_registryPath.isEmpty() || !store.KeyExists(m_registryPath))
        return false;
    return store.SetBinary(m_registryPath, kValueName, orvia::ui::WriteKeyboardValue(StoredRows()));
}

bool CAcceleratorManager::Load(const QString& path)
{
    m_registryPath = path;
    const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (path.isEmpty() || !store.KeyExists(path))
        return false;
    const std::optional<CRegistryStore::Value> value = store.GetValue(path, kValueName);
    if (!value) {
        UpdateWndTable();
        return true;
    }
    // Only a plain binary value is read.
    if (value->type != CRegistryStore::ValueType::Binary || value->binaryType != 3)
        return false;
    std::vector<orvia::ui::StoredCommandKeys> stored;
    QString error;
    const orvia::ui::KeyboardValueRead read = orvia::ui::ReadKeyboardValue(value->bytes, stored, &error);
    if (read == orvia::ui::KeyboardValueRead::Malformed) {
        CLogger::Instance().Log(7, "Main", "The stored shortcut keys cannot be read: %s", error.toUtf8().constData());
        return false;
    }
    for (const orvia::ui::StoredCommandKeys& row : stored) {
        CCmdAccelOb* command = Find(row.command);
        if (!command)
            continue;
        command->RemoveUnlocked();
        for (const CAccelsOb& accel : row.accels)
            command->Add(accel);
    }
    UpdateWndTable();
    return true;
}

bool CAcceleratorManager::Reload()
{
    return !m_registryPath.isEmpty() && Load(m_registryPath);
}

const CCmdAccelOb* CAcceleratorManager::Find(uint16_t command) const
{
    const auto it = m_commands.find(command);
    return it == m_commands.end() ? nullptr : it->second.get();
}

CCmdAccelOb* CAcceleratorManager::Find(uint16_t command)
{
    const auto it = m_commands.find(command);
    return it == m_commands.end() ? nullptr : it->second.get();
}

std::vector<const CCmdAccelOb*> CAcceleratorManager::GetCommands() const
{
    std::vector<const CCmdAccelOb*> commands;
    for (const auto& [id, command] : m_commands)
        commands.push_back(command.get());
    return commands;
}
