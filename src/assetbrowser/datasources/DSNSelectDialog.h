#pragma once

// CDSNSelectDialog: "Select Data Source": the font source and the message
// source of one browser window, picked from the browser's data sources
// (which can be created, imported, deleted and administered from here as
// on the "Browser" preference page). The caller presets the two names and
// reads them after OK; OK is enabled exactly when the list has rows, and a
// button with no row selected changes nothing.

#include <QDialog>

class QLabel;
class QPushButton;

namespace orvia::ui {
class CDataSourceListCtrl;
}

namespace orvia::assetbrowser {

class CDSNSelectDialog : public QDialog
{
public:
    CDSNSelectDialog(const QString& fontSource, const QString& messageSource, QWidget* parent = nullptr);

    // The names after OK; true.
    bool GetSelectedSources(QString* fontSource, QString* messageSource) const;

    ui::CDataSourceListCtrl* Sources() const { return m_sources; }
    QPushButton* SetFontSourceButton() const { return m_setFont; }
    QPushButton* SetMessageSourceButton() const { return m_setMessage; }
    QPushButton* CreateButton() const { return m_create; }
    QPushButton* ImportButton() const { return m_import; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* AdvancedButton() const { return m_advanced; }
    QPushButton* OkButton() const { return m_ok; }
    QLabel* FontSource() const { return m_fontSource; }
    QLabel* MessageSource() const { return m_messageSource; }

private:
    void TakeSelected(QLabel* name);
    void FollowRows();

    ui::CDataSourceListCtrl* m_sources = nullptr;
    QPushButton* m_setFont = nullptr;
    QPushButton* m_setMessage = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_advanced = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_fontSource = nullptr;
    QLabel* m_messageSource = nullptr;
};

} // namespace orvia::assetbrowser
