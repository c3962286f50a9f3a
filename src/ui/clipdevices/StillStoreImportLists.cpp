// The still import dialog's lists: the volumes of the store with the
// summary of the current one, the pages of stills, the thumbnail preview and
// the header popup.

#include "ui/clipdevices/StillStoreImportDlg.h"

#include "devices/stillstore/StillStoreFtpFile.h"
#include "ui/clipdevices/DeviceDialogWaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kListSummaryWord = "file(s)";
constexpr const char* kListUnknownSummary = "?? file(s)";
constexpr const char* kListNoFiles = "No files returned!\n";

// "%d.%d.%d" at the start of an entry, as the scan reads it.
bool BeginsWithStillId(const std::string& text)
{
    int volume = 0;
    int number = 0;
    int part = 0;
    return std::sscanf(text.c_str(), "%d.%d.%d", &volume, &number, &part) == 3;
}

QString HeaderLine(const char* label, const QString& value)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(label), value);
}

} // namespace

void CStillStoreImportDlg::SelectLocation()
{
    const QString location = m_location->currentText();
    if (location.isEmpty() || !m_connection)
        return;
    if (location[0].isDigit())
        m_volume = location[0].digitValue();
    m_connection->SetVolume(m_volume);
}

void CStillStoreImportDlg::SetStillKind()
{
    m_filter.kind = 2;
    const QVariant kind = m_imageType->currentData();
    if (kind.isValid())
        m_filter.kind = kind.toInt();
}

void CStillStoreImportDlg::GenerateVolumeList()
{
    const CDeviceDialogWaitCursor wait;
    m_status->setText(QStringLiteral("Generating volume list for ") + m_hosts->currentText().trimmed());
    if (!OpenConnection())
        return;
    SelectLocation();
    SetStillKind();
    if (!m_connection->DirList(m_filter))
        ShowFailure(QStringLiteral("Volume List Failed!"));
    const int32_t count = m_connection->FileListSize();
    if (count == 0) {
        m_summary = QString::fromLatin1(kListUnknownSummary);
        return;
    }
    m_generateVolumes->setChecked(false);
    std::string last;
    m_connection->FileListName(count - 1, last);
    int32_t volumes = count;
    if (QString::fromStdString(last).contains(QLatin1String(kListSummaryWord))) {
        m_summary = QString::fromStdString(last).trimmed();
        volumes = count - 1;
        if (m_listStart < 0)
            m_status->setText(QStringLiteral("%1 on volume %2").arg(m_summary, m_location->currentText()));
        else
            m_status->setText(QStringLiteral("%1 thru %2 of %3 listed")
                                  .arg(m_listStart)
                                  .arg(m_listStart + m_listMax->value())
                                  .arg(m_summary));
    } else {
        m_summary = QString::fromLatin1(kListUnknownSummary);
    }
    FillVolumes(volumes);
}

void CStillStoreImportDlg::FillVolumes(int32_t volumes)
{
    const QSignalBlocker quiet(m_location);
    m_location->clear();
    bool selected = false;
    for (int32_t index = 0; index < volumes; ++index) {
        std::string text;
        if (!m_connection->FileListName(index, text))
            break;
        const QString entry = QString::fromStdString(text).trimmed();
        if (entry.isEmpty())
            continue;
        const int digit = entry[0].isDigit() ? entry[0].digitValue() : -1;
        m_location->addItem(entry, digit >= 0 ? QVariant(digit) : QVariant());
        if (digit >= 0 && digit == m_volume && !selected) {
            m_location->setCurrentIndex(m_location->count() - 1);
            selected = true;
        }
    }
    if (!selected && m_location->count() > 0) {
        m_location->setCurrentIndex(0);
        const QString first = m_location->itemText(0);
        if (first[0].isDigit())
            m_volume = first[0].digitValue();
    }
}

void CStillStoreImportDlg::OnListNext()
{
    m_listStart = m_listStart >= 0 ? m_listStart + m_listMax->value() : 0;
    ListStills();
}

void CStillStoreImportDlg::OnListPrev()
{
    m_listStart = std::max(m_listStart - m_listMax->value(), 0);
    ListStills();
}

void CStillStoreImportDlg::ListStills()
{
    const CDeviceDialogWaitCursor wait;
    m_stills->clear();
    if (!OpenConnection())
        return;
    SelectLocation();
    SetStillKind();
    m_connection->SetFilter(m_filter);
    const int listMax = m_listMax->value();
    const int32_t requested = m_connection->GenerateFileList(std::max(m_listStart, 0), listMax, 0);
    const int32_t count = m_connection->FileListSize();
    if (count == 0 && !requested) {
        m_listStart = -1;
        m_status->setText(QString::fromLatin1(kListNoFiles));
        ShowFailure(QStringLiteral("List Failed!"));
        return;
    }
    m_stills->setSortingEnabled(true);
    m_stills->sortByColumn(0, Qt::AscendingOrder);
    for (int32_t index = 0; index < count; ++index) {
        std::string text;
        if (!m_connection->FileListName(index, text))
            break;
        // A long answer may carry more than stills: only identifiers then.
        if (text.empty() || (count > listMax && !BeginsWithStillId(text)))
            continue;
        AddStillEntry(index, QString::fromStdString(text));
    }
    m_stills->setSortingEnabled(false);
    if (count == 0) {
        m_listStart = -1;
        m_status->setText(QString::fromLatin1(kListNoFiles));
        return;
    }
    const int start = std::max(m_listStart, 0);
    if (m_summary.isEmpty())
        m_status->setText(QStringLiteral("%1 (%2 thru %3) listed").arg(count).arg(start + 1).arg(start + count));
    else
        m_status->setText(QStringLiteral("%1 (%2 thru %3) of %4 listed")
                              .arg(count)
                              .arg(start + 1)
                              .arg(start + count)
                              .arg(m_summary));
}

void CStillStoreImportDlg::AddStillEntry(int32_t index, const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[\t\n\"]"));
    QStringList pieces = text.split(separators, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        pieces = {text};
    auto* item = new QTreeWidgetItem;
    for (int column = 0; column < m_stills->columnCount() && column < pieces.size(); ++column)
        item->setText(column, pieces[column]);
    item->setData(0, Qt::UserRole, index);
    m_stills->addTopLevelItem(item);
}

void CStillStoreImportDlg::OnShowThumbnail()
{
    m_preview->setPixmap(QPixmap());
    m_preview->setText(QStringLiteral("Preview Window"));
    m_thumbnailWidth = m_thumbnailHeight = m_thumbnailDepth = 0;
    QTreeWidgetItem* item = m_stills->currentItem();
    if (!m_showThumbnail->isChecked() || !item || !item->isSelected() || !OpenConnection())
        return;
    const CDeviceDialogWaitCursor wait;
    const QString name = item->text(0);
    m_status->setText(QStringLiteral("Retrieving thumbnail for ") + name);
    SelectLocation();
    std::string path;
    QImage thumbnail;
    if (m_connection->GetThumbnail(name.toStdString(), path)) {
        thumbnail = QImage(QString::fromStdString(path));
        QFile::remove(QString::fromStdString(path));
    }
    // A damaged thumbnail shows nothing, as a missing one does.
    if (thumbnail.isNull()) {
        m_status->setText(QStringLiteral("Could not retrieve thumbnail for ") + name);
        return;
    }
    m_thumbnailWidth = thumbnail.width();
    m_thumbnailHeight = thumbnail.height();
    m_thumbnailDepth = thumbnail.depth();
    m_preview->setPixmap(QPixmap::fromImage(thumbnail).scaled(m_preview->size(), Qt::KeepAspectRatio));
    m_status->setText(
        QStringLiteral("%1 x %2 thumbnail retrieved for %3").arg(m_thumbnailWidth).arg(m_thumbnailHeight).arg(name));
}

QStringList CStillStoreImportDlg::HeaderLines(const QString& id)
{
    orvia::stillstore::StillHeader header;
    if (id.isEmpty() || !OpenConnection())
        return {};
    SelectLocation();
    if (!m_connection->GetHeader(id.toStdString(), &header))
        return {};
    const QString updated =
        header.updated > 0 ? QDateTime::fromSecsSinceEpoch(header.updated).toString(Qt::ISODate) : QString();
    return {HeaderLine("File ID ", id),
            HeaderLine("Volume ", QString::number(header.volume)),
            HeaderLine("Size ", QStringLiteral("%1 x %2").arg(header.width).arg(header.height)),
            HeaderLine("Owner ", QString::fromStdString(header.owner)),
            HeaderLine("Category ", QString::fromStdString(header.category)),
            HeaderLine("Descrip ", QString::fromStdString(header.description)),
            HeaderLine("Updated ", updated)};
}

void CStillStoreImportDlg::ShowHeaderMenu(const QPoint& at)
{
    QTreeWidgetItem* item = m_stills->itemAt(at);
    if (!item)
        return;
    const QStringList lines = HeaderLines(item->text(0));
    if (lines.isEmpty())
        return;
    QMenu menu(this);
    for (const QString& line : lines)
        menu.addAction(line)->setEnabled(false);
    menu.exec(QCursor::pos());
}
