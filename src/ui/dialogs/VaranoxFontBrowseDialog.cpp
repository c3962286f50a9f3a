#include "ui/dialogs/VaranoxFontBrowseDialog.h"

#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/dialogs/VaranoxFontFile.h"
#include "ui/dialogs/VaranoxFontListCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

const char* const kVaranoxTransKey = "VnxTrans";
const char* const kVaranoxFontList = "FontDir";
constexpr int kVaranoxFolderTextLimit = 260;

QString VaranoxListKey(const QString& listName)
{
    return QString::fromLatin1(kVaranoxTransKey) + QLatin1Char('\\') + listName;
}

QString VaranoxValueName(int index, const QString& listName)
{
    return QStringLiteral("%1 %2").arg(listName).arg(index);
}

} // namespace

bool CVaranoxFontBrowseDialog::ReadTransSetting(int index, const QString& listName, QString* text)
{
    const auto value = orvia::ServiceOrDefault<CRegistryStore>().GetValue(VaranoxListKey(listName), VaranoxValueName(index, listName));
    if (!value)
        return false;
    *text = value->text;
    return true;
}

bool CVaranoxFontBrowseDialog::WriteTransSetting(int index, const QString& listName, const QString& text)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString key = VaranoxListKey(listName);
    store.CreateKey(key);
    return store.SetString(key, VaranoxValueName(index, listName), text);
}

CVaranoxFontBrowseDialog::CVaranoxFontBrowseDialog(QWidget* parent, bool* openFlag, FontChosen chosen)
    : QDialog(parent), m_openFlag(openFlag), m_chosen(std::move(chosen))
{
    setWindowTitle(QStringLiteral("Browse For Varanox! Fonts"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* layout = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("&Font Directory"), this);
    m_folders = new QComboBox(this);
    m_folders->setEditable(true);
    m_folders->setInsertPolicy(QComboBox::NoInsert);
    m_folders->lineEdit()->setMaxLength(kVaranoxFolderTextLimit);
    label->setBuddy(m_folders);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    auto* refresh = new QPushButton(QStringLiteral("&Refresh List"), this);
    m_list = new CVaranoxFontListCtrl(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_folders, 0, 1);
    layout->addWidget(browse, 0, 2);
    layout->addWidget(refresh, 0, 3);
    layout->addWidget(m_list, 1, 0, 1, 4);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    resize(560, 360);

    const QString listName = QString::fromLatin1(kVaranoxFontList);
    for (int index = 0; index < kRememberedFolders; ++index) {
        QString folder;
        if (ReadTransSetting(index, listName, &folder))
            m_folders->addItem(folder);
    }
    m_folders->setCurrentIndex(m_folders->count() > 0 ? 0 : -1);
    connect(m_folders, &QComboBox::activated, this, [this](int) { FillList(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(refresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { ChooseFont(m_list->indexOfTopLevelItem(item)); });
    FillList();
    show();
}

CVaranoxFontBrowseDialog::~CVaranoxFontBrowseDialog()
{
    if (m_saveFolders)
        SaveFolderList();
    if (m_openFlag)
        *m_openFlag = false;
}

void CVaranoxFontBrowseDialog::FillList()
{
    const QString folder = m_folders->currentIndex() >= 0 ? m_folders->currentText() : QString();
    if (folder.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->setSortingEnabled(false);
    m_list->clear();
    const QDir dir(folder);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto header = orvia::ui::VaranoxFontHeader::ReadFile(file.absoluteFilePath());
        if (header)
            m_list->AddFont(file.absoluteFilePath(), file.fileName(), header->firstName, header->secondName);
    }
    m_list->setSortingEnabled(true);
    QApplication::restoreOverrideCursor();
}

bool CVaranoxFontBrowseDialog::SetFolder(QString path)
{
    if (path.endsWith(QLatin1Char('/')) && path.size() > 1)
        path.chop(1);
    if (!QFileInfo(path).isDir()) {
        orvia::PromptRequest request;
        request.text = path + QStringLiteral("is not a directory!");
        request.icon = orvia::PromptIcon::Warning;
        orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
        return false;
    }
    const int existing = m_folders->findText(path, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (existing >= 0)
        m_folders->removeItem(existing);
    m_folders->insertItem(0, path);
    m_folders->setCurrentIndex(0);
    m_foldersChanged = true;
    FillList();
    return true;
}

void CVaranoxFontBrowseDialog::ChooseFont(int row)
{
    const QString path = CVaranoxFontListCtrl::PathOf(m_list->topLevelItem(row));
    if (path.isEmpty())
        return;
    if (m_chosen)
        m_chosen(path);
    if (m_foldersChanged)
        m_saveFolders = true;
}

void CVaranoxFontBrowseDialog::SaveFolderList()
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString listName = QString::fromLatin1(kVaranoxFontList);
    for (int index = 0; index < kRememberedFolders; ++index)
        store.DeleteValue(VaranoxListKey(listName), VaranoxValueName(index, listName));
    const int count = std::min(m_folders->count(), kRememberedFolders);
    for (int index = 0; index < count; ++index)
        WriteTransSetting(index, listName, m_folders->itemText(index));
}

void CVaranoxFontBrowseDialog::OnRefresh()
{
    const QString text = m_folders->currentText().left(kVaranoxFolderTextLimit);
    if (!text.isEmpty())
        SetFolder(text);
}

void CVaranoxFontBrowseDialog::OnBrowse()
{
    const QString current = m_folders->currentText();
    const QString start = QFileInfo(current).isDir() ? current : QString();
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Varanox Font Directory"), start);
    if (!folder.isEmpty())
        SetFolder(folder);
}
