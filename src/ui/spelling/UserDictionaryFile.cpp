#include "ui/spelling/UserDictionaryFile.h"

#include <QFile>
#include <QStringDecoder>

namespace orvia::ui {

namespace {

// A word fit for the list: no control character, not too long.
bool IsUserWord(const QString& word)
{
    if (word.isEmpty() || word.size() > kLongestUserWord)
        return false;
    for (const QChar c : word) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void TakeUserLine(const QByteArray& line, QStringList& words)
{
    // A line far beyond the longest word is skipped before decoding it.
    if (line.isEmpty() || line.size() > 4 * kLongestUserWord)
        return;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString word = QString(decoder.decode(line)).trimmed();
    if (decoder.hasError())
        return;
    if (IsUserWord(word))
        words.append(word);
}

} // namespace

QStringList ParseUserDictionary(const QByteArray& bytes)
{
    QStringList words;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    // A byte-order mark at the start is not part of the first word.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    for (qsizetype i = start; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        TakeUserLine(bytes.mid(start, i - start), words);
        if (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        TakeUserLine(bytes.mid(start), words);
    return words;
}

QStringList ReadUserDictionary(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return ParseUserDictionary(file.read(kLargestUserDictionary));
}

bool AppendUserWord(const QString& path, const QString& word)
{
    const QString trimmed = word.trimmed();
    if (path.isEmpty() || !IsUserWord(trimmed))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray line;
    // A last line without its end gets one first.
    if (file.size() > 0 && file.seek(file.size() - 1)) {
        const QByteArray last = file.read(1);
        if (last != "\n" && last != "\r")
            line = "\r\n";
    }
    line += trimmed.toUtf8() + "\r\n";
    return file.seek(file.size()) && file.write(line) == line.size() && file.flush();
}

} // namespace orvia::ui
