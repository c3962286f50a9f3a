#pragma once

// CHtmlAddressPolicy: which addresses the HTML view opens. Addresses reach
// the view from outside the program (automation clients and scripts, the
// address box, the profile's saved views, interactive-TV events in message
// files, links inside pages), so each is checked before the view goes there:
//
//   - an empty text, "about:" and "about:blank": the blank page;
//   - "http://" and "https://" addresses with a host;
//   - local pages: a "file:" URL or a full path (backslashes read as
//     slashes), when the file exists and lies inside one of the asset
//     folders (links through symbolic links are followed first);
//   - anything else is refused: other schemes ("javascript:", "data:",
//     "ftp:", "view-source:" ...), drive-letter and relative paths, files
//     outside the asset folders, missing files.
//
// A refusal carries the reason, for the log.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace orvia::plugins {

class CHtmlAddressPolicy
{
public:
    struct Verdict
    {
        bool allowed = false;
        // The address to open (about:blank for the blank page).
        QUrl url;
        // Why the address was refused (empty when allowed).
        QString reason;
    };

    // Checks against the given folders (full paths).
    explicit CHtmlAddressPolicy(QStringList assetFolders);
    // The asset folders of the main frame's preferences (their defaults
    // without a main frame).
    static CHtmlAddressPolicy FromPreferences();

    Verdict Check(const QString& address) const;
    // Whether an address the view was taken to (a link, a redirect, a
    // resource of a page) may be opened.
    bool Allows(const QUrl& url) const;

    static const QUrl& BlankPage();
    // Logs why the view does not open `address` (channel "Main").
    static void LogRefusal(const QString& address, const Verdict& verdict);

private:
    Verdict CheckLocalFile(const QString& path) const;
    bool InsideAssetFolder(const QString& canonicalFile) const;

    // Canonical forms of the folders that exist.
    QStringList m_folders;
};

} // namespace orvia::plugins
