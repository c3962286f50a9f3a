#pragma once

// The still files of a still store by their names, and the two transfers
// the still-store dialogs make over an open FTP connection.

#include <QString>

namespace orvia {
class CFtpConnection;
}

// A still's file name: digits only ("00012"), with one leading dot allowed
// (".00012") and a thumbnail's ".TN" after them ("00012.TN").
bool IsStillFileName(const QString& name);

// Copies the server's `remotePath` to `localPath` (binary, never from a
// cache, an existing local file replaced). False at once for a local path
// without a folder; else the connection's result, its LastError the reason.
bool FtpDownloadFile(orvia::CFtpConnection* connection, const QString& localPath, const QString& remotePath);

// Puts the local file into `remoteFolder` as the dot file "." + `name`.
bool FtpUploadDotFile(orvia::CFtpConnection* connection, const QString& remoteFolder, const QString& localPath,
                      const QString& name);
