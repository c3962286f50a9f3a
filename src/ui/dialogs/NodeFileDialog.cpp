#include "ui/dialogs/NodeFileDialog.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {

const char* const kNodeFileFilter = "Orvia Node Object File (*.orn)";
const char* const kNodeFileSuffix = "orn";

} // namespace

CNodeFileDialog::CNodeFileDialog(Kind kind, const QString& folder, QWidget* parent)
    : QFileDialog(parent, kind == Kind::Export ? QStringLiteral("Export Orvia Node Object")
                                               : QStringLiteral("Recall Orvia Node Object"),
                  folder)
{
    // The check box lives in the dialog's own layout.
    setOption(QFileDialog::DontUseNativeDialog);
    setNameFilter(QString::fromLatin1(kNodeFileFilter));
    setDefaultSuffix(QString::fromLatin1(kNodeFileSuffix));
    if (kind == Kind::Import) {
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        return;
    }
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptSave);
    m_exportAll = new QCheckBox(QStringLiteral("Export all Transitions"), this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_exportAll, grid->rowCount(), 0, 1, grid->columnCount());
}

void CNodeFileDialog::SetExportAllTransitions(bool on)
{
    if (m_exportAll)
        m_exportAll->setChecked(on);
}

bool CNodeFileDialog::ExportAllTransitions() const
{
    return m_exportAll && m_exportAll->isChecked();
}

void CNodeFileDialog::SetConfirmOverwrite(bool ask)
{
    setOption(QFileDialog::DontConfirmOverwrite, !ask);
}

QString CNodeFileDialog::ChosenFile() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}
