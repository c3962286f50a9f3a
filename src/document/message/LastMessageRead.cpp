#include "document/message/LastMessageRead.h"

namespace orvia {

Variant CLastMessageRead::Get() const
{
    return m_lastRead.Get();
}

void CLastMessageRead::Set(const Variant& value)
{
    m_lastRead.Set(value);
}

void CLastMessageRead::SetPath(const QString& path)
{
    Set(Variant::FromString(path));
}

} // namespace orvia
