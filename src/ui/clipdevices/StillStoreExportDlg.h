#pragma once

// CStillStoreExportDlg: "Still Store Export": the canvas as a still on a
// still store. The dialog collects the description, the local file (kept,
// or a temporary file under TEMP deleted after the upload), the store's
// address, the user name, the volume ("&Location") and the still's file
// name; OK refuses names and descriptions holding \ / : * ? " < > | and
// stores the choices under "Quantel". FtpExport then stores the written
// local file as a "vpb" still; with "FTP Save" off it uploads nothing.
// User-interface thread only.

#include <QDialog>
#include <QString>

#include <memory>

class CMfcglView;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvia::stillstore {
class CStillStoreFtpFile;
}

class CStillStoreExportDlg : public QDialog
{
public:
    explicit CStillStoreExportDlg(QWidget* parent = nullptr);
    ~CStillStoreExportDlg() override;

    void SetLocalPath(const QString& path);
    const QString& LocalPath() const { return m_localPath; }
    // The 576-line (PAL) picture aspect for the store.
    void SetPal(bool pal) { m_pal = pal; }
    // The file name on the store; after FtpExport it carries the store's
    // result "(<id>)".
    const QString& FileName() const { return m_fileName; }

    // OK: the checks, the settings stored, the temporary local path made.
    void OnOK();
    // The local file onto the store; true on success (also when FTP save is
    // off and nothing was sent).
    bool FtpExport();

    // The command "Export to &Still Store": the dialog over `view`'s canvas,
    // the still rendered (720 x 480, or 720 x 576 for a 576-line canvas)
    // into the local file and stored. The status text on success, "Export
    // to Still Store failed!" when the still could not be written or stored.
    static void RunExport(CMfcglView* view, QWidget* parent);

    QLineEdit* LocalFile() const { return m_localFile; }
    QLineEdit* Address() const { return m_address; }
    QLineEdit* FileNameBox() const { return m_fileNameBox; }
    QLineEdit* UserName() const { return m_userName; }
    QLineEdit* Password() const { return m_password; }
    QLineEdit* Location() const { return m_location; }
    QLineEdit* Description() const { return m_description; }
    QCheckBox* LocalSave() const { return m_localSave; }
    QCheckBox* FtpSave() const { return m_ftpSave; }

private:
    void OnFtpSwitch();
    void OnLocalSwitch();
    void OnBrowseLocal();
    // The connection opened unless open; false (reported) when it fails.
    bool OpenExportConnection();

    QLineEdit* m_localFile = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_fileNameBox = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_location = nullptr;
    QLineEdit* m_description = nullptr;
    QCheckBox* m_localSave = nullptr;
    QCheckBox* m_ftpSave = nullptr;
    QPushButton* m_browseLocal = nullptr;
    QString m_localPath;
    QString m_fileName;
    bool m_pal = false;
    std::unique_ptr<orvia::stillstore::CStillStoreFtpFile> m_connection;
};
