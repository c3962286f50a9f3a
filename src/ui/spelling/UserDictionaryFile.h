#pragma once

// The spell checks' user dictionaries ("*.u" files): one word a line, in
// UTF-8, lines ended by CR LF, LF or CR alone. Reading keeps what is sound
// in a damaged file: a line that is not valid UTF-8, holds a control
// character or is longer than a word can be is skipped, and the lines
// after it are read as usual. Appending writes the word and CR LF at the
// end of the file (made when missing).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvia::ui {

// The longest word the checks take, in UTF-16 units.
inline constexpr int kLongestUserWord = 254;
// The most of a file that is read; the rest of a larger one is ignored.
inline constexpr qint64 kLargestUserDictionary = 16 * 1024 * 1024;

// The words of a dictionary file's bytes, in file order, blanks around a
// word removed and empty lines left out.
QStringList ParseUserDictionary(const QByteArray& bytes);
// The words of the file; none when it cannot be read.
QStringList ReadUserDictionary(const QString& path);
// Appends the word as a line of its own (after a last line that lacks its
// end); false when the file cannot be written or the word is no word.
bool AppendUserWord(const QString& path, const QString& word);

} // namespace orvia::ui
