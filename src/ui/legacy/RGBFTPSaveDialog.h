#pragma once

// CRGBFTPSaveDialog: "Varanox!  File Save Options", how a canvas goes to the
// legacy character generator Varanox!: as a text message or an RGB message
// (an RGBA still), under a four-digit message number, saved in a local
// folder, sent by FTP, or both. Constructed but not shown, it carries the
// settings of a fetch from the machine (FetchMessages, BrowseRemoteMessages).
//
// Settings are kept in section "RGBFTPSaveOptions" (the passive switch in
// "VNXFTPSaveOptions", "Skip Warnings" in "VNXFNTSaveOptions") and three
// lists of at most ten recent entries under "VnxExport\<list>", newest
// first, each once. The password is stored only in its protected form; a
// stored password in the clear is used once and then written protected.
// It never reaches a log.
//
// Local files are named by the local folder, "/." and the number; with
// local save off they are written in the temporary folder and deleted after
// the upload. On the machine the message is the FTP folder, "/." and the
// number. User-interface thread only.

#include "mainframe/ports/LegacyFetch.h"
#include "platform/messaging/MessageReceiver.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CMfcglView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace orvia {
class CFtpConnection;
class CInternetSession;
}

namespace orvia::ui {

class CRGBFTPSaveDialog : public QDialog
{
public:
    static constexpr int kRecentEntries = 10;
    static constexpr int kMaxEntryLength = 259;
    static constexpr uint32_t kMaxMessageNumber = 9999;

    explicit CRGBFTPSaveDialog(QWidget* parent = nullptr);
    ~CRGBFTPSaveDialog() override;

    // ---- the buttons ----
    // Validates, saves the settings and closes with export requested; false
    // (a message shown, the dialog open) when a field is wrong.
    bool OnExport();
    void accept() override;   // OK: saves, no export
    void OnBrowseLocalFolder();
    void OnBrowseFtpFolder();
    void UpdateFtpControls();
    void OnToggleSkipWarnings();

    // The controls into the members and the settings store.
    void SaveOptions();
    // Reads the controls into the members and builds the local path.
    void ReadControls();

    // The local path of a chosen file: its folder becomes the local folder,
    // its four leading digits (else its decimal value) the message number.
    void ApplyChosenLocalFile(const QString& path);

    // Uploads the local path as the current message number: true when FTP
    // is off or the file reached the machine.
    bool SendMessageFile();
    // One message of a batch: uploaded (UWM_LEGACY_SEND_EXPORTED) or written
    // as an RGB still (UWM_LEGACY_RGB_EXPORT); false when it did not run (or
    // the still was not written).
    bool OnSendExportedMessage(int32_t number, const QString& folder);
    bool OnRgbExportMessage(int32_t number, const QString& folder);

    // "Batch Export": the canvas messages whose numbers the number field
    // gives ("42", or a range "40-49" within 0 to 9999) read into the canvas
    // one after the other and each exported under its own number as the
    // dialog says (text or RGB, saved, uploaded or both; VnxBatchExport), the
    // main frame quiet meanwhile. The status bar reports the count; false
    // (a message shown) when a field is wrong or nothing was exported. The
    // dialog stays open.
    bool OnBatchExport();
    // The canvas the batch reads into and exports from.
    void SetCanvasView(CMfcglView* view) { m_canvasView = view; }
    // The number field as a batch: first and last; false when it is not one.
    static bool ParseBatchRange(const QString& text, int32_t* first, int32_t* last);

    // The fetch from the machine: true unless an error ended it (a cancel
    // is no error). The status bar reports the count.
    bool FetchMessages(orvia::VnxFetchRequest& request);
    // Escape held down before a find or a fetch ends the fetch as
    // terminated; the key is read from the keyboard's state, or from
    // `escapeKey` when one is given (the program's tests).
    void SetEscapeKey(std::function<bool()> escapeKey) { m_escapeKey = std::move(escapeKey); }
    // The messages picked on the machine into the request; true when a
    // connection was made.
    bool BrowseRemoteMessages(orvia::VnxFetchRequest& request);

    // ---- after the dialog ----
    bool ExportRequested() const { return m_exportRequested; }
    bool TextMessage() const { return m_textMessage; }
    bool LocalSaveEnabled() const { return m_localSave; }
    bool FtpEnabled() const { return m_ftpEnabled; }
    const QString& LocalPath() const { return m_localPath; }
    // The file SendMessageFile uploads (the export's own file when it
    // passed through the temporary folder).
    void SetExportedPath(const QString& path) { m_localPath = path; }
    const QString& LocalFolder() const { return m_localFolder; }
    const QString& MessageNumber() const { return m_messageNumber; }
    const QString& Description() const { return m_description; }
    const QString& FtpFolder() const { return m_ftpFolder; }
    const QString& IpAddress() const { return m_ipAddress; }
    bool PassiveTransfer() const { return m_passive; }
    void SetPassiveTransfer(bool passive) { m_passive = passive; }

    // The controls, for the program's tests and the batch.
    QLineEdit* MessageNumberEdit() const { return m_numberEdit; }
    QComboBox* LocalFolderBox() const { return m_localFolderBox; }
    QComboBox* FtpFolderBox() const { return m_ftpFolderBox; }
    QComboBox* IpAddressBox() const { return m_ipBox; }
    QLineEdit* UserNameEdit() const { return m_userEdit; }
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }
    QCheckBox* FtpEnableBox() const { return m_ftpBox; }
    QCheckBox* LocalEnableBox() const { return m_localBox; }
    QCheckBox* SavePasswordBox() const { return m_savePasswordBox; }
    QRadioButton* TextMessageButton() const { return m_textButton; }
    QRadioButton* RgbMessageButton() const { return m_rgbButton; }

    // The recent entries of a list ("MessageDir", "RemoteMsgDir", "IpAddr").
    static QStringList RecentEntries(const QString& list);

private:
    void BuildControls();
    void LoadLogin();
    void FillControls();
    void BuildLocalPath();
    // The local folder exists or was made; false (the operator told why)
    // when it is refused or the operator cancelled.
    bool LocalFolderUsable() const;
    void ShowMessage(const QString& text) const;
    void ShowStatus(const QString& text) const;
    std::unique_ptr<CFtpConnection> ConnectFtp(CInternetSession& session, bool passive);
    // The request's login taken, then connected.
    std::unique_ptr<CFtpConnection> ConnectForRequest(CInternetSession& session, const orvia::VnxFetchRequest& request);
    // The number and local path of one message of a batch.
    void UseBatchMessage(int32_t number, const QString& folder);
    bool EscapePressed() const;
    bool FetchOne(CFtpConnection& connection, const orvia::VnxFetchRequest& request, const QString& name, int* fetched,
                  bool* terminated);

    QString m_localPath;
    QString m_ftpFolder;
    QString m_messageNumber;
    QString m_description;
    QString m_localFolder;
    bool m_ftpEnabled = false;
    bool m_localSave = false;
    bool m_textMessage = true;
    bool m_rgbMessage = false;
    bool m_exportRequested = false;
    bool m_skipWarnings = false;
    bool m_passive = false;
    QString m_ipAddress;
    QString m_userName;
    bool m_savePassword = false;
    QString m_password;   // in the clear, in memory only

    QLineEdit* m_numberEdit = nullptr;
    QLineEdit* m_descriptionEdit = nullptr;
    QComboBox* m_localFolderBox = nullptr;
    QComboBox* m_ftpFolderBox = nullptr;
    QComboBox* m_ipBox = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QCheckBox* m_ftpBox = nullptr;
    QCheckBox* m_localBox = nullptr;
    QCheckBox* m_savePasswordBox = nullptr;
    QCheckBox* m_skipWarningsBox = nullptr;
    QRadioButton* m_textButton = nullptr;
    QRadioButton* m_rgbButton = nullptr;
    QWidget* m_ftpBrowseButton = nullptr;
    CMfcglView* m_canvasView = nullptr;
    // The batch's messages to this dialog (UWM_LEGACY_SEND_EXPORTED,
    // UWM_LEGACY_RGB_EXPORT).
    MessageReceiver m_batchReceiver;
    std::function<bool()> m_escapeKey;
};

} // namespace orvia::ui
