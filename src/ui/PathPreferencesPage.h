#pragma once

// CPathPreferencesPage: the "Default Paths" page of the preferences dialog:
// one row per asset kind (column "Asset Type" and "Default Path") whose
// check box is the kind's usage bit (a kind without it takes the messages
// folder), the folder each kind uses, and "&Create/Select Project
// Hierarchy", which puts every kind's folder below one root.
//
// A double click on a row asks the folder chooser for the kind's folder,
// starting at the stored one; an empty choice shows "Cannot create/select
// directory". The hierarchy's root comes from the chooser too; each kind's
// folder "<root>/<kind>" is validated first (ValidateFolder): an existing
// file of that name is reported (OK goes on without that folder, Cancel
// stops), a missing folder is offered for creation ("Create this
// directory?": Yes creates it, No skips it, Cancel stops). "&Always Browse
// To Specified Path" is the store's load option.
//
// The page edits a copy; Save writes the usage bits and folders into the
// store. User-interface thread only.

#include "core/preferences/Preferences.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvia {

class CPathPreferencesPage : public QWidget
{
public:
    // The folder the operator chose (empty: none), from the folder dialog
    // (CFolderDlg) for `subject` (empty: a root folder) that starts at
    // `start`.
    using FolderChooser = std::function<QString(const QString& subject, const QString& start)>;

    static constexpr int kGoOn = 6;
    static constexpr int kCancel = 2;
    static constexpr int kRefused = 0;

    explicit CPathPreferencesPage(const CPreferences& preferences, QWidget* parent = nullptr);

    void Save(CPreferences& preferences) const;
    // Replaces the folder dialog (tests answer it).
    void SetFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }

    // Double click of row `row`: choose that kind's folder.
    void EditPath(int row);
    // "&Create/Select Project Hierarchy".
    void CreateHierarchy();
    // Whether `folder` may replace `old`: kGoOn (with `ok` telling whether
    // the folder is usable), kCancel when the operator stopped, kRefused
    // for a drive root that cannot be used: a removable-media or file
    // system root that is not mounted ("Invalid Drive: ") or an optical
    // disc ("Cannot use CD-ROM drive "), each followed by the folder.
    static int ValidateDirectory(const QString& old, const QString& folder, bool* ok);
    // The same rules for 8-bit (local encoding) folder names; its drive
    // messages are plain warning boxes of the application.
    static int ValidateDirectoryA(const QByteArray& old, const QByteArray& folder, bool* ok);

    QTreeWidget* List() const { return m_list; }
    QPushButton* HierarchyButton() const { return m_hierarchy; }
    QCheckBox* AlwaysBrowse() const { return m_alwaysBrowse; }

private:
    static QString KindName(int row);
    static int Validate(const QString& old, const QString& folder, bool* ok, bool plainDriveBoxes);
    void ShowRow(int row);
    void OnItemChanged(QTreeWidgetItem* item);

    std::array<QString, kAssetKindCount> m_folders;
    uint32_t m_usage = 0;
    FolderChooser m_chooser;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_hierarchy = nullptr;
    QCheckBox* m_alwaysBrowse = nullptr;
    bool m_filling = false;
};

} // namespace orvia
