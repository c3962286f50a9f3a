// Fuzz target: what a page's script hands the HTML view's external object:
// the script links of the rich-text form and the console lines of the web
// engine's external object (src/plugins/html/HtmlExternalCall.h).
//
// Input: bytes taken as UTF-8 text, read both as a link address and as a
// console line.
//
// Checked besides crashes and hangs: a member read is a name of letters and
// digits starting with a letter; a console line read back from the member
// and value it gave reads to the same pair; a link read is a "javascript:"
// address.

#include "FuzzSupport.h"

#include "plugins/html/HtmlExternalCall.h"

#include <QRegularExpression>

using orvia::fuzz::Fail;
using orvia::plugins::HtmlExternalCall;

namespace {

bool IsMemberName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    HtmlExternalCall call;
    const QUrl link(text);
    if (orvia::plugins::ParseExternalLink(link, &call)) {
        if (!IsMemberName(call.member))
            Fail("a link set a member that is no name");
        if (link.scheme().compare(QStringLiteral("javascript"), Qt::CaseInsensitive) != 0)
            Fail("a link that is no script set a member");
    }
    if (orvia::plugins::ParseExternalMessage(text, &call)) {
        if (!IsMemberName(call.member))
            Fail("a console line set a member that is no name");
        const QString again = QLatin1String(orvia::plugins::kExternalMessagePrefix) + call.member + QLatin1Char('=') + call.value;
        HtmlExternalCall second;
        if (!orvia::plugins::ParseExternalMessage(again, &second) || second.member != call.member
            || second.value != call.value)
            Fail("a console line does not read back to its member and value");
    }
    return 0;
}
