// CBrowserSearchCriteria: each search row's condition in the browser's
// words and order, with the row's values bound.

#include "assetdb/SearchCriteria.h"

namespace orvia::assetdb {

namespace {

const QString kPageSizeMark = QStringLiteral("<<PAGESIZE>>");
const QString kSkipSizeMark = QStringLiteral("<<SKIPSIZE>>");
const QString kAddOnMark = QStringLiteral("<<ADDON>>");
const QString kPlaceholder = QStringLiteral("?");

// The comparison words of number and date rows, plain and negated.
struct CriteriaComparisons
{
    QString greater, less, greaterOrEqual, lessOrEqual, between, equal, conjunction;
};

CriteriaComparisons ComparisonsFor(bool negated)
{
    if (negated)
        return {QStringLiteral(" <= "), QStringLiteral(" >= "), QStringLiteral(" < "), QStringLiteral(" > "),
                QStringLiteral(" NOT BETWEEN "), QStringLiteral(" <> "), QStringLiteral(" OR ")};
    return {QStringLiteral(" > "), QStringLiteral(" < "), QStringLiteral(" >= "), QStringLiteral(" <= "),
            QStringLiteral(" BETWEEN "), QStringLiteral(" = "), QStringLiteral(" AND ")};
}

// A number row's parts: operator, number, second operator, second number.
struct CriteriaNumberParts
{
    QString op;
    QString first;
    QString second;
};

CriteriaNumberParts ParseNumberValue(const QString& value)
{
    CriteriaNumberParts parts;
    qsizetype i = 0;
    while (i < value.size() && !value[i].isDigit()) {
        if (!value[i].isSpace())
            parts.op += value[i];
        ++i;
    }
    while (i < value.size() && value[i].isDigit())
        parts.first += value[i++];
    while (i < value.size() && !value[i].isDigit())
        ++i; // the second operator: read and left out, as it changes nothing
    while (i < value.size() && value[i].isDigit())
        parts.second += value[i++];
    return parts;
}

bool CriteriaNumber(const QString& digits, qlonglong* number)
{
    bool ok = false;
    *number = digits.toLongLong(&ok);
    return ok;
}

} // namespace

void CBrowserSearchCriteria::ClearCriteria()
{
    items.clear();
    offset = 0;
}

void CBrowserSearchCriteria::SetPageSize(int32_t n)
{
    if (n > 0)
        pageSize = n;
}

void CBrowserSearchCriteria::SetSkip(int32_t n)
{
    offset = n < 0 ? 0 : n;
}

void CBrowserSearchCriteria::PageStep(bool forwards)
{
    forward = forwards;
    if (forwards) {
        offset += pageSize;
        if (offset >= total - pageSize)
            offset = total - pageSize + 1;
    } else {
        offset -= pageSize;
    }
    if (offset < 0)
        offset = 0;
}

void CBrowserSearchCriteria::BuildConditions(BoundStatement* statement)
{
    m_conditions = BoundStatement();
    if (statement->text.contains(QStringLiteral("Where")))
        m_conditions.text = QStringLiteral(" ");
    for (const CriteriaItem& item : items) {
        if (item.must || item.mustNot)
            AppendCondition(&m_conditions, item, false);
    }
    statement->Append(m_conditions);
    statement->text.replace(kPageSizeMark, QString::number(pageSize));
}

void CBrowserSearchCriteria::ApplySkip(BoundStatement* subStatement) const
{
    if (offset <= 0) {
        *subStatement = BoundStatement();
        return;
    }
    subStatement->text.replace(kSkipSizeMark, QString::number(offset));
    subStatement->text.replace(kAddOnMark, m_conditions.text);
    subStatement->values += m_conditions.values;
}

QString CBrowserSearchCriteria::Literal(const QString& value) const
{
    QString doubled = value;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

bool CBrowserSearchCriteria::AppendCondition(BoundStatement* text, const CriteriaItem& item, bool force) const
{
    if (!item.must && !item.mustNot && !force)
        return false;
    BoundStatement body;
    bool built = false;
    switch (item.fieldType) {
    case CriteriaFieldType::Text:
    case CriteriaFieldType::Text1:
        built = AppendText(&body, item);
        break;
    case CriteriaFieldType::Words:
    case CriteriaFieldType::Keywords:
        built = AppendWords(&body, item);
        break;
    case CriteriaFieldType::Date:
        built = AppendDate(&body, item);
        break;
    case CriteriaFieldType::Number:
        built = AppendNumber(&body, item);
        break;
    }
    if (!built)
        return false;
    // A condition joined with OR keeps to its own row.
    if (body.text.contains(QStringLiteral(" Or ")) || body.text.contains(QStringLiteral(" OR ")))
        body.text = u'(' + body.text + u')';
    if (text->text.isEmpty())
        text->text += raw ? QString() : QStringLiteral(" Where ");
    else
        text->text += QStringLiteral(" And ");
    text->Append(body);
    return true;
}

bool CBrowserSearchCriteria::AppendText(BoundStatement* body, const CriteriaItem& item) const
{
    const QString op = (item.must || item.can) ? QStringLiteral(" Like ") : QStringLiteral(" NOT LIKE ");
    QString pattern;
    if (item.value.size() >= 3 && item.value.startsWith(u'"') && item.value.endsWith(u'"')) {
        pattern = item.value.mid(1, item.value.size() - 2);
    } else {
        const QString wildcard = raw ? QStringLiteral("*") : QStringLiteral("%");
        pattern = wildcard + item.value + wildcard;
    }
    body->text += item.column + op;
    AppendValue(body, pattern);
    return true;
}

void CBrowserSearchCriteria::AppendValue(BoundStatement* body, const QString& value) const
{
    if (raw) {
        body->text += Literal(value);
    } else {
        body->text += kPlaceholder;
        body->values.append(value);
    }
}

std::vector<QString> CBrowserSearchCriteria::WordTokens(const QString& value)
{
    std::vector<QString> tokens;
    QString rest = value.trimmed();
    while (!rest.isEmpty()) {
        if (rest.startsWith(u'"')) {
            const qsizetype close = rest.indexOf(u'"', 1);
            if (close < 0)
                break;
            tokens.push_back(rest.mid(1, close - 1));
            rest = rest.mid(close + 2).trimmed();
        } else {
            const qsizetype blank = rest.indexOf(u' ');
            tokens.push_back(blank < 0 ? rest : rest.left(blank));
            rest = blank < 0 ? QString() : rest.mid(blank).trimmed();
        }
    }
    return tokens;
}

bool CBrowserSearchCriteria::AppendWords(BoundStatement* body, const CriteriaItem& item) const
{
    const std::vector<QString> tokens = WordTokens(item.value);
    if (tokens.empty())
        return false;
    const QString op = (item.must || item.can) ? QStringLiteral(" Like ") : QStringLiteral(" Not Like ");
    const QString joiner = item.must ? QStringLiteral(" And ") : QStringLiteral(" Or ");
    bool first = true;
    for (const QString& token : tokens) {
        if (!first)
            body->text += joiner + item.column;
        else
            body->text += item.column;
        first = false;
        body->text += op;
        AppendValue(body, u'%' + token + u'%');
    }
    return true;
}

QDate CBrowserSearchCriteria::ParseCriteriaDate(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return QDate();
    bool okMonth = false, okDay = false, okYear = false;
    const int month = parts[0].trimmed().toInt(&okMonth);
    const int day = parts[1].trimmed().toInt(&okDay);
    const int year = parts[2].trimmed().toInt(&okYear);
    if (!okMonth || !okDay || !okYear)
        return QDate();
    return QDate(year, month, day);
}

CBrowserSearchCriteria::DateMode CBrowserSearchCriteria::ParseDateCriterion(const CriteriaItem& item, QString* first,
                                                                            QString* second)
{
    const QString& value = item.value;
    first->clear();
    second->clear();
    qsizetype at = value.indexOf(QStringLiteral("Between"));
    if (at >= 0) {
        const QString rest = value.mid(at + 7);
        const qsizetype tilde = rest.indexOf(u'~');
        *first = tilde < 0 ? rest : rest.left(tilde);
        *second = tilde < 0 ? QString() : rest.mid(tilde + 1);
        return DateMode::Between;
    }
    at = value.indexOf(QStringLiteral("After"));
    if (at >= 0) {
        *first = value.mid(at + 5);
        return DateMode::After;
    }
    at = value.indexOf(QStringLiteral("Before"));
    if (at >= 0) {
        *first = value.mid(at + 6);
        return DateMode::Before;
    }
    return DateMode::None;
}

bool CBrowserSearchCriteria::AppendDate(BoundStatement* body, const CriteriaItem& item) const
{
    QString firstText, secondText;
    const DateMode mode = ParseDateCriterion(item, &firstText, &secondText);
    if (mode == DateMode::None)
        return false;
    const CriteriaComparisons words = ComparisonsFor(item.mustNot);
    BoundStatement first, second;
    auto dateOf = [&](const QString& text, BoundStatement* out) {
        if (raw) {
            out->text = Literal(text);
            return true;
        }
        const QDate date = ParseCriteriaDate(text);
        if (!date.isValid())
            return false;
        out->text = QStringLiteral("DateValue(?)");
        out->values.append(date);
        return true;
    };
    if (!dateOf(firstText, &first))
        return false;
    if (mode == DateMode::Between && !dateOf(secondText, &second))
        return false;
    const QString& column = item.column;
    switch (mode) {
    case DateMode::Before:
        body->text = column + words.less;
        body->Append(first);
        break;
    case DateMode::After:
        body->text = column + words.greater;
        body->Append(first);
        break;
    case DateMode::Between:
        if (raw) {
            body->text = u'(' + column + words.greater + first.text + u')' + words.conjunction + u'(' + column +
                         words.less + second.text + u')';
        } else {
            body->text = column + words.between;
            body->Append(first);
            body->text += QStringLiteral(" AND ");
            body->Append(second);
        }
        break;
    case DateMode::None:
        return false;
    }
    return true;
}

bool CBrowserSearchCriteria::AppendNumber(BoundStatement* body, const CriteriaItem& item) const
{
    const CriteriaNumberParts parts = ParseNumberValue(item.value);
    const CriteriaComparisons words = ComparisonsFor(item.mustNot);
    const QString left = raw ? item.column : QStringLiteral("Val(") + item.column + u')';
    qlonglong first = 0, second = 0;
    if (parts.first.isEmpty() || !CriteriaNumber(parts.first, &first))
        return false;
    const bool hasSecond = !parts.second.isEmpty();
    if (hasSecond && !CriteriaNumber(parts.second, &second))
        return false;
    auto number = [&](qlonglong value) {
        if (raw)
            return QString::number(value);
        body->values.append(value);
        return kPlaceholder;
    };
    if (!parts.op.isEmpty()) {
        if (hasSecond)
            return false;
        QString comparison;
        if (parts.op == QStringLiteral("<"))
            comparison = words.less;
        else if (parts.op == QStringLiteral(">"))
            comparison = words.greater;
        else if (parts.op == QStringLiteral("<="))
            comparison = words.lessOrEqual;
        else if (parts.op == QStringLiteral(">="))
            comparison = words.greaterOrEqual;
        else
            return false;
        body->text = left + comparison;
        body->text += number(first);
        return true;
    }
    if (hasSecond) {
        if (raw) {
            body->text = left + words.greaterOrEqual + number(first) + words.conjunction + item.column +
                         words.lessOrEqual + number(second);
        } else {
            body->text = left + words.between;
            body->text += number(first);
            body->text += QStringLiteral(" AND ");
            body->text += number(second);
        }
        return true;
    }
    body->text = left + words.equal;
    body->text += number(first);
    return true;
}

} // namespace orvia::assetdb
