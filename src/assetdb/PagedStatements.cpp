// The paged statements: the subquery of the rows before the page (only
// past offset 0), the conditions after it, and the order in both.

#include "assetdb/PagedStatements.h"

#include "assetdb/SearchCriteria.h"

namespace orvia::assetdb {

namespace {

const QString kPageSelectMark = QStringLiteral("<<PAGESELECT>>");

QString MessageOrder(bool ascending, bool rankFirst, bool descWordUpper)
{
    QString order = rankFirst ? QStringLiteral(" Order By SortOrder, ") : QStringLiteral(" Order By ");
    order += QStringLiteral("MessageNumber ");
    if (!ascending)
        order += QStringLiteral(" Desc");
    order += QStringLiteral(" , Title");
    if (!ascending)
        order += descWordUpper ? QStringLiteral(" DESC") : QStringLiteral(" Desc");
    return order;
}

// `main` with its page-select mark replaced by `sub` (whose values come
// before every value of the main statement's conditions).
BoundStatement WithPageSelect(const BoundStatement& main, const BoundStatement& sub)
{
    BoundStatement page;
    const qsizetype at = main.text.indexOf(kPageSelectMark);
    page.text = main.text;
    page.text.replace(at, kPageSelectMark.size(), sub.text);
    page.values = sub.values + main.values;
    return page;
}

PagedStatements PagedOf(CBrowserSearchCriteria& criteria, int assetType, const QString& subOrder,
                        const QString& mainOrder)
{
    const QString type = QString::number(assetType);
    BoundStatement main{QStringLiteral("Select Top <<PAGESIZE>> * From Messages Where <<PAGESELECT>> AssetType=") + type,
                        {}};
    PagedStatements statements;
    statements.count.text = QStringLiteral("Select Count(ID) As RecordCount From Messages Where AssetType=") + type;
    BoundStatement sub{QStringLiteral("(ID NOT IN (SELECT TOP <<SKIPSIZE>> ID FROM Messages AS Messages_1 Where AssetType=") +
                           type + QStringLiteral(" <<ADDON>>") + subOrder + QStringLiteral(")) And"),
                       {}};
    criteria.BuildConditions(&main);
    criteria.BuildConditions(&statements.count);
    criteria.ApplySkip(&sub);
    main.text += mainOrder;
    statements.page = WithPageSelect(main, sub);
    return statements;
}

} // namespace

PagedStatements MessagePageStatements(CBrowserSearchCriteria& criteria, bool ascending, bool rankFirst,
                                      int32_t startNumber)
{
    if (startNumber < 0)
        return PagedOf(criteria, 0, MessageOrder(ascending, rankFirst, false), MessageOrder(ascending, rankFirst, true));
    PagedStatements statements;
    statements.page.text = QStringLiteral("Select Top <<PAGESIZE>> * From Messages Where MessageNumber >= ? AND "
                                          "AssetType=0 Order By MessageNumber ");
    statements.page.values.append(startNumber);
    criteria.BuildConditions(&statements.page);
    statements.count.text = QStringLiteral("Select Count(ID) As RecordCount From Messages Where AssetType=0");
    statements.skipCount.text =
        QStringLiteral("Select Count(ID) As RecordCount From Messages Where MessageNumber < ? AND AssetType=0");
    statements.skipCount.values.append(startNumber);
    return statements;
}

PagedStatements ImagePageStatements(CBrowserSearchCriteria& criteria, bool ascending)
{
    const QString order = QStringLiteral(" Order By Title") + (ascending ? QString() : QStringLiteral(" Desc"));
    return PagedOf(criteria, 1, order, order);
}

BoundStatement FontStyleStatement(CBrowserSearchCriteria& criteria, bool ranked, bool ascending)
{
    BoundStatement statement{QStringLiteral("Select * From FontStyles"), {}};
    criteria.BuildConditions(&statement);
    if (ranked)
        statement.text += QStringLiteral(" Order By SortOrder");
    else
        statement.text += QStringLiteral(" Order By StyleName") + (ascending ? QString() : QStringLiteral(" DESC"));
    return statement;
}

} // namespace orvia::assetdb
