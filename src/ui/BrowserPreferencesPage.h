#pragma once

// CBrowserPreferencesPage: the "Browser" page of the preferences dialog:
// the default font and message data sources of new browser windows
// ("FONTDSN", "MESSDSN", shown as they are stored), "File &Save adds to
// browser" ("AUTOBROWSERSAVE"), "Sync &TrueType Fonts On Load"
// ("FONTBROWSERSYNC") and the browser's page size ("BROWSER_FETCH_SIZE"):
// with the fixed-size box off the edit shows "Auto" and -1 is saved; with it
// on the edit shows the stored size, or 100 when that is below 1, and a
// whole number in the edit is saved as it is, any other text as -1.
//
// The list shows the browser's data sources (ui::IBrowserDataSources), the
// first one selected; "Set &Font Source" and "Set &Message Source" take the
// selected row's name, blanks trimmed, and change nothing without a
// selection. "&Create New..." and "&Import..." add the source their dialog
// made to the list and select it; "&Delete" removes the selected row once
// the browser deleted its source (nothing without a selection);
// "&Advanced..." starts the data-source administrator and leaves the list as
// it is (the list control, ui::CDataSourceListCtrl, does each). Without the
// browser's sources these four are disabled.
// User-interface thread only.

#include "ui/DataSourceListCtrl.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvia {

class CPreferences;

class CBrowserPreferencesPage : public QWidget
{
public:
    explicit CBrowserPreferencesPage(const CPreferences& preferences, QWidget* parent = nullptr);

    void Save(CPreferences& preferences) const;

    ui::CDataSourceListCtrl* Sources() const { return m_sources; }
    QPushButton* SetFontSourceButton() const { return m_setFont; }
    QPushButton* SetMessageSourceButton() const { return m_setMessage; }
    QPushButton* CreateButton() const { return m_create; }
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* AdvancedButton() const { return m_advanced; }
    QLabel* FontSource() const { return m_fontSource; }
    QLabel* MessageSource() const { return m_messageSource; }
    QCheckBox* SaveAddsToBrowser() const { return m_saveAdds; }
    QCheckBox* SyncFonts() const { return m_syncFonts; }
    QCheckBox* FixedPageSize() const { return m_fixedSize; }
    QLineEdit* PageSize() const { return m_pageSize; }

private:
    void FollowFixedSize(bool fixed);
    void TakeSelectedSource(QLabel* name);

    int m_storedPageSize = -1;
    ui::CDataSourceListCtrl* m_sources = nullptr;
    QPushButton* m_setFont = nullptr;
    QPushButton* m_setMessage = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_advanced = nullptr;
    QLabel* m_fontSource = nullptr;
    QLabel* m_messageSource = nullptr;
    QCheckBox* m_saveAdds = nullptr;
    QCheckBox* m_syncFonts = nullptr;
    QCheckBox* m_fixedSize = nullptr;
    QLineEdit* m_pageSize = nullptr;
};

} // namespace orvia
