#pragma once

// CDSNCreateFilePage: "Database File" of "Create Data Source": a new,
// empty desktop browser database "<name>.db" in a folder, registered as
// the data source <name>. Refused before any file is made: an empty name
// or folder ("Neither field can be blank"), a name a user source already
// has; a file of that name in the folder gives "Database exists, try
// importing". A missing folder is made after "Create this directory?".

#include "assetbrowser/datasources/DataSourcePage.h"

class QLineEdit;
class QPushButton;

namespace orvia::assetbrowser {

class CDSNCreateFilePage : public CDataSourcePage
{
public:
    CDSNCreateFilePage(const DataSourceDialogHooks& hooks, Added added, std::function<void()> close,
                       QWidget* parent = nullptr);

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* FolderEdit() const { return m_folder; }
    QPushButton* FolderButton() const { return m_browse; }

protected:
    bool Accept() override;

private:
    void ChooseFolder();
    bool ConfirmFolder(const QString& folder) const;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
};

} // namespace orvia::assetbrowser
