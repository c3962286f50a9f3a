#pragma once

// CStillStoreHostsDlg: "Configure Still Store Interface": the still stores
// the import offers (host name and address pairs), the default host, and
// whether the asset browser shows the still store. OK writes them to the
// settings section "Quantel"; Cancel writes nothing. User-interface thread
// only.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTableWidget;

class CStillStoreHostsDlg : public QDialog
{
public:
    // Rows kept at most ("Hostname00" to "Hostname99").
    static constexpr int kMaxHosts = 100;

    explicit CStillStoreHostsDlg(QWidget* parent = nullptr);

    // "&Add": the two boxes as they stand become a row.
    void OnAdd();
    // "&Delete" and the Delete key: the selected row goes.
    void OnDelete();
    // A click on a row copies it into the boxes.
    void OnRowClicked(int row);
    void OnOK();

    QTableWidget* Hosts() const { return m_hosts; }
    QLineEdit* HostName() const { return m_hostName; }
    QLineEdit* Address() const { return m_address; }
    QCheckBox* Browser() const { return m_browser; }

private:
    void AddRow(const QString& host, const QString& address);

    QTableWidget* m_hosts = nullptr;
    QLineEdit* m_hostName = nullptr;
    QLineEdit* m_address = nullptr;
    QCheckBox* m_browser = nullptr;
};
