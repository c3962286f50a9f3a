#include "automation/elements/FlipbookSeries.h"

#include <algorithm>

namespace orvia::automation {

namespace {

struct SeriesName
{
    QString stem;      // folder and name up to the number
    QString extension; // without the dot
    QString digits;
};

qsizetype FolderEnd(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

bool SplitName(const QString& path, SeriesName* name)
{
    const qsizetype folderEnd = FolderEnd(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype nameEnd = dot >= folderEnd ? dot : path.size();
    name->extension = dot >= folderEnd ? path.mid(dot + 1) : QString();
    qsizetype digitsStart = nameEnd;
    while (digitsStart > folderEnd && path[digitsStart - 1].isDigit() && path[digitsStart - 1].unicode() < 128)
        --digitsStart;
    name->digits = path.mid(digitsStart, nameEnd - digitsStart);
    name->stem = path.left(digitsStart);
    return !name->digits.isEmpty() && name->digits.size() <= FlipbookSeries::kMaxDigits;
}

} // namespace

bool FlipbookSeries::Parse(const QString& firstFile, const QString& lastFile, FlipbookSeries* series)
{
    if (!series || firstFile.size() != lastFile.size())
        return false;
    SeriesName first;
    SeriesName last;
    if (!SplitName(firstFile, &first) || !SplitName(lastFile, &last))
        return false;
    // The same folder and name before the number, the same extension, and
    // numbers of the same width (the names have the same length).
    if (first.extension.isEmpty() || first.stem != last.stem || first.extension.compare(last.extension, Qt::CaseInsensitive) != 0
        || first.digits.size() != last.digits.size())
        return false;
    bool firstOk = false;
    bool lastOk = false;
    const int32_t from = first.digits.toInt(&firstOk);
    const int32_t to = last.digits.toInt(&lastOk);
    if (!firstOk || !lastOk || to <= from || static_cast<int64_t>(to) - from >= kMaxPages)
        return false;
    series->prefix = first.stem;
    series->extension = first.extension;
    series->first = from;
    series->last = to;
    series->width = static_cast<int32_t>(first.digits.size());
    return true;
}

} // namespace orvia::automation
