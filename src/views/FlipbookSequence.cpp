#include "views/FlipbookSequence.h"

#include <algorithm>

namespace orvia::views {

namespace {

const char* const kFlipbookSameFolderText = "Selected files must reside in the same directory.";
const char* const kFlipbookNotARunText = "The first and last file must be numbered files of one sequence.";

struct FlipbookFileName
{
    QString folder;
    QString stem; // folder and name up to the number
    QString digits;
    QString extension;
};

qsizetype FlipbookFolderEnd(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

FlipbookFileName SplitFlipbookFileName(const QString& path)
{
    FlipbookFileName name;
    const qsizetype folderEnd = FlipbookFolderEnd(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype nameEnd = dot >= folderEnd ? dot : path.size();
    name.folder = path.left(folderEnd);
    name.extension = dot >= folderEnd ? path.mid(dot + 1) : QString();
    qsizetype digitsStart = nameEnd;
    while (digitsStart > folderEnd && path[digitsStart - 1].unicode() < 128 && path[digitsStart - 1].isDigit())
        --digitsStart;
    name.digits = path.mid(digitsStart, nameEnd - digitsStart);
    name.stem = path.left(digitsStart);
    return name;
}

} // namespace

bool FlipbookSequence::Derive(const QString& firstFile, const QString& lastFile, FlipbookSequence* sequence,
                              QString* reason)
{
    const FlipbookFileName first = SplitFlipbookFileName(firstFile);
    const FlipbookFileName last = SplitFlipbookFileName(lastFile);
    auto refuse = [reason](const char* text) {
        if (reason)
            *reason = QString::fromLatin1(text);
        return false;
    };
    if (first.folder.compare(last.folder, Qt::CaseInsensitive) != 0)
        return refuse(kFlipbookSameFolderText);
    if (first.digits.isEmpty() || first.digits.size() > kMaxDigits || first.digits.size() != last.digits.size()
        || first.extension.isEmpty() || first.stem.compare(last.stem, Qt::CaseInsensitive) != 0
        || first.extension.compare(last.extension, Qt::CaseInsensitive) != 0)
        return refuse(kFlipbookNotARunText);
    const int32_t from = first.digits.toInt();
    const int32_t to = last.digits.toInt();
    if (to < from || static_cast<int64_t>(to) - from >= kMaxImages)
        return refuse(kFlipbookNotARunText);
    if (sequence) {
        sequence->prefix = first.stem;
        sequence->extension = first.extension;
        sequence->first = from;
        sequence->last = to;
        sequence->width = static_cast<int32_t>(first.digits.size());
    }
    return true;
}

QString FlipbookSequence::BaseName() const
{
    return prefix.mid(FlipbookFolderEnd(prefix));
}

} // namespace orvia::views
