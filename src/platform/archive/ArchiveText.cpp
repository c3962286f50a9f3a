#include "platform/archive/ArchiveText.h"

#include "platform/archive/Archive.h"
#include "platform/codepages/CodePage.h"

#include <string>

namespace orvia {

void WriteNarrowOrWide(CArchive& ar, const QString& text)
{
    bool lossy = false;
    const std::string narrow = Utf16ToCp1252(text, &lossy);
    if (lossy)
        ar << text;
    else
        ar << narrow;
}

} // namespace orvia
