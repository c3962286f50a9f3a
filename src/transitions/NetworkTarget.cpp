#include "transitions/NetworkTarget.h"

#include <QRegularExpression>

namespace orvia::transitions {

namespace {

constexpr qsizetype kTargetPieces = 4;

QStringList TargetPieces(const QString& target)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\\"]"));
    return target.split(separators, Qt::SkipEmptyParts);
}

} // namespace

bool IsNetworkTarget(const QString& target)
{
    return TargetPieces(target).size() == kTargetPieces;
}

bool ParseNetworkTarget(const QString& target, QStringList& pieces)
{
    QStringList found = TargetPieces(target);
    if (found.size() != kTargetPieces) {
        return false;
    }
    pieces = std::move(found);
    return true;
}

} // namespace orvia::transitions
