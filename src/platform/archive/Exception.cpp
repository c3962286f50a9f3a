#include "platform/archive/Exception.h"

#include "platform/codepages/CodePage.h"

void CException::SetWhat(const QString& message)
{
    m_what = orvia::Utf16ToUtf8(message);
}
