// Fuzz target: the message ids of a fetch from the legacy character
// generator: the id the operator or the settings give, and each name the
// machine's listing or the operator's pick offers.
//
// Input: the id's text (UTF-8).
//
// 1. A single id names the file "." and 4 to 8 digits, optionally ".TN",
//    and never more: no separator, no other character reaches a local
//    path built from it.
// 2. Its number is at most 99999999, and the name reads back to it.

#include "FuzzSupport.h"

#include "ui/legacy/LegacyMessageIds.h"

#include <QRegularExpression>

using orvia::fuzz::Fail;
using namespace orvia::ui;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const QRegularExpression kFileName(QStringLiteral("^\\.\\d{4,8}(\\.TN)?$"));
    const LegacyIdRequest request = ParseLegacyIdRequest(text);
    for (const LegacyMessageId* id : {&request.first, &request.last}) {
        if (request.kind == LegacyIdKind::Invalid || request.kind == LegacyIdKind::Wildcard
            || request.kind == LegacyIdKind::Selected)
            break;
        if (id->number > kLegacyMaxMessageId)
            Fail("a number past 99999999");
        const QString name = LegacyMessageFileName(*id);
        if (!kFileName.match(name).hasMatch())
            Fail("a file name outside the message names");
        const auto back = ParseLegacyMessageId(name);
        if (!back || back->number != id->number || back->thumbnail != id->thumbnail)
            Fail("a file name that does not read back to its id");
        if (request.kind == LegacyIdKind::Single)
            break;
    }
    return 0;
}
