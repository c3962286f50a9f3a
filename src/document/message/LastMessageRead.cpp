#include "document/message/LastMessageRead.h"

namespace orvia {

Variant CLastMessageRead::Get() const
{
    std::lock_guard<std::mutex> lock(m_valueLock);
    return m_value;
}

void CLastMessageRead::Set(const Variant& value)
{
    std::lock_guard<std::mutex> lock(m_valueLock);
    m_value = value;
}

void CLastMessageRead::SetPath(const QString& path)
{
    Set(Variant::FromString(path));
}

} // namespace orvia
