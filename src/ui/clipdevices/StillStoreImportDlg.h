#pragma once

// CStillStoreImportDlg: "Still Store Import": the operator picks a still
// store by host name, lists its volumes and its stills page by page, filters
// the list ("&Search..."), previews a still's thumbnail, looks at its header
// (a right click on it) and imports the chosen still into the canvas as an
// image object. The dialog keeps one connection open while it is shown
// (changing the host or the user name, or "&Connect", drops it) and keeps
// its settings in the "Quantel" and "Quantel\Search" settings when "S&ave
// Settings on Exit" is ticked. Failures show the connection's reason (or
// "Unknown Error") under "Connect Failed!", "Volume List Failed!" or "List
// Failed!". User-interface thread only.

#include "devices/stillstore/StillStoreList.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

class CMfcglView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;

namespace orvia::stillstore {
class CStillStoreFtpFile;
}

class CStillStoreImportDlg : public QDialog
{
public:
    static constexpr int kDefaultListMax = 15;
    static constexpr int kLargestListMax = 1000;

    // `view` receives the import (may be null: Import then only closes).
    explicit CStillStoreImportDlg(CMfcglView* view, QWidget* parent = nullptr);
    ~CStillStoreImportDlg() override;

    // "&Connect": the connection is dropped and opened again.
    void OnConnect();
    // "List &Next Set" and "List &Prev Set": the first press lists from 0,
    // each further one moves by the list maximum (never below 0).
    void OnListNext();
    void OnListPrev();
    // "&Search...": the search dialog on the filter.
    void OnSearch();
    // The selected still's thumbnail into the preview ("Show &Thumbnail").
    void OnShowThumbnail();
    // The header popup's lines of a still ("File ID : 1.2.0", ...); none
    // when it cannot be read.
    QStringList HeaderLines(const QString& id);
    // "&Import": the selected still into the canvas; the dialog closes.
    void OnImport();
    // "Close": the settings kept when asked; the dialog closes.
    void OnClose();

    // Opens the connection unless one is open; false after a failure
    // (reported).
    bool OpenConnection();
    void DropConnection();

    QComboBox* Hosts() const { return m_hosts; }
    QComboBox* Location() const { return m_location; }
    QComboBox* ImageType() const { return m_imageType; }
    QTreeWidget* Stills() const { return m_stills; }
    QLineEdit* UserName() const { return m_userName; }
    QLineEdit* Password() const { return m_password; }
    QSpinBox* ListMax() const { return m_listMax; }
    QCheckBox* ShowThumbnail() const { return m_showThumbnail; }
    QCheckBox* GenerateVolumes() const { return m_generateVolumes; }
    QCheckBox* SaveSettings() const { return m_saveSettings; }
    QLabel* Status() const { return m_status; }
    QLabel* Preview() const { return m_preview; }
    int ListStart() const { return m_listStart; }
    int CurrentVolume() const { return m_volume; }
    const QString& Summary() const { return m_summary; }
    const orvia::stillstore::StillFilter& Filter() const { return m_filter; }
    orvia::stillstore::CStillStoreFtpFile* Connection() const { return m_connection.get(); }

private:
    void BuildControls();
    void FillHosts();
    void FillImageTypes(const QString& stored);
    void ReadFilterSettings();
    void StoreSettings();
    // The connection's reason, or "Unknown Error".
    QString ErrorText() const;
    // The connection's reason (or "Unknown Error") under `caption`.
    void ShowFailure(const QString& caption);
    // An empty location selects nothing; one starting with a digit makes it the volume.
    void SelectLocation();
    void SetStillKind();
    void GenerateVolumeList();
    void FillVolumes(int32_t volumes);
    void ListStills();
    void AddStillEntry(int32_t index, const QString& text);
    void ShowHeaderMenu(const QPoint& at);

    CMfcglView* m_view;
    QComboBox* m_hosts = nullptr;
    QLabel* m_preview = nullptr;
    QComboBox* m_location = nullptr;
    QComboBox* m_imageType = nullptr;
    QTreeWidget* m_stills = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QSpinBox* m_listMax = nullptr;
    QCheckBox* m_showThumbnail = nullptr;
    QLabel* m_status = nullptr;
    QCheckBox* m_generateVolumes = nullptr;
    QCheckBox* m_saveSettings = nullptr;
    int32_t m_thumbnailWidth = 0;
    int32_t m_thumbnailHeight = 0;
    int32_t m_thumbnailDepth = 0;

    std::unique_ptr<orvia::stillstore::CStillStoreFtpFile> m_connection;
    QString m_summary;
    orvia::stillstore::StillFilter m_filter;
    int m_listStart = -1;
    int m_volume = 0;
    QHash<QString, QString> m_hostMap;
};
