#include "macros/editor/MacroFileForm.h"

#include "platform/codepages/CodePage.h"

#include <QFileInfo>

#include <string>

namespace orvia::macros {

namespace {

constexpr char kMacroMagicFirst = '\'';
constexpr char kMacroMagicSecond = 'M';
constexpr int kMacroFileVersion = 1;
constexpr const char* kMacroFirstLine = "'M01  !!! DO NOT EDIT THE FIRST 4 LINES OF THIS FILE !!!\r\n";
constexpr const char* kMacroCharsetAnsi = "'CHARSET:ANSI\r\n";
constexpr const char* kMacroCharsetUnicode = "'CHARSET:UNICODE\r\n";
const QString kMacroUnicodeLine = QStringLiteral("'CHARSET:UNICODE");
const QString kMacroOnLoadKey = QStringLiteral("'ONLOAD:");
const QString kMacroResetKey = QStringLiteral("'RESET:");
const QString kMacroResetYes = QStringLiteral("YES");

// Reads one header line from `at` up to its LF (a CR before it dropped).
QString TakeHeaderLine(const QByteArray& bytes, qsizetype& at)
{
    const qsizetype lineFeed = bytes.indexOf('\n', at);
    const qsizetype end = lineFeed < 0 ? bytes.size() : lineFeed;
    qsizetype textEnd = end;
    if (textEnd > at && bytes.at(textEnd - 1) == '\r')
        --textEnd;
    const QString line = Cp1252ToUtf16(std::string_view(bytes.constData() + at, static_cast<size_t>(textEnd - at)));
    at = lineFeed < 0 ? bytes.size() : lineFeed + 1;
    return line;
}

QString Utf16LeText(const QByteArray& bytes, qsizetype at)
{
    const qsizetype units = (bytes.size() - at) / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype unit = 0; unit < units; ++unit) {
        const auto low = static_cast<unsigned char>(bytes.at(at + unit * 2));
        const auto high = static_cast<unsigned char>(bytes.at(at + unit * 2 + 1));
        text[unit] = QChar(static_cast<char16_t>(low | (high << 8)));
    }
    return text;
}

void AppendUtf16Le(QByteArray& bytes, const QString& text)
{
    for (QChar unit : text) {
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
        bytes.append(static_cast<char>(unit.unicode() >> 8));
    }
}

} // namespace

MacroFileContents ReadHeaderMacroFile(const QByteArray& bytes)
{
    MacroFileContents contents;
    if (bytes.size() < 2 || bytes.at(0) != kMacroMagicFirst || bytes.at(1) != kMacroMagicSecond) {
        contents.status = MacroFileStatus::InvalidMacroFile;
        return contents;
    }
    // The version: two digit characters, tens first.
    const int tens = bytes.size() > 2 ? static_cast<unsigned char>(bytes.at(2)) - '0' : -'0';
    const int units = bytes.size() > 3 ? static_cast<unsigned char>(bytes.at(3)) - '0' : -'0';
    if (tens * 10 + units != kMacroFileVersion) {
        contents.status = MacroFileStatus::UnexpectedVersion;
        return contents;
    }
    qsizetype at = 4;
    (void)TakeHeaderLine(bytes, at);
    const QString charset = TakeHeaderLine(bytes, at);
    contents.unicode = charset.left(kMacroUnicodeLine.size()).compare(kMacroUnicodeLine, Qt::CaseInsensitive) == 0;
    const QString onLoad = TakeHeaderLine(bytes, at);
    if (const qsizetype key = onLoad.indexOf(kMacroOnLoadKey); key >= 0)
        contents.onLoad = onLoad.mid(key + kMacroOnLoadKey.size());
    const QString reset = TakeHeaderLine(bytes, at);
    if (const qsizetype key = reset.indexOf(kMacroResetKey); key >= 0)
        contents.reset = reset.mid(key + kMacroResetKey.size(), kMacroResetYes.size())
                             .compare(kMacroResetYes, Qt::CaseInsensitive) == 0;
    if (contents.unicode)
        contents.text = Utf16LeText(bytes, at);
    else
        contents.text = Cp1252ToUtf16(std::string_view(bytes.constData() + at, static_cast<size_t>(bytes.size() - at)));
    return contents;
}

QByteArray WriteHeaderMacroFile(const QString& onLoad, bool reset, const QString& text)
{
    bool lossy = false;
    const std::string ansiText = Utf16ToCp1252(text, &lossy);
    bool nameLossy = false;
    const std::string ansiName = Utf16ToCp1252(onLoad, &nameLossy);
    const bool unicode = lossy || nameLossy;
    QByteArray bytes(kMacroFirstLine);
    bytes += unicode ? kMacroCharsetUnicode : kMacroCharsetAnsi;
    // The header lines stay single-byte; a name they cannot hold is kept
    // as close as they allow (macro names are plain letters and digits).
    bytes += "'ONLOAD:";
    bytes += QByteArray::fromStdString(ansiName);
    bytes += "\r\n'RESET:";
    bytes += reset ? "YES" : "NO";
    bytes += "\r\n";
    if (unicode)
        AppendUtf16Le(bytes, text);
    else
        bytes += QByteArray::fromStdString(ansiText);
    return bytes;
}

QString ReadPlainMacroFile(const QByteArray& bytes)
{
    return Cp1252ToUtf16(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

QByteArray WritePlainMacroFile(const QString& text, bool* lossy)
{
    return QByteArray::fromStdString(Utf16ToCp1252(text, lossy));
}

bool IsMacroFileName(const QString& path)
{
    return path.isEmpty() || QFileInfo(path).suffix().compare(QStringLiteral("omx"), Qt::CaseInsensitive) == 0;
}

bool HasMacroCode(const QString& text)
{
    bool inComment = false;
    for (QChar unit : text) {
        if (unit == QLatin1Char('\r') || unit == QLatin1Char('\n')) {
            inComment = false;
            continue;
        }
        if (inComment || unit == QLatin1Char(' ') || unit == QLatin1Char('\t'))
            continue;
        if (unit == QLatin1Char('\''))
            inComment = true;
        else
            return true;
    }
    return false;
}

} // namespace orvia::macros
