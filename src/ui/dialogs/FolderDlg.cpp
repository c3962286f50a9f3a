#include "ui/dialogs/FolderDlg.h"

#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr const char* kFolderDlgRootCaption = "Select Root Directory";
constexpr const char* kFolderDlgSubjectCaption = "Choose a new directory for ";

// The mount table writes blanks, tabs, new lines and backslashes as octal
// escapes ("\040").
QString UnescapedMountField(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value < 256) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QString::fromLocal8Bit(out);
}

bool FolderDlgInside(const QString& path, const QString& mountPoint)
{
    if (mountPoint == QLatin1String("/"))
        return true;
    return path == mountPoint || path.startsWith(mountPoint + u'/');
}

} // namespace

CFolderDlg::CFolderDlg(const QString& subject, const QString& start, QWidget* parent, const QString& mountTable)
    : QFileDialog(parent), m_mountTable(mountTable)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    if (!start.isEmpty())
        setDirectory(start);
    setWindowTitle(subject.isEmpty() ? QLatin1String(kFolderDlgRootCaption)
                                     : QLatin1String(kFolderDlgSubjectCaption) + subject);
    setLabelText(QFileDialog::LookIn, subject.isEmpty() ? QStringLiteral("Root -->") : QStringLiteral("Dir.  "));
    setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
    // Only folders are chosen: the name and type rows are not shown.
    for (const char* name : {"fileNameLabel", "fileNameEdit", "fileTypeLabel", "fileTypeCombo"}) {
        if (QWidget* row = findChild<QWidget*>(QLatin1String(name)))
            row->hide();
    }
}

bool CFolderDlg::IsOnOpticalDisc(const QString& folder, const QByteArray& mountTable)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString bestPoint;
    bool bestOptical = false;
    for (const QByteArray& line : mountTable.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 4)
            continue;
        const QString point = QDir::cleanPath(UnescapedMountField(fields.at(1)));
        if (!FolderDlgInside(path, point) || point.size() < bestPoint.size())
            continue;
        const QByteArray type = fields.at(2);
        const bool readOnly = fields.at(3).split(',').contains("ro");
        bestPoint = point;
        // A later line of the same mount point covers an earlier one.
        bestOptical = type == "iso9660" || (type == "udf" && readOnly);
    }
    return bestOptical;
}

QString CFolderDlg::ChosenFolder() const
{
    const QString shown = directory().absolutePath();
    for (const QString& selected : selectedFiles()) {
        const QFileInfo info(selected);
        if (info.isDir() && QDir::cleanPath(info.absoluteFilePath()) != QDir::cleanPath(shown))
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QDir::cleanPath(shown);
}

void CFolderDlg::accept()
{
    const QString chosen = ChosenFolder();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    QFile table(m_mountTable);
    if (table.open(QIODevice::ReadOnly) && IsOnOpticalDisc(chosen, table.readAll())) {
        orvia::PromptRequest request
            = orvia::PromptRequest::FromType(QStringLiteral("Can't write to a CDROM"), orvia::MB_ICONEXCLAMATION);
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return;
    }
    m_folder = chosen;
    QDialog::accept();
}

int CFolderDlg::DoModal()
{
    return exec() == QDialog::Accepted && !m_folder.isEmpty() ? orvia::IDOK : orvia::IDCANCEL;
}
