#include "automation/appproxies/OrviaVersion.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"
#include "automation/ports/RootObjectHost.h"
#include "platform/paths/PathService.h"

namespace orvia::automation {

namespace {

// The decimal number at `at` (an optional sign, then digits); false when
// no digit is there.
bool VersionNumberAt(const QString& text, qsizetype at, int32_t* value)
{
    qsizetype end = at;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    const qsizetype digits = end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 0x80)
        ++end;
    if (end == digits)
        return false;
    bool ok = false;
    const int32_t number = text.mid(at, end - at).toInt(&ok);
    if (ok)
        *value = number;
    return ok;
}

CDispatchMap MakeVersionMap()
{
    CDispatchMap map;
    AddReadOnly<COrviaVersion>(map, "VersionInfo", VT_BSTR, [](COrviaVersion& v) { return Variant::FromString(v.VersionInfo()); });
    // The entry that makes VersionInfo the object's value keeps its row, so
    // that the members after it keep their ids.
    AddReadOnly<COrviaVersion>(map, "_VersionValue", VT_BSTR, [](COrviaVersion& v) { return Variant::FromString(v.VersionInfo()); });
    AddReadOnly<COrviaVersion>(map, "Version", VT_BSTR, [](COrviaVersion& v) { return Variant::FromString(v.Version()); });
    AddReadOnly<COrviaVersion>(map, "MajorVersion", VT_I4, [](COrviaVersion& v) { return Variant::FromI4(v.MajorVersion()); });
    AddReadOnly<COrviaVersion>(map, "MinorVersion", VT_I4, [](COrviaVersion& v) { return Variant::FromI4(v.MinorVersion()); });
    AddReadOnly<COrviaVersion>(map, "Build", VT_I4, [](COrviaVersion& v) { return Variant::FromI4(v.Build()); });
    AddReadOnly<COrviaVersion>(map, "InstallationPath", VT_BSTR, [](COrviaVersion& v) { return Variant::FromString(v.InstallationPath()); });
    map.SetDefaultMember(QStringLiteral("VersionInfo"));
    return map;
}

} // namespace

VersionNumbers ParseVersionNumbers(const QString& versionText, const QString& commentText)
{
    VersionNumbers numbers;
    const qsizetype commentBlank = commentText.indexOf(QLatin1Char(' '));
    if (commentBlank >= 0)
        VersionNumberAt(commentText, commentBlank + 1, &numbers.build);
    const qsizetype dot = versionText.indexOf(QLatin1Char('.'));
    const qsizetype firstBlank = versionText.indexOf(QLatin1Char(' '));
    if (dot < 0 || firstBlank < 0)
        return numbers;
    // The last blank before the dot; the first blank when none lies before it.
    const qsizetype blank = firstBlank < dot ? versionText.lastIndexOf(QLatin1Char(' '), dot) : firstBlank;
    if (blank < dot)
        VersionNumberAt(versionText, blank + 1, &numbers.major);
    VersionNumberAt(versionText, dot + 1, &numbers.minor);
    return numbers;
}

void ProgramVersionTexts(QString* versionText, QString* commentText)
{
    const IRootObjectHost* host = RootObjectHost();
    const QString prefix = host ? host->VersionPrefix() : QString();
    *versionText = prefix + QStringLiteral("Version " ORVIA_VERSION_STRING);
    *commentText = QStringLiteral("Orvia for Linux");
}

COrviaVersion::COrviaVersion()
{
    QString version;
    QString comment;
    ProgramVersionTexts(&version, &comment);
    m_numbers = ParseVersionNumbers(version, comment);
}

const CDispatchMap& COrviaVersion::Map()
{
    static const CDispatchMap map = MakeVersionMap();
    return map;
}

QString COrviaVersion::VersionInfo()
{
    return RunMember(this, "COrviaVersion::VersionInfo", EntryLine("COrviaVersion::VersionInfo", this), [] {
        QString version;
        QString comment;
        ProgramVersionTexts(&version, &comment);
        return version + QLatin1Char(' ') + comment;
    });
}

QString COrviaVersion::Version()
{
    return RunMember(this, "COrviaVersion::Version", EntryLine("COrviaVersion::Version", this), [] {
        QString version;
        QString comment;
        ProgramVersionTexts(&version, &comment);
        return version;
    });
}

int32_t COrviaVersion::MajorVersion()
{
    return RunMember(this, "COrviaVersion::GetMajorVersion", EntryLine("COrviaVersion::GetMajorVersion", this),
                     [this] { return m_numbers.major; });
}

int32_t COrviaVersion::MinorVersion()
{
    return RunMember(this, "COrviaVersion::GetMinorVersion", EntryLine("COrviaVersion::GetMinorVersion", this),
                     [this] { return m_numbers.minor; });
}

int32_t COrviaVersion::Build()
{
    return RunMember(this, "COrviaVersion::GetBuild", EntryLine("COrviaVersion::GetBuild", this),
                     [this] { return m_numbers.build; });
}

QString COrviaVersion::InstallationPath()
{
    return RunMember(this, "COrviaVersion::InstallationPath", EntryLine("COrviaVersion::InstallationPath", this), [] {
        QString folder = QString::fromStdString(orvia::ServiceOrDefault<PathService>().ProgramFolder());
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder;
    });
}

} // namespace orvia::automation
