#include "ui/dialogs/GenericFileDialog.h"

#include "platform/prompt/PromptRequest.h"
#include "ui/dialogs/MyFileDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>

namespace {

// The caller's flags: "the file must exist" (open dialogs only).
constexpr uint32_t kGenericFileMustExist = 0x1000;

} // namespace

CGenericFileDialog::CGenericFileDialog(bool open, const QString& defaultExtension, const QString& fileName,
                                       uint32_t flags, const QString& filter, QWidget* parent, bool initialCheck,
                                       const QString& caption)
    : QFileDialog(parent), m_checked(initialCheck)
{
    setObjectName(QStringLiteral("CGenericFileDialog"));
    // Our own dialog: the check box goes below its list, on every desktop.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open && (flags & kGenericFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!defaultExtension.isEmpty())
        setDefaultSuffix(defaultExtension);
    const QStringList filters = CMyFileDialog::NameFiltersOf(filter);
    if (!filters.isEmpty())
        setNameFilters(filters);
    if (!fileName.isEmpty()) {
        const QFileInfo typed(fileName);
        if (typed.isAbsolute())
            setDirectory(typed.absolutePath());
        selectFile(typed.isAbsolute() ? typed.fileName() : fileName);
    }
    m_check = new QCheckBox(caption.isEmpty() ? QStringLiteral("Check") : caption, this);
    m_check->setObjectName(QString::number(kCheckBoxId));
    m_check->setChecked(initialCheck);
    m_check->setVisible(!caption.isEmpty());
    m_check->setEnabled(!caption.isEmpty());
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_check, grid->rowCount(), 0, 1, grid->columnCount());
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) { m_checked = on; });
}

int CGenericFileDialog::DoModal()
{
    m_path.clear();
    if (exec() != QDialog::Accepted)
        return orvia::IDCANCEL;
    const QStringList chosen = selectedFiles();
    m_path = chosen.isEmpty() ? QString() : chosen.first();
    return m_path.isEmpty() ? orvia::IDCANCEL : orvia::IDOK;
}

QString CGenericFileDialog::GetPathNameWide() const
{
    if (isVisible()) {
        const QStringList chosen = selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
    }
    return m_path;
}
