#include "output/playout/MessageLabel.h"

#include <algorithm>

namespace orvia {

QString MessageLabelOf(const QString& path, bool keepNumbers)
{
    qsizetype separator = path.lastIndexOf(QLatin1Char('\\'));
    if (separator < 0) {
        separator = path.lastIndexOf(QLatin1Char('/'));
    }
    if (separator < 0) {
        return path;
    }
    QString label = path.mid(separator + 1);
    if (const qsizetype orv = label.indexOf(QStringLiteral(".orv")); orv >= 0) {
        label.truncate(orv);
    }
    if (keepNumbers) {
        return label;
    }
    const bool digitsOnly = label.size() > 1
        && std::all_of(label.begin(), label.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digitsOnly) {
        while (label.size() >= 2 && label.front() == u'0') {
            label.remove(0, 1);
        }
    }
    return label;
}

} // namespace orvia
