#include "output/manager/BoardSwitches.h"

namespace orvia {

namespace {

// The digits after the first argument that begins with `prefix`; each n from
// 1 up to `limit` marks entry `first` + n - 1.
void ReadSwitch(const QStringList& arguments, const QString& prefix, int32_t first, int32_t limit,
                BoardSwitches& result)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString upper = arguments[i].toUpper();
        if (!upper.startsWith(prefix))
            continue;
        result.named = true;
        for (qsizetype c = prefix.size(); c < upper.size(); ++c) {
            const QChar ch = upper[c];
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                break;
            const int32_t n = ch.unicode() - '0';
            const int32_t entry = first + n - 1;
            if (n >= 1 && n <= limit && entry >= 0 && entry < static_cast<int32_t>(result.selected.size()))
                result.selected[static_cast<size_t>(entry)] = true;
        }
        return; // each switch is taken from its first argument only
    }
}

} // namespace

BoardSwitches ReadBoardSwitches(const QStringList& arguments, int32_t sdCount, int32_t totalCount)
{
    BoardSwitches result;
    ReadSwitch(arguments, QStringLiteral("-SD"), 0, sdCount, result);
    ReadSwitch(arguments, QStringLiteral("-HD"), sdCount, totalCount - sdCount, result);
    ReadSwitch(arguments, QStringLiteral("-FB"), 0, totalCount, result);
    return result;
}

bool HasCreateVirtualOutputSwitch(const QStringList& arguments)
{
    return arguments.join(QLatin1Char(' ')).toUpper().contains(QStringLiteral("-CREATEVO"));
}

} // namespace orvia
