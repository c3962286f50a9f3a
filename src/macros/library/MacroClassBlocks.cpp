#include "macros/library/MacroClassBlocks.h"

#include <QRegularExpression>

namespace orvia::macros {

namespace {

const QRegularExpression& ClassBlockStartLine()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*class\\s+[a-z_]"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& ClassBlockEndLine()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*end\\s+class\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

bool OpensClassBlock(const QString& line)
{
    return ClassBlockStartLine().match(line).hasMatch();
}

bool ClosesClassBlock(const QString& line)
{
    return ClassBlockEndLine().match(line).hasMatch();
}

} // namespace orvia::macros
