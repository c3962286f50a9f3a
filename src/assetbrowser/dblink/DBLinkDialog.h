#pragma once

// CDBLinkDialog: "DB Link": the database link of one object: an ODBC data
// source (the driver manager's names), one of its tables, one of that
// table's fields, a record number and the link flags (byte 0 enabled,
// byte 1 kept as it is, byte 2 the decimal places 0 to 10, byte 3 numeric
// formatting). A stored name that no longer exists falls back to the first
// entry; a stored field selects the first column it begins. Sources open
// without any driver prompt, with the stored login of a browser source;
// one whose catalog needs it is opened again through the cursor library.
// The completed connect string is kept for this run only: it is never
// logged nor stored in the link. Database errors are shown, never end the
// dialog. OK stores the link (nothing further once a list has no
// selection) and ends the dialog with OK. In apply mode (the 2D text
// template bar) the dialog also shows the owner's "Tem&plate Number" with
// its back and forward stepper and an "&Apply" button that stores the
// link; the owner is told of every store, and a step moves the owner to
// another template, whose link the dialog then edits.

#include "platform/prompt/PromptRequest.h"
#include "ui/ports/DbLinkDialog.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace orvia::assetbrowser {

class COdbcCatalog;

class CDBLinkDialog : public QDialog
{
public:
    using Ask = std::function<int32_t(const PromptRequest&)>;

    // `link` is edited in place on OK; it must outlive the dialog.
    CDBLinkDialog(ui::DbLinkValues& link, QWidget* parent = nullptr, Ask ask = {});
    ~CDBLinkDialog() override;

    void StoreLink();
    // Apply mode: `templateNumber` shown, `applied` told after each store;
    // `stepped` moves the owner (and the edited link) to its previous or
    // next template and answers its number, false when there is none.
    using Stepped = std::function<bool(bool forwards, int32_t* templateNumber)>;
    void SetApplyMode(int32_t templateNumber, std::function<void()> applied, Stepped stepped = {});
    // The stepper's back (forwards false) or forward arrow.
    void StepTemplate(bool forwards);
    bool IsApplyMode() const { return static_cast<bool>(m_applied); }

    QComboBox* DataSourceBox() const { return m_dataSource; }
    QComboBox* TableBox() const { return m_table; }
    QComboBox* FieldBox() const { return m_field; }
    QLineEdit* RecordEdit() const { return m_record; }
    QCheckBox* EnableBox() const { return m_enable; }
    QCheckBox* NumericBox() const { return m_numeric; }
    QSpinBox* DecimalPlaces() const { return m_decimals; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* ApplyButton() const { return m_apply; }
    QLineEdit* TemplateNumberEdit() const { return m_templateNumber; }
    QToolButton* StepButton(bool forwards) const { return forwards ? m_stepForward : m_stepBack; }

private:
    void ListDataSources();
    void LoadLink();
    void OnDataSourceChanged();
    void OnTableChanged();
    bool OpenSelectedSource();
    void ListTables();
    void ListFields();
    void Show(const QString& text) const;

    ui::DbLinkValues& m_link;
    Ask m_ask;
    std::unique_ptr<COdbcCatalog> m_catalog;
    QString m_connect;
    QString m_connectSource;
    bool m_useCursorLibrary = false;
    uint8_t m_keptByte = 0;
    QComboBox* m_dataSource = nullptr;
    QComboBox* m_table = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_record = nullptr;
    QCheckBox* m_enable = nullptr;
    QCheckBox* m_numeric = nullptr;
    QSpinBox* m_decimals = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_apply = nullptr;
    QWidget* m_templateGroup = nullptr;
    QLineEdit* m_templateNumber = nullptr;
    QToolButton* m_stepBack = nullptr;
    QToolButton* m_stepForward = nullptr;
    std::function<void()> m_applied;
    Stepped m_stepped;
};

} // namespace orvia::assetbrowser
