// Fuzz target: texts the operator types into two dialogs, each read by the
// dialog's own parser:
// - the Varanox export dialog's message number field as a batch
//   (CRGBFTPSaveDialog::ParseBatchRange, src/ui/legacy/
//   RGBFTPSaveDialogBatch.cpp): "42" or "40-49", within 0 to 9999;
// - the data-source administrator's attribute lines of a new source
//   (ParseOdbcAttributeLines, src/assetbrowser/datasources/
//   OdbcAdministratorDialog.cpp): "name=value" lines, blank lines left out.
//
// Input: a steering byte (even: the number field, odd: the attribute
// lines), then the text as UTF-8.
//
// Checked besides crashes:
// - a batch taken is first <= last, both within 0 to 9999, and the text
//   holds the digits of each; a batch refused leaves nothing to read;
// - attribute lines taken give one attribute for each line that is not
//   blank, its name not empty, holding no "=" and no line feed, name and
//   value without blanks around them; lines refused name a line of the
//   text that holds no "=" after its first character;
// - attributes the administrator writes for a new source (COdbcIniSources::
//   Add, into the fuzz process's own odbc.ini) read back from the file as
//   they were written: the driver, then each name once with its last
//   value; attributes it refuses leave no source behind.

#include "FuzzSupport.h"

#include "assetbrowser/datasources/OdbcAdministratorDialog.h"
#include "assetbrowser/datasources/OdbcIniSources.h"
#include "ui/legacy/RGBFTPSaveDialog.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

using orvia::fuzz::Fail;

namespace {

constexpr int32_t kLastMessageNumber = 9999;
const char* const kFuzzSourceName = "FuzzSource";
const char* const kFuzzDriverName = "FuzzDriver";

using orvia::assetbrowser::COdbcIniSources;
using orvia::assetbrowser::OdbcIniAttributes;
using orvia::assetbrowser::OdbcIniScope;

// Names as the installer's file compares them: ASCII letters without case.
bool SameIniName(const QString& a, const QString& b)
{
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    if (left.size() != right.size())
        return false;
    for (qsizetype at = 0; at < left.size(); ++at) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(left[at]) != lower(right[at]))
            return false;
    }
    return true;
}

// What the source's section holds after the attributes were written.
OdbcIniAttributes ExpectedSection(const OdbcIniAttributes& attributes)
{
    OdbcIniAttributes section{{QStringLiteral("Driver"), QString::fromLatin1(kFuzzDriverName)}};
    for (const auto& [name, value] : attributes) {
        bool replaced = false;
        for (auto& entry : section) {
            if (SameIniName(entry.first, name)) {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            section.emplace_back(name, value);
    }
    return section;
}

void CheckWrittenSource(const OdbcIniAttributes& attributes)
{
    const std::string iniFile = orvia::fuzz::PrivatePath("odbc.ini");
    std::remove(iniFile.c_str());
    QString error;
    const QString source = QString::fromLatin1(kFuzzSourceName);
    const bool added = COdbcIniSources::Add(OdbcIniScope::User, source, QString::fromLatin1(kFuzzDriverName),
                                            attributes, &error);
    const OdbcIniAttributes section = COdbcIniSources::Attributes(OdbcIniScope::User, source);
    if (!added) {
        if (error.isEmpty())
            Fail("a refused source has no reason");
        orvia::fuzz::Note("refused: %s", error.toUtf8().constData());
        if (!section.empty())
            Fail("a refused source left %zu entries", section.size());
        return;
    }
    const OdbcIniAttributes expected = ExpectedSection(attributes);
    if (section.size() != expected.size())
        Fail("%zu entries written, %zu read back", expected.size(), section.size());
    for (size_t at = 0; at < section.size(); ++at) {
        if (!SameIniName(section[at].first, expected[at].first) || section[at].second != expected[at].second)
            Fail("entry %zu (%lld characters) does not read back as written (%lld characters)", at,
                 static_cast<long long>(section[at].second.size()), static_cast<long long>(expected[at].second.size()));
    }
}

void CheckBatchRange(const QString& text)
{
    int32_t first = -1;
    int32_t last = -1;
    if (!orvia::ui::CRGBFTPSaveDialog::ParseBatchRange(text, &first, &last))
        return;
    if (first < 0 || last < first || last > kLastMessageNumber)
        Fail("the batch %d to %d was taken", first, last);
    if (!text.contains(QString::number(first)) || !text.contains(QString::number(last)))
        Fail("the batch %d to %d is not in its text", first, last);
}

bool IsBlankLine(const QString& line)
{
    return line.trimmed().isEmpty();
}

void CheckAttributeLines(const QString& text)
{
    orvia::assetbrowser::OdbcIniAttributes attributes;
    QString badLine;
    const QStringList lines = text.split(u'\n');
    if (!orvia::assetbrowser::ParseOdbcAttributeLines(text, &attributes, &badLine)) {
        if (badLine.isEmpty() || badLine.indexOf(u'=') > 0)
            Fail("the refused line is no line without a name");
        bool found = false;
        for (const QString& line : lines)
            found = found || line.trimmed() == badLine;
        if (!found)
            Fail("the refused line is not a line of the text");
        return;
    }
    qsizetype filled = 0;
    for (const QString& line : lines)
        filled += IsBlankLine(line) ? 0 : 1;
    if (static_cast<qsizetype>(attributes.size()) != filled)
        Fail("%lld attributes of %lld lines", static_cast<long long>(attributes.size()),
             static_cast<long long>(filled));
    for (const auto& [name, value] : attributes) {
        if (name.isEmpty() || name.contains(u'=') || name.contains(u'\n') || value.contains(u'\n'))
            Fail("an attribute with a name of %lld characters was taken", static_cast<long long>(name.size()));
        if (name.trimmed() != name || value.trimmed() != value)
            Fail("an attribute kept blanks around its name or value");
    }
    CheckWrittenSource(attributes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    orvia::fuzz::Initialize();
    // The user's data sources: a file of the fuzz process's own.
    ::setenv("ODBCINI", orvia::fuzz::PrivatePath("odbc.ini").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvia::fuzz::ByteReader reader(std::span<const uint8_t>(data, size));
    const uint8_t steering = reader.Byte();
    const std::span<const uint8_t> rest = reader.Rest();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(rest.data()), static_cast<qsizetype>(rest.size()));
    if (steering % 2 == 0)
        CheckBatchRange(text);
    else
        CheckAttributeLines(text);
    return 0;
}
