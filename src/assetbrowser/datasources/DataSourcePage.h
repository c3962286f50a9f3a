#pragma once

// CDataSourcePage: one page of the data-source creation and import
// dialogs: its fields in a form above OK and Cancel. OK runs the page's
// Accept, which refuses with a message (the page stays, its inputs kept)
// or registers a source; a registered source is handed to the tab dialog
// at once (so a later failure leaves it listed), and a page that is done
// or cancelled closes its tab dialog.

#include "assetbrowser/datasources/DataSourceDialogHooks.h"
#include "ui/ports/BrowserDataSources.h"

#include <QWidget>

#include <functional>

class QFormLayout;
class QLineEdit;
class QPushButton;

namespace orvia::assetbrowser {

class CDataSourcePage : public QWidget
{
public:
    using Added = std::function<void(const ui::BrowserDataSource&)>;

    CDataSourcePage(const DataSourceDialogHooks& hooks, Added added, std::function<void()> close,
                    QWidget* parent = nullptr);

    // OK: true when the page is done (its dialog then closes).
    bool OnOK();
    void OnCancel();
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    // The page's work; true when done.
    virtual bool Accept() = 0;
    QFormLayout* Form() const { return m_form; }
    const DataSourceDialogHooks& Hooks() const { return m_hooks; }
    void Register(const ui::BrowserDataSource& source) { m_added(source); }
    // "Data Source \"%s\" already exists" when a user source has the name;
    // a name no data source can carry is refused too.
    bool RefuseTakenName(const QString& name) const;

private:
    DataSourceDialogHooks m_hooks;
    Added m_added;
    std::function<void()> m_close;
    QFormLayout* m_form = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The blanks at both ends of an edit's text gone.
QString TrimmedText(const QLineEdit* edit);

} // namespace orvia::assetbrowser
