#include "plugins/html/HtmlAddressPolicy.h"

#include "core/preferences/Preferences.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace orvia::plugins {

namespace {

constexpr qsizetype kLongestAddress = 8192;

CHtmlAddressPolicy::Verdict Refused(const QString& reason)
{
    return CHtmlAddressPolicy::Verdict{false, QUrl(), reason};
}

CHtmlAddressPolicy::Verdict Allowed(const QUrl& url)
{
    return CHtmlAddressPolicy::Verdict{true, url, QString()};
}

bool IsBlankText(const QString& text)
{
    return text.isEmpty() || text.compare(QStringLiteral("about:"), Qt::CaseInsensitive) == 0 ||
           text.compare(QStringLiteral("about:blank"), Qt::CaseInsensitive) == 0;
}

bool IsWebScheme(const QString& scheme)
{
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

// "C:\..." or "c:/...": a drive this system does not have.
bool HasDriveLetter(const QString& text)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[/\\\\]"));
    return drive.match(text).hasMatch();
}

} // namespace

CHtmlAddressPolicy::CHtmlAddressPolicy(QStringList assetFolders)
{
    for (const QString& folder : assetFolders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir() && !m_folders.contains(canonical))
            m_folders.push_back(canonical);
    }
}

CHtmlAddressPolicy CHtmlAddressPolicy::FromPreferences()
{
    const CPreferences* shared = Service<CPreferences>();
    const CPreferences defaults;
    const CPreferences& preferences = shared ? *shared : defaults;
    QStringList folders;
    for (int kind = 0; kind < kAssetKindCount; ++kind)
        folders.push_back(preferences.GetAssetPath(static_cast<AssetKind>(kind)));
    return CHtmlAddressPolicy(std::move(folders));
}

const QUrl& CHtmlAddressPolicy::BlankPage()
{
    static const QUrl blank(QStringLiteral("about:blank"));
    return blank;
}

void CHtmlAddressPolicy::LogRefusal(const QString& address, const Verdict& verdict)
{
    CLogger::Instance().Log(7, "Main", "The HTML view does not open %s: %s", address.toUtf8().constData(),
                            verdict.reason.toUtf8().constData());
}

CHtmlAddressPolicy::Verdict CHtmlAddressPolicy::Check(const QString& address) const
{
    const QString text = address.trimmed();
    if (IsBlankText(text))
        return Allowed(BlankPage());
    if (text.size() > kLongestAddress)
        return Refused(QStringLiteral("the address is too long"));
    if (HasDriveLetter(text))
        return Refused(QStringLiteral("drive letters name no folder here"));
    if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')))
        return CheckLocalFile(QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return Refused(QStringLiteral("not a full address or path"));
    const QString scheme = url.scheme().toLower();
    if (IsWebScheme(scheme)) {
        if (url.host().isEmpty())
            return Refused(QStringLiteral("the address names no host"));
        return Allowed(url);
    }
    if (scheme == QStringLiteral("file")) {
        if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost"))
            return Refused(QStringLiteral("files of other machines are not opened"));
        Verdict verdict = CheckLocalFile(url.path());
        // A place inside the page stays with it.
        if (verdict.allowed && url.hasFragment())
            verdict.url.setFragment(url.fragment());
        return verdict;
    }
    return Refused(QStringLiteral("the scheme \"%1\" is not opened").arg(scheme));
}

bool CHtmlAddressPolicy::Allows(const QUrl& url) const
{
    if (url.scheme() == QStringLiteral("about"))
        return url == BlankPage();
    return Check(url.toString(QUrl::FullyEncoded)).allowed;
}

CHtmlAddressPolicy::Verdict CHtmlAddressPolicy::CheckLocalFile(const QString& path) const
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return Refused(QStringLiteral("not a full path"));
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return Refused(QStringLiteral("no such file"));
    if (!InsideAssetFolder(canonical))
        return Refused(QStringLiteral("the file is outside the asset folders"));
    return Allowed(QUrl::fromLocalFile(canonical));
}

bool CHtmlAddressPolicy::InsideAssetFolder(const QString& canonicalFile) const
{
    for (const QString& folder : m_folders) {
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        if (canonicalFile.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace orvia::plugins
