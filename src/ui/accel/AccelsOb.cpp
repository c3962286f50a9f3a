#include "ui/accel/AccelsOb.h"

#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "ui/accel/KeyNames.h"

namespace {

constexpr uint32_t kLockedMark = 1;
constexpr uint32_t kUnlockedMark = 2;

} // namespace

uint32_t CAccelsOb::Pack() const
{
    return static_cast<uint32_t>(m_key) | (static_cast<uint32_t>(m_virt) << 16) |
           ((m_locked ? kLockedMark : kUnlockedMark) << 24);
}

CAccelsOb CAccelsOb::Unpack(uint32_t packed)
{
    return CAccelsOb(static_cast<uint8_t>((packed >> 16) & 0xFF), static_cast<uint16_t>(packed & 0xFFFF),
                     (packed >> 24) == kLockedMark);
}

QString CAccelsOb::GetString() const
{
    if (m_key == 0)
        return {};
    QString text;
    if (m_virt & orvia::ui::kAccelControl)
        text += QStringLiteral("Ctrl+");
    if (m_virt & orvia::ui::kAccelAlt)
        text += QStringLiteral("Alt+");
    if (m_virt & orvia::ui::kAccelShift)
        text += QStringLiteral("Shift+");
    const std::optional<QString> name = orvia::ui::VirtualKeyName(m_key);
    if (!name) {
        const QString message = QStringLiteral("Internal error : (CAccelsOb::GetString) m_wKey invalid");
        CLogger::Instance().Log(7, "Main", "%s (key %d)", message.toUtf8().constData(), m_key);
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(
            orvia::PromptRequest::FromType(message, orvia::MB_OK | orvia::MB_ICONEXCLAMATION));
        return text;
    }
    return text + *name;
}
