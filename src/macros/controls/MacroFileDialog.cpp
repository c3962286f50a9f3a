#include "macros/controls/MacroFileDialog.h"

#include "platform/prompt/PromptService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace orvia::macros {

namespace {

constexpr int kPlainMacroFilter = 2;
constexpr int kMacroDialogFontHeight = 14;
constexpr qsizetype kExtensionLength = 3;

// "Text (*.ext)|*.ext|" pairs as the dialog's name filters.
QStringList MacroNameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2)
        filters.append(parts.at(index));
    return filters;
}

// The first three characters after the first "." of a filter's pattern.
QString FilterExtension(const QString& filter)
{
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const qsizetype dot = filter.indexOf(QLatin1Char('.'), open < 0 ? 0 : open);
    return dot < 0 ? QString() : filter.mid(dot + 1, kExtensionLength);
}

} // namespace

CMacroFileDialog::CMacroFileDialog(bool open, const QString& defaultExtension, const QString& initialFile,
                                   bool overwritePrompt, const QString& filter, QWidget* parent)
    : QFileDialog(parent), m_initialFile(initialFile), m_ownOverwritePrompt(overwritePrompt)
{
    setObjectName(QStringLiteral("CMacroFileDialog"));
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setWindowTitle(QStringLiteral("Save Macros To"));
    setDefaultSuffix(defaultExtension);
    m_filters = MacroNameFilters(filter);
    setNameFilters(m_filters);
    if (!initialFile.isEmpty())
        selectFile(initialFile);
    m_globals = new QCheckBox(QStringLiteral("Save &Globals"), this);
    m_globals->setObjectName(QStringLiteral("SaveGlobals"));
    m_autoExecute = new QComboBox(this);
    m_autoExecute->setEditable(true);
    m_autoExecute->setObjectName(QStringLiteral("AutoExecute"));
    m_reset = new QCheckBox(QStringLiteral("Reset when loaded"), this);
    m_reset->setObjectName(QStringLiteral("Reset"));
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->hide();
    auto* label = new QLabel(QStringLiteral("Auto E&xecute"), this);
    label->setBuddy(m_autoExecute);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(m_globals, row, 0);
        grid->addWidget(label, row + 1, 0);
        grid->addWidget(m_autoExecute, row + 1, 1);
        grid->addWidget(m_reset, row + 2, 1);
        grid->addWidget(m_note, row + 3, 0, 1, grid->columnCount());
    }
    QFont face = font();
    face.setPixelSize(kMacroDialogFontHeight);
    setFont(face);
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& chosen) { OnTypeChanged(chosen); });
}

void CMacroFileDialog::SetFilterIndex(int index)
{
    if (index >= 1 && index <= m_filters.size())
        selectNameFilter(m_filters.at(index - 1));
}

int CMacroFileDialog::FilterIndex() const
{
    return static_cast<int>(m_filters.indexOf(selectedNameFilter())) + 1;
}

QString CMacroFileDialog::ChosenPath() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();
}

int CMacroFileDialog::exec()
{
    const bool plain = FilterIndex() == kPlainMacroFilter;
    m_autoExecute->clear();
    m_autoExecute->addItems(macroNames);
    m_autoExecute->setEditText(plain ? QString() : autoExecute);
    m_autoExecute->setEnabled(!plain);
    m_reset->setEnabled(!plain);
    m_reset->setChecked(reset);
    m_globals->setChecked(saveGlobals);
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    return QFileDialog::exec();
}

void CMacroFileDialog::OnTypeChanged(const QString& filter)
{
    const bool plain = m_filters.indexOf(filter) + 1 == kPlainMacroFilter;
    m_autoExecute->setEnabled(!plain);
    m_reset->setEnabled(!plain);
    const QString extension = FilterExtension(filter);
    if (extension.isEmpty())
        return;
    setDefaultSuffix(extension);
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name || name->text().isEmpty())
        return;
    const QString title = QFileInfo(name->text()).completeBaseName();
    if (!title.isEmpty())
        name->setText(title + QLatin1Char('.') + extension);
}

bool CMacroFileDialog::MayReplace(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (!promptForInitial && !m_initialFile.isEmpty()
        && QFileInfo(m_initialFile).absoluteFilePath().compare(path, Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& replaceable : replaceableWithoutAsking) {
        if (QFileInfo(replaceable).absoluteFilePath().compare(path, Qt::CaseInsensitive) == 0)
            return true;
    }
    PromptRequest request;
    request.text = QStringLiteral("%1 already exists\nDo you want to replace it?").arg(path);
    request.caption = QStringLiteral("Save As");
    request.buttons = PromptButtons::YesNo;
    request.icon = PromptIcon::Warning;
    return orvia::ServiceOrDefault<PromptService>().Prompt(request) == IDYES;
}

void CMacroFileDialog::accept()
{
    autoExecute = m_autoExecute->currentText();
    reset = m_reset->isChecked();
    saveGlobals = m_globals->isChecked();
    if (m_ownOverwritePrompt && acceptMode() == QFileDialog::AcceptSave) {
        QString path = ChosenPath();
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix();
        if (!path.isEmpty() && !MayReplace(path))
            return;
    }
    QFileDialog::accept();
}

} // namespace orvia::macros
