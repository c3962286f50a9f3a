#include "document/message/MessageNumberModel.h"

#include "platform/log/Logger.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include <utility>

namespace orvia {

namespace {

const QString kExtension = QStringLiteral(".orv");

bool IsDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

QString WithoutExtension(QString name)
{
    if (name.endsWith(kExtension, Qt::CaseInsensitive))
        name.chop(kExtension.size());
    return name;
}

} // namespace

CMessageNumberModel::CMessageNumberModel(QString folder, bool namedMode, int32_t searchCount,
                                         std::function<void(const QString&)> status)
    : m_folder(std::move(folder)), m_namedMode(namedMode), m_searchCount(searchCount), m_status(std::move(status))
{
}

void CMessageNumberModel::SetText(const QString& text)
{
    m_text = WithoutExtension(text);
}

QString CMessageNumberModel::GetMessageFileName(bool addExtension) const
{
    if (m_namedMode)
        return m_text;
    if (!addExtension) {
        QString name = m_text;
        return name.remove(kExtension, Qt::CaseInsensitive);
    }
    return m_text.contains(kExtension, Qt::CaseInsensitive) ? m_text : m_text + kExtension;
}

QString CMessageNumberModel::GetMessagePath() const
{
    QString name = GetMessageFileName(true);
    if (!name.contains(kExtension, Qt::CaseInsensitive))
        name += kExtension;
    return QDir(m_folder).filePath(name);
}

void CMessageNumberModel::LoadFileNames()
{
    CLogger::Instance().Log(1, "Main", "NextFile LoadFileMap");
    m_names.clear();
    const QDir folder(m_folder);
    const QStringList files =
        folder.entryList(QStringList{QStringLiteral("*.orv")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& file : files) {
        // ".orv" only (the filter also takes other cases of it).
        if (file.endsWith(kExtension, Qt::CaseInsensitive))
            m_names.append(WithoutExtension(file));
    }
    // Natural order: "news2" before "news10", case ignored; one fixed locale
    // so that the folder steps the same way whatever the machine's locale
    // (the C locale's collation has no numeric mode).
    QCollator natural{QLocale(QLocale::English, QLocale::UnitedStates)};
    natural.setNumericMode(true);
    natural.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_names.begin(), m_names.end(),
                     [&natural](const QString& a, const QString& b) { return natural.compare(a, b) < 0; });
}

bool CMessageNumberModel::NamesAFile(const QString& name) const
{
    return !m_folder.isEmpty() && QFileInfo(QDir(m_folder).filePath(WithoutExtension(name) + kExtension)).isFile();
}

QString CMessageNumberModel::GetDisplayName(const QString& name) const
{
    return m_hideExtensions ? WithoutExtension(name) : name;
}

// Step 2 back: the first file whose name begins with the text; a text of
// digits must not run on into a further digit ("100" is not "1005").
bool CMessageNumberModel::FindByPrefix(const QString& text)
{
    if (text.isEmpty())
        return false;
    const bool digits = IsDigits(text);
    for (const QString& name : m_names) {
        if (!name.startsWith(text, Qt::CaseInsensitive))
            continue;
        if (digits && name.size() > text.size() && name[text.size()].isDigit())
            continue;
        m_text = name;
        CLogger::Instance().Log(1, "Main", "Found %s in map", name.toUtf8().constData());
        return true;
    }
    return false;
}

// Step 3 back: the number counted down, one candidate at a time, at most
// the search count of numbers below the start: a loop, however deep the
// search count.
bool CMessageNumberModel::CountDown()
{
    bool ok = false;
    const qlonglong start = m_text.toLongLong(&ok);
    if (!ok || start < 0 || !IsDigits(m_text))
        return false;
    qsizetype zeros = 0;
    while (zeros + 1 < m_text.size() && m_text[zeros] == QLatin1Char('0'))
        ++zeros;
    const QString prefix = m_text.left(zeros);
    for (qlonglong candidate = start - 1; candidate >= 0 && start - candidate < m_searchCount; --candidate) {
        if (m_escaped && m_escaped())
            break;
        const QString text = prefix + QString::number(candidate);
        if (m_status)
            m_status(QStringLiteral("Searching for %1*...").arg(text));
        if (StepFrom(text, 0) || FindByPrefix(text)) {
            CLogger::Instance().Log(1, "Main", "Searched from %lld down to %lld in map", start, candidate);
            return true;
        }
    }
    return false;
}

bool CMessageNumberModel::PreviousFile(int32_t count)
{
    LoadFileNames();
    const QString text = WithoutExtension(m_text);
    bool found = StepFrom(text, -count) || FindByPrefix(text) || CountDown();
    if (!found && !m_names.isEmpty()) {
        m_text = m_names.back();
        CLogger::Instance().Log(1, "Main", "Search failed; chose last file %s", m_text.toUtf8().constData());
        found = true;
    }
    return found;
}

// Step 1: a bar naming an existing file moves `step` files on, wrapping.
bool CMessageNumberModel::StepFrom(const QString& text, int32_t step)
{
    const qsizetype index = m_names.indexOf(WithoutExtension(text));
    if (index < 0)
        return false;
    const qsizetype count = m_names.size();
    const qsizetype moved = ((index + step) % count + count) % count;
    m_text = m_names[moved];
    CLogger::Instance().Log(1, "Main", "File %s exists", m_text.toUtf8().constData());
    return true;
}

// Step 2: the first file whose name holds the digits followed by a further digit.
bool CMessageNumberModel::FindByDigits(const QString& digits)
{
    if (!IsDigits(digits))
        return false;
    for (const QString& name : m_names) {
        for (qsizetype at = name.indexOf(digits); at >= 0; at = name.indexOf(digits, at + 1)) {
            const qsizetype after = at + digits.size();
            if (after < name.size() && name[after].isDigit()) {
                m_text = name;
                CLogger::Instance().Log(1, "Main", "Found %s in map", name.toUtf8().constData());
                return true;
            }
        }
    }
    return false;
}

// Step 3: count the number up, keeping its leading zeros. Each candidate is
// tried once (a candidate that names a file is where the bar stops).
bool CMessageNumberModel::CountUp(int32_t step)
{
    (void)step;
    bool ok = false;
    const qlonglong start = m_text.toLongLong(&ok);
    if (!ok || start < 0)
        return false;
    qsizetype zeros = 0;
    while (zeros + 1 < m_text.size() && m_text[zeros] == QLatin1Char('0'))
        ++zeros;
    const QString prefix = m_text.left(zeros);
    for (qlonglong candidate = start + 1; candidate - start < m_searchCount; ++candidate) {
        const QString text = prefix + QString::number(candidate);
        if (m_status)
            m_status(QStringLiteral("Searching for %1*...").arg(text));
        if (StepFrom(text, 0) || FindByDigits(text)) {
            CLogger::Instance().Log(1, "Main", "Searched from %lld to %lld in map", start, candidate);
            return true;
        }
    }
    return false;
}

bool CMessageNumberModel::NextFile(int32_t step)
{
    LoadFileNames();
    const QString text = WithoutExtension(m_text);
    bool found = StepFrom(text, step) || FindByDigits(text) || CountUp(step);
    if (!found && !m_names.isEmpty()) {
        m_text = m_names.front();
        CLogger::Instance().Log(1, "Main", "Search failed; chose first file %s", m_text.toUtf8().constData());
        found = true;
    }
    CLogger::Instance().Log(1, "Main", "NextFile exiting");
    return found;
}

} // namespace orvia
