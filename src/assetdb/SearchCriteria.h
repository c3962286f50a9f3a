#pragma once

// CBrowserSearchCriteria: the search rows of one asset kind of a browser
// window and its page position, turned into the conditions of the
// browser's statements. Column names come from the program's own field
// lists; every value the operator typed is a bound parameter, so a value
// never changes what a statement does. In raw form (a clip server's filter
// text, which has no parameters) values are written into the text with each
// single quote doubled.

#include "assetdb/BoundStatement.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvia::assetdb {

enum class CriteriaFieldType : int32_t
{
    Text = 0,
    Text1 = 1,
    Words = 2,
    Keywords = 3,
    Date = 4,
    Number = 5,
};

struct CriteriaItem
{
    QString column; // as it goes into a statement: Title, Height, [StillID]
    QString value;  // as typed; dates "Between"d~d, "After"d, "Before"d with d month/day/year
    int32_t rowIndex = 0;
    CriteriaFieldType fieldType = CriteriaFieldType::Text;
    bool can = false;
    bool must = false;
    bool mustNot = false;
};

class CBrowserSearchCriteria
{
public:
    static constexpr int32_t kDefaultPageSize = 100;

    bool raw = false;
    int32_t pageSize = kDefaultPageSize;
    int32_t offset = 0;
    int32_t total = 0;
    bool forward = true;

    std::vector<CriteriaItem> items;

    void ClearCriteria();
    void SetPageSize(int32_t n);
    void SetSkip(int32_t n);
    void PageStep(bool forwards);

    // Appends the conditions of the Must and Must Not rows to `statement`
    // and fills in its page size; the conditions are kept for ApplySkip.
    void BuildConditions(BoundStatement* statement);
    // Appends one row's condition to `text`; `force` takes a Can row too.
    // False when the row gives no condition.
    bool AppendCondition(BoundStatement* text, const CriteriaItem& item, bool force) const;
    // Fills the skip subquery (emptied at offset 0).
    void ApplySkip(BoundStatement* subStatement) const;
    const BoundStatement& Conditions() const { return m_conditions; }

    enum class DateMode { None = -1, Between = 0, Before = 1, After = 2 };
    static DateMode ParseDateCriterion(const CriteriaItem& item, QString* first, QString* second);
    // A "month/day/year" date; invalid for any other text.
    static QDate ParseCriteriaDate(const QString& text);
    // The tokens of a word row: blanks end a token, double quotes hold one.
    static std::vector<QString> WordTokens(const QString& value);

private:
    bool AppendText(BoundStatement* text, const CriteriaItem& item) const;
    bool AppendWords(BoundStatement* text, const CriteriaItem& item) const;
    bool AppendDate(BoundStatement* text, const CriteriaItem& item) const;
    bool AppendNumber(BoundStatement* text, const CriteriaItem& item) const;
    // A text value: bound, or in raw form written as a quoted literal.
    void AppendValue(BoundStatement* body, const QString& value) const;
    QString Literal(const QString& value) const;

    BoundStatement m_conditions;
};

} // namespace orvia::assetdb
