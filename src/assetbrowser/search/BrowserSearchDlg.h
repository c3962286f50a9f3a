#pragma once

// CBrowserSearchDlg: the modeless search window of one asset kind. One row
// per searchable field: a label, an edit (the comments row several lines)
// and the choice Can, Must or Must Not contain; the date row has Before,
// After or Between and a second date. The rows become items of the kind's
// search criteria, which belong to the browser document and outlive the
// window, so that it opens again on the last conditions.
//
// "Re&fine Search" appends one item per row and runs the search; "&New
// Search" empties the criteria first. A date that does not validate
// ("Invalid Date") empties the criteria and runs nothing. "&Reset Search"
// empties the criteria and the rows but keeps the date mode. The window
// deletes itself when closed and then tells its opener.

#include "assetbrowser/search/SearchFieldTables.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace orvia::assetdb {
class CBrowserSearchCriteria;
}

namespace orvia::assetbrowser {

class CBrowserSearchDlg : public QDialog
{
public:
    enum class Kind { FontStyles, Messages, Images, QueltaStills, QueltaClips };
    static constexpr int kMaxSearchRows = 16;
    using SearchRun = std::function<void()>;
    using Closed = std::function<void()>;

    // Made and shown, centred over `parent`; `run` runs the kind's search
    // with the criteria (no search without one), `closed` is called as the
    // window goes.
    static CBrowserSearchDlg* Open(Kind kind, QWidget* parent, assetdb::CBrowserSearchCriteria* criteria,
                                   SearchRun run, Closed closed);
    ~CBrowserSearchDlg() override;

    Kind SearchKind() const { return m_kind; }
    // Clip-server stills (true) or clips.
    bool SearchesStills() const { return m_kind == Kind::QueltaStills; }

    void OnNewSearch();
    void OnRefineSearch();
    void OnResetSearch();

    // Trims, checks and normalises a month/day/year date to "%d/%d/%d" with
    // a four-digit year; false (after "Invalid Date") when it is none.
    static bool ValidateDate(QString* text);

    // The rows as the operator sees them.
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    QString RowText(int row) const;
    void SetRowText(int row, const QString& text);
    // 0 Can, 1 Must, 2 Must Not.
    int RowChoice(int row) const;
    void SetRowChoice(int row, int choice);
    enum class DateChoice { Before, After, Between };
    DateChoice DateMode() const;
    void SetDateMode(DateChoice mode);
    QString SecondDate() const;
    void SetSecondDate(const QString& text);

private:
    struct SearchRow
    {
        FieldDescriptor field{};
        QLineEdit* line = nullptr;
        QPlainTextEdit* lines = nullptr;
        std::array<QRadioButton*, 3> choices{};
        QButtonGroup* group = nullptr;
    };

    CBrowserSearchDlg(Kind kind, QWidget* parent, assetdb::CBrowserSearchCriteria* criteria, SearchRun run,
                      Closed closed);
    void BuildRows(const FieldDescriptor* table);
    QWidget* BuildDateChoices(bool accelerators);
    void ShowCriteria();
    void ShowSecondDate(bool shown);
    // The row's item; false (criteria emptied) for an invalid date.
    bool MakeItem(int row, std::vector<assetdb::CriteriaItem>* items);

    Kind m_kind;
    assetdb::CBrowserSearchCriteria* m_criteria;
    SearchRun m_run;
    Closed m_closed;
    std::vector<SearchRow> m_rows;
    QLineEdit* m_secondDate = nullptr;
    QLabel* m_and = nullptr;
    QRadioButton* m_before = nullptr;
    QRadioButton* m_after = nullptr;
    QRadioButton* m_between = nullptr;
};

} // namespace orvia::assetbrowser
