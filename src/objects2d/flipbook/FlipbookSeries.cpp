#include "objects2d/flipbook/FlipbookSeries.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvia {

namespace {

const char* const kSeriesFolderText = "Selected files must reside in the same directory.";
const char* const kSeriesExtensionText = "Selected files must have same extension.";
const char* const kSeriesLengthText = "File names must have the same length.";
const char* const kSeriesBaseText = "Selected files must contain the same non-numerical substring.";
const char* const kSeriesOrderText = "Ending file name must end with a larger number.";
const char* const kSeriesNotARunText = "The first and last file must be numbered files of one sequence.";

struct SeriesFileName
{
    QString folder;    // with its separator
    QString name;      // folder and name without the extension
    QString extension; // without the dot
    qsizetype digitsStart = 0;
};

qsizetype SeriesFolderEnd(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

bool SeriesDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

SeriesFileName SplitSeriesFileName(const QString& path)
{
    SeriesFileName split;
    const qsizetype folderEnd = SeriesFolderEnd(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype nameEnd = dot >= folderEnd ? dot : path.size();
    split.folder = path.left(folderEnd);
    split.name = path.left(nameEnd);
    split.extension = dot >= folderEnd ? path.mid(dot + 1) : QString();
    split.digitsStart = std::max(FlipbookSeries::FindTrailingDigits(split.name), folderEnd);
    return split;
}

// The number of the trailing digits (0 for none); false when there are more
// than a series may have.
bool SeriesNumber(const SeriesFileName& split, int32_t* number, int32_t* width)
{
    const QString digits = split.name.mid(split.digitsStart);
    *width = static_cast<int32_t>(digits.size());
    if (digits.size() > FlipbookSeries::kMaxDigits)
        return false;
    *number = digits.isEmpty() ? 0 : digits.toInt();
    return true;
}

} // namespace

qsizetype FlipbookSeries::FindTrailingDigits(const QString& text)
{
    qsizetype start = text.size();
    while (start > 0 && SeriesDigit(text[start - 1]))
        --start;
    return start;
}

QString FlipbookSeries::PrefixOf(const QString& file)
{
    const SeriesFileName split = SplitSeriesFileName(file);
    return split.name.left(split.digitsStart);
}

qsizetype FlipbookSeries::NumberStart(const QString& file, qsizetype* digits)
{
    const SeriesFileName split = SplitSeriesFileName(file);
    *digits = split.name.size() - split.digitsStart;
    return split.digitsStart;
}

bool FlipbookSeries::Parse(const QString& firstFile, const QString& lastFile, FlipbookSeries* series,
                           QString* reason)
{
    auto refuse = [reason](const char* text) {
        if (reason)
            *reason = QString::fromLatin1(text);
        return false;
    };
    const SeriesFileName first = SplitSeriesFileName(firstFile);
    const SeriesFileName last = SplitSeriesFileName(lastFile);
    if (first.folder != last.folder)
        return refuse(kSeriesFolderText);
    if (first.extension != last.extension)
        return refuse(kSeriesExtensionText);
    if (firstFile.size() != lastFile.size())
        return refuse(kSeriesLengthText);
    const QString base = first.name.left(first.digitsStart);
    if (last.digitsStart != first.digitsStart || last.name.left(last.digitsStart) != base)
        return refuse(kSeriesBaseText);
    int32_t from = 0;
    int32_t to = 0;
    int32_t width = 0;
    if (!SeriesNumber(first, &from, &width) || !SeriesNumber(last, &to, &width))
        return refuse(kSeriesNotARunText);
    if (from >= to)
        return refuse(kSeriesOrderText);
    // Beyond the dialog's rules: a flipbook reads its files by their numbers
    // and an extension, and holds at most kMaxPages of them.
    if (first.extension.isEmpty() || static_cast<int64_t>(to) - from >= kMaxPages)
        return refuse(kSeriesNotARunText);
    if (series) {
        series->folder = first.folder;
        series->prefix = base;
        series->extension = first.extension;
        series->first = from;
        series->last = to;
        series->width = width;
    }
    return true;
}

QString FlipbookSeries::FindLastFile(const QString& firstFile)
{
    if (firstFile.isEmpty())
        return {};
    const SeriesFileName first = SplitSeriesFileName(firstFile);
    const QString base = first.name.left(first.digitsStart).mid(first.folder.size());
    int32_t best = 0;
    int32_t width = 0;
    if (!SeriesNumber(first, &best, &width))
        return {};
    const QString firstName = firstFile.mid(first.folder.size());
    const QString pattern = base + QStringLiteral("*.") + first.extension;
    QDir folder(first.folder.isEmpty() ? QStringLiteral(".") : first.folder);
    QString lastFile;
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::CaseSensitive, QDir::Name)) {
        if (name == firstName || !name.startsWith(base))
            continue;
        const SeriesFileName candidate = SplitSeriesFileName(name);
        int32_t number = 0;
        int32_t digits = 0;
        if (candidate.digitsStart < base.size() || !SeriesNumber(candidate, &number, &digits))
            continue;
        if (number > best) {
            best = number;
            lastFile = first.folder + name;
        }
    }
    return lastFile;
}

} // namespace orvia
