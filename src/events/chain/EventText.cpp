#include "events/chain/EventText.h"

#include "platform/archive/Archive.h"
#include "platform/codepages/CodePage.h"

#include <string>

namespace orvia::events {

void WriteText(CArchive& ar, const QString& text)
{
    ar << orvia::Utf16ToCp1252(text);
}

QString ReadText(CArchive& ar)
{
    std::string bytes;
    ar >> bytes;
    return orvia::Cp1252ToUtf16(bytes);
}

} // namespace orvia::events
