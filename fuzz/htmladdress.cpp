// Fuzz target: addresses the HTML view is asked to open (by automation
// clients, the address box, saved views, interactive-TV events of message
// files, links inside pages).
//
// Input: bytes taken as a UTF-8 address.
//
// CHtmlAddressPolicy::Check against a private asset folder holding one page
// (and a link from the folder to a page outside it):
// 1. an allowed address opens the blank page, an http or https address with
//    a host, or an existing file inside the asset folder; a refusal says why;
// 2. what an allowed address opens is allowed again when the view is taken
//    there (Allows), and the same bytes as a URL never crash Allows.

#include "FuzzSupport.h"

#include "plugins/html/HtmlAddressPolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

using orvia::fuzz::Fail;
using orvia::plugins::CHtmlAddressPolicy;

namespace {

QString g_folder;
CHtmlAddressPolicy* g_policy = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    g_folder = QString::fromStdString(orvia::fuzz::PrivatePath("assets"));
    const QString outside = QString::fromStdString(orvia::fuzz::PrivatePath("outside"));
    QDir().mkpath(g_folder);
    QDir().mkpath(outside);
    const std::string page = "<html><title>t</title></html>";
    orvia::fuzz::WriteFile((g_folder + QStringLiteral("/page.htm")).toStdString(),
                           {reinterpret_cast<const uint8_t*>(page.data()), page.size()});
    orvia::fuzz::WriteFile((outside + QStringLiteral("/secret.htm")).toStdString(),
                           {reinterpret_cast<const uint8_t*>(page.data()), page.size()});
    QFile::link(outside + QStringLiteral("/secret.htm"), g_folder + QStringLiteral("/link.htm"));
    g_folder = QFileInfo(g_folder).canonicalFilePath();
    g_policy = new CHtmlAddressPolicy(QStringList{g_folder});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString address = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CHtmlAddressPolicy::Verdict verdict = g_policy->Check(address);
    (void)g_policy->Allows(QUrl(address));
    if (!verdict.allowed) {
        if (verdict.reason.isEmpty())
            Fail("a refusal without a reason");
        return 0;
    }
    if (!verdict.reason.isEmpty())
        Fail("an allowed address with a reason");
    const QUrl& url = verdict.url;
    const QString scheme = url.scheme();
    if (scheme == QStringLiteral("about")) {
        if (url != CHtmlAddressPolicy::BlankPage())
            Fail("an about page other than the blank one: %s", url.toString().toUtf8().constData());
    } else if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        if (url.host().isEmpty())
            Fail("a web address without a host");
    } else if (scheme == QStringLiteral("file")) {
        const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (file.isEmpty() || !file.startsWith(g_folder + QLatin1Char('/')) || !QFileInfo(file).isFile())
            Fail("a file outside the asset folder: %s", url.toLocalFile().toUtf8().constData());
    } else {
        Fail("the scheme %s was allowed", scheme.toUtf8().constData());
    }
    if (!g_policy->Allows(url))
        Fail("what an allowed address opens is refused: %s", url.toString().toUtf8().constData());
    return 0;
}
