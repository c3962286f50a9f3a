// Fuzz target: an asset link as a client or a link row gives it
// ("GUID://" source/table/GUID, with an extension or not): IsGuidLink and
// ParseGuidLink on any text. A link that parses names a source, a table and
// a GUID that, joined again, begin the text; the GUID is not empty (the
// source and the table may be); a text that is no link resolves to itself
// without a database.

#include "FuzzSupport.h"

#include "assetdb/AssetLinks.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    orvia::assetdb::AssetLink link;
    const bool parsed = orvia::assetdb::ParseGuidLink(text, &link);
    if (parsed && !orvia::assetdb::IsGuidLink(text))
        orvia::fuzz::Fail("a text that is no link parsed");
    if (parsed) {
        if (link.guid.isEmpty())
            orvia::fuzz::Fail("a parsed link without a GUID");
        const QString joined = link.dataSource + u'/' + link.table + u'/' + link.guid;
        if (text.mid(7, joined.size()) != joined)
            orvia::fuzz::Fail("the parts of a link are not its text");
    }
    if (!orvia::assetdb::IsGuidLink(text) && !text.isNull()) {
        QString path;
        if (!orvia::assetdb::ResolveAssetPath(text, &path) || path != text)
            orvia::fuzz::Fail("a plain path did not resolve to itself");
    }
    return 0;
}
