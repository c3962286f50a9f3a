#pragma once

// CClipServerConfigDlg: "Configure Clip Server Interface", the clip
// server's host names and options for its still store and its DDR, kept in
// the connection's own settings. OK stores them; Test stores them too and
// shows whether each part answers, leaving the dialog open. Both close the
// DDR device's connection so that its next call connects with the new
// settings. User-interface thread only.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;

namespace orvia::devices {
class CClipServerDdrHardware;
}

class CClipServerConfigDlg : public QDialog
{
public:
    // `ddr` may be null (no clip devices).
    explicit CClipServerConfigDlg(orvia::devices::CClipServerDdrHardware* ddr, QWidget* parent = nullptr);

    // Stores the settings, then closes the dialog with OK.
    void OnOK();
    // Stores the settings and shows the test's text ("Clip Server Test"), which it answers.
    QString OnTest();

    QLineEdit* StillHost() const { return m_stillHost; }
    QLineEdit* DdrHost() const { return m_ddrHost; }
    QCheckBox* Browser() const { return m_browser; }
    QCheckBox* DdrEnabled() const { return m_ddrEnabled; }
    QCheckBox* PlaylistMode() const { return m_playlistMode; }

private:
    void ReadSettings();
    void ApplySettings();
    static QString TestStills();
    QString TestDdr() const;

    orvia::devices::CClipServerDdrHardware* m_ddr;
    QLineEdit* m_stillHost = nullptr;
    QCheckBox* m_browser = nullptr;
    QCheckBox* m_still8Digits = nullptr;
    QLineEdit* m_ddrHost = nullptr;
    QCheckBox* m_ddrEnabled = nullptr;
    QCheckBox* m_playlistMode = nullptr;
    QCheckBox* m_dualChannel = nullptr;
    QCheckBox* m_waitForTimecode = nullptr;
    QCheckBox* m_logging = nullptr;
    QCheckBox* m_ddr8Digits = nullptr;
};
