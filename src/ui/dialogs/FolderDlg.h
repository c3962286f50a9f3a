#pragma once

// CFolderDlg: the operator chooses a folder in a file list that shows
// folders only. OK takes the sub-folder selected in the list (not opened),
// else the folder the list shows. A folder on an optical disc (a read-only
// medium) is refused with "Can't write to a CDROM" and the dialog stays up.
// The caption names what the folder is for; without a subject it asks for a
// root folder. User-interface thread only.

#include <QFileDialog>
#include <QString>

class CFolderDlg : public QFileDialog
{
public:
    static constexpr const char* kSystemMountTable = "/proc/self/mounts";

    // `subject` names what the folder is for (empty: a root folder);
    // `mountTable` is the table of mounted file systems the optical discs are
    // found in.
    CFolderDlg(const QString& subject, const QString& start, QWidget* parent,
               const QString& mountTable = QLatin1String(kSystemMountTable));

    // 1 (IDOK) when a folder was chosen (Folder() holds it), else 2 (IDCANCEL).
    int DoModal();
    const QString& Folder() const { return m_folder; }

    // The OK button: the choice rule above.
    void accept() override;

    // Whether `folder` lies on an optical disc according to the mount table
    // text (fstab form: device, mount point, type, options): an ISO 9660 file
    // system, or UDF mounted read-only.
    static bool IsOnOpticalDisc(const QString& folder, const QByteArray& mountTable);

private:
    QString ChosenFolder() const;

    QString m_mountTable;
    QString m_folder;
};
