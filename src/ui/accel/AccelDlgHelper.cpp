#include "ui/accel/AccelDlgHelper.h"

#include "platform/prompt/PromptService.h"
#include "ui/accel/AccelListBox.h"
#include "ui/accel/AcceleratorManager.h"
#include "ui/accel/KeyNames.h"
#include "ui/accel/KeyboardEdit.h"

#include <QLabel>
#include <QListWidget>

CAccelDlgHelper::CAccelDlgHelper(CAcceleratorManager& manager, CKeyboardEdit& edit, CAccelListBox& keys,
                                 QListWidget& commands, QLabel& affected)
    : m_manager(manager), m_edit(edit), m_keys(keys), m_commands(commands), m_affected(affected)
{
}

void CAccelDlgHelper::FillCommands()
{
    m_commands.clear();
    m_affected.clear();
    for (const auto& [name, id] : m_manager.GetNames()) {
        auto* item = new QListWidgetItem(name, &m_commands);
        item->setData(Qt::UserRole, id);
    }
    if (m_commands.count() > 0) {
        m_commands.setCurrentRow(0);
        ShowKeys();
    }
}

bool CAccelDlgHelper::SelectedCommand(uint16_t& command) const
{
    const QListWidgetItem* item = m_commands.currentItem();
    if (!item)
        return false;
    command = static_cast<uint16_t>(item->data(Qt::UserRole).toUInt());
    return true;
}

void CAccelDlgHelper::ShowKeys()
{
    m_keys.clear();
    uint16_t id = 0;
    if (SelectedCommand(id)) {
        if (const CCmdAccelOb* command = m_manager.Find(id)) {
            int index = 0;
            for (const CAccelsOb& accel : command->GetAccels())
                m_keys.AddAccel(accel, index++);
        }
    }
    m_edit.Reset();
}

bool CAccelDlgHelper::Assign()
{
    uint16_t key = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    if (!m_edit.GetAccelerator(key, ctrl, alt, shift))
        return false;
    const uint8_t wanted = static_cast<uint8_t>((ctrl ? orvia::ui::kAccelControl : 0) |
                                                (alt ? orvia::ui::kAccelAlt : 0) |
                                                (shift ? orvia::ui::kAccelShift : 0));
    for (int row = 0; row < m_commands.count(); ++row) {
        const auto id = static_cast<uint16_t>(m_commands.item(row)->data(Qt::UserRole).toUInt());
        const CCmdAccelOb* command = m_manager.Find(id);
        if (!command)
            continue;
        for (const CAccelsOb& accel : command->GetAccels()) {
            if (accel.GetKey() == key && (accel.GetVirt() & ~orvia::ui::kAccelVirtKey) == wanted) {
                m_affected.setText(command->GetName());
                m_edit.selectAll();
                return false;
            }
        }
    }
    uint16_t id = 0;
    CCmdAccelOb* command = SelectedCommand(id) ? m_manager.Find(id) : nullptr;
    if (!command)
        return false;
    const CAccelsOb accel(static_cast<uint8_t>(orvia::ui::kAccelVirtKey | wanted), key, false);
    command->Add(accel);
    m_keys.AddAccel(accel, static_cast<int>(command->GetAccels().size()) - 1);
    m_edit.Reset();
    return true;
}

bool CAccelDlgHelper::Remove()
{
    uint16_t id = 0;
    const int row = m_keys.currentRow();
    const int index = m_keys.SelectedIndex();
    if (!SelectedCommand(id) || row < 0 || index < 0)
        return false;
    CCmdAccelOb* command = m_manager.Find(id);
    if (!command) {
        Report(QStringLiteral("internal error (CAccelDlgHelper::Remove : Lookup failed)"));
        return false;
    }
    if (static_cast<size_t>(index) >= command->GetAccels().size()) {
        Report(QStringLiteral("internal error (CAccelDlgHelper::Remove : pAccel unavailable)"));
        return false;
    }
    if (command->GetAccels()[static_cast<size_t>(index)].IsLocked()) {
        Report(QStringLiteral("Unable to remove this\naccelerator (Locked)"));
        return false;
    }
    command->RemoveAt(static_cast<size_t>(index));
    // The rows after it now point one place earlier in the command's list.
    delete m_keys.takeItem(row);
    for (int later = row; later < m_keys.count(); ++later) {
        QListWidgetItem* item = m_keys.item(later);
        item->setData(CAccelListBox::kIndexRole, item->data(CAccelListBox::kIndexRole).toInt() - 1);
    }
    m_edit.Reset();
    m_affected.clear();
    return true;
}

void CAccelDlgHelper::ResetAll()
{
    m_manager.Default();
    FillCommands();
}

void CAccelDlgHelper::Report(const QString& text)
{
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
        orvia::PromptRequest::FromType(text, orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
}
