#pragma once

// CDSNImportFilePage: "Database File" of "Import Data Source": registers
// an existing desktop browser database file as a data source. An empty
// name takes the file's name without folder and extension ("News.db"
// gives "News"); a file that is no browser database gives "Invalid Orvia
// Database".

#include "assetbrowser/datasources/DataSourcePage.h"

class QLineEdit;
class QPushButton;

namespace orvia::assetbrowser {

class CDSNImportFilePage : public CDataSourcePage
{
public:
    CDSNImportFilePage(const DataSourceDialogHooks& hooks, Added added, std::function<void()> close,
                       QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* FileEdit() const { return m_file; }
    QPushButton* FileButton() const { return m_browse; }

protected:
    bool Accept() override;

private:
    void ChooseFile();

    QLineEdit* m_name = nullptr;
    QLineEdit* m_file = nullptr;
    QPushButton* m_browse = nullptr;
};

// A file's name without folder and extension.
QString DataSourceNameOfFile(const QString& path);

} // namespace orvia::assetbrowser
