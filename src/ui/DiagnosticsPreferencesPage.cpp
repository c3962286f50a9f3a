#include "ui/DiagnosticsPreferencesPage.h"

#include "core/crash/CrashHandler.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptRequest.h"
#include "platform/prompt/PromptService.h"
#include "ui/dialogs/FolderDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace orvia {

namespace {

struct DumpLevel
{
    const char* name;
    uint32_t flags;
};

constexpr std::array<DumpLevel, 5> kDumpLevels = {{
    {"Default", 0x1},
    {"Minimal", 0x0},
    {"Small", 0x50},
    {"Medium", 0x1A25},
    {"Large", 0x1826},
}};
constexpr int kCustomLevel = 5;

struct DumpFlag
{
    const char* name;
    uint32_t bit;
};

constexpr std::array<DumpFlag, 19> kDumpFlags = {{
    {"Dump Data Segments", 0x1},
    {"Dump Full Memory", 0x2},
    {"Dump Handle Data", 0x4},
    {"Filter Memory", 0x8},
    {"Scan Memory", 0x10},
    {"Dump Unloaded Modules", 0x20},
    {"Dump Indirect References", 0x40},
    {"Filter Module Paths", 0x80},
    {"Dump Process/Thread Data", 0x100},
    {"Dump Read/Write Memory", 0x200},
    {"Skip Optional Data", 0x400},
    {"Dump Memory State", 0x800},
    {"Dump Thread State", 0x1000},
    {"Dump Code Segments", 0x2000},
    {"Skip Auxiliary State", 0x4000},
    {"Dump Auxiliary State", 0x8000},
    {"Dump Write Copy Memory", 0x10000},
    {"Skip Inaccessible Memory", 0x20000},
    {"Dump Security Tokens", 0x40000},
}};

constexpr std::array<const char*, CDiagnosticsPreferencesPage::kTriggerCount> kTriggerNames = {
    "Any Win32 Exception",          "Unhandled Win32 Exception",      "Unhandled C++ Exception",
    "Pure Virtual Function Call",   "CRT Invalid Parameter",          "Memory allocation failure",
    "Abnormal Termination Signal",  "Floating Point Exception Signal", "Illegal Instruction Signal",
    "External Interrupt Signal",    "Segmentation Fault Signal",      "Termination Request Signal",
};

constexpr uint32_t kDumpBits = 0x1FFF;      // bits 0 to 11 and "Prevent Duplicate Dumps"
constexpr uint32_t kPreventDuplicates = 0x1000;
constexpr int kExitShift = 16;
constexpr uint32_t kExitBits = 0xFFFu << kExitShift;

void ShowRefusal(const char* what)
{
    const QString text = QStringLiteral("The running crash dump service does not allow a custom %1.\n"
                                        "Use the crash dump service in the program folder instead.")
                             .arg(QString::fromLatin1(what));
    orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(text, MB_OK | MB_ICONWARNING));
}

// The folder without a trailing separator, except a root.
QString StartFolder(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

CrashDumpSettings CrashDumpSettings::ProcessHandler()
{
    CrashDumpSettings settings;
    settings.getEnabled = [] { return CCrashHandler::GetEnabled(); };
    settings.setEnabled = [](uint32_t on) { CCrashHandler::SetEnabled(on); };
    settings.getFolder = [] { return CCrashHandler::GetDumpFolder(); };
    settings.setFolder = [](const std::string& folder) { return CCrashHandler::SetDumpFolder(folder); };
    settings.getFlags = [] { return CCrashHandler::GetFlags(); };
    settings.setFlags = [](uint32_t flags) { return CCrashHandler::SetFlags(flags); };
    settings.getTriggers = [] { return CCrashHandler::GetTriggers(); };
    settings.setTriggers = [](uint32_t word) { CCrashHandler::SetTriggers(word); };
    return settings;
}

CDiagnosticsPreferencesPage::CDiagnosticsPreferencesPage(CrashDumpSettings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("Diagnostics"));
    m_enable = new QCheckBox(QStringLiteral("Enable Dump Files"));
    m_folder = new QLineEdit;
    m_browse = new QPushButton(QStringLiteral("..."));
    m_clean = new QPushButton(QStringLiteral("Clean"));
    m_level = new QComboBox;
    for (const DumpLevel& level : kDumpLevels)
        m_level->addItem(QString::fromLatin1(level.name));
    m_level->addItem(QStringLiteral("Custom"));
    m_flags = new QListWidget;
    m_flags->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const DumpFlag& flag : kDumpFlags) {
        auto* item = new QListWidgetItem(QString::fromLatin1(flag.name), m_flags);
        item->setData(Qt::UserRole, flag.bit);
    }
    m_flags->installEventFilter(this);

    auto* triggers = new QGridLayout;
    triggers->addWidget(new QLabel(QStringLiteral("Dump")), 0, 1);
    triggers->addWidget(new QLabel(QStringLiteral("Exit")), 0, 2);
    for (int i = 0; i < kTriggerCount; ++i) {
        triggers->addWidget(new QLabel(QString::fromLatin1(kTriggerNames[i])), i + 1, 0);
        m_dump[i] = new QCheckBox;
        m_exit[i] = new QCheckBox;
        triggers->addWidget(m_dump[i], i + 1, 1);
        triggers->addWidget(m_exit[i], i + 1, 2);
        connect(m_dump[i], &QCheckBox::clicked, this, [this] { ApplyDumpTriggers(); });
        connect(m_exit[i], &QCheckBox::clicked, this, [this] { ApplyExitTriggers(); });
    }
    m_noDuplicates = new QCheckBox(QStringLiteral("Prevent Duplicate Dumps"));
    connect(m_noDuplicates, &QCheckBox::clicked, this, [this] { ApplyDumpTriggers(); });
    triggers->addWidget(m_noDuplicates, kTriggerCount + 1, 0, 1, 3);

    connect(m_enable, &QCheckBox::clicked, this, [this](bool on) {
        m_settings.setEnabled(on ? 1 : 0);
        FollowEnabled(on);
    });
    connect(m_folder, &QLineEdit::editingFinished, this, [this] {
        if (!m_refreshing)
            ApplyFolder(m_folder->text());
    });
    connect(m_browse, &QPushButton::clicked, this, [this] { ChooseFolder(); });
    connect(m_clean, &QPushButton::clicked, this, [this] { CleanDumpFiles(); });
    connect(m_level, &QComboBox::activated, this, [this](int index) { LevelChosen(index); });
    connect(m_flags, &QListWidget::itemSelectionChanged, this, [this] { FlagsSelected(); });

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder);
    folderRow->addWidget(m_browse);
    folderRow->addWidget(m_clean);
    auto* left = new QVBoxLayout;
    left->addWidget(m_enable);
    left->addWidget(new QLabel(QStringLiteral("Dump Folder")));
    left->addLayout(folderRow);
    left->addWidget(new QLabel(QStringLiteral("Dump Level")));
    left->addWidget(m_level);
    left->addWidget(new QLabel(QStringLiteral("Dump Flags")));
    left->addWidget(m_flags);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(triggers);
    Refresh();
}

void CDiagnosticsPreferencesPage::Refresh()
{
    m_refreshing = true;
    const bool on = m_settings.getEnabled() != 0;
    m_enable->setChecked(on);
    m_folder->setText(QString::fromStdString(m_settings.getFolder()));
    ShowFlags(m_settings.getFlags());
    const uint32_t triggers = m_settings.getTriggers();
    for (int i = 0; i < kTriggerCount; ++i) {
        m_dump[i]->setChecked((triggers & (1u << i)) != 0);
        m_exit[i]->setChecked((triggers & (1u << (i + kExitShift))) != 0);
    }
    m_noDuplicates->setChecked((triggers & kPreventDuplicates) != 0);
    FollowEnabled(on);
    m_refreshing = false;
}

void CDiagnosticsPreferencesPage::showEvent(QShowEvent* event)
{
    Refresh();
    QWidget::showEvent(event);
}

bool CDiagnosticsPreferencesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_flags && event->type() == QEvent::FocusOut)
        ApplyFlags();
    return QWidget::eventFilter(watched, event);
}

// Every control but the box itself follows "Enable Dump Files".
void CDiagnosticsPreferencesPage::FollowEnabled(bool on)
{
    for (QWidget* control : {static_cast<QWidget*>(m_folder), static_cast<QWidget*>(m_browse),
                             static_cast<QWidget*>(m_clean), static_cast<QWidget*>(m_level),
                             static_cast<QWidget*>(m_flags), static_cast<QWidget*>(m_noDuplicates)})
        control->setEnabled(on);
    for (int i = 0; i < kTriggerCount; ++i) {
        m_dump[i]->setEnabled(on);
        m_exit[i]->setEnabled(on);
    }
}

void CDiagnosticsPreferencesPage::ShowFlags(uint32_t flags)
{
    const bool was = m_refreshing;
    m_refreshing = true;
    for (int i = 0; i < m_flags->count(); ++i) {
        const uint32_t bit = m_flags->item(i)->data(Qt::UserRole).toUInt();
        m_flags->item(i)->setSelected((flags & bit) == bit);
    }
    int level = kCustomLevel;
    for (std::size_t i = 0; i < kDumpLevels.size(); ++i) {
        if (kDumpLevels[i].flags == flags) {
            level = static_cast<int>(i);
            break;
        }
    }
    m_level->setCurrentIndex(level);
    m_refreshing = was;
}

uint32_t CDiagnosticsPreferencesPage::ListedFlags() const
{
    uint32_t flags = 0;
    for (int i = 0; i < m_flags->count(); ++i) {
        if (m_flags->item(i)->isSelected())
            flags |= m_flags->item(i)->data(Qt::UserRole).toUInt();
    }
    return flags;
}

void CDiagnosticsPreferencesPage::LevelChosen(int index)
{
    if (index < 0 || index >= static_cast<int>(kDumpLevels.size()))
        return; // "Custom" changes nothing
    ShowFlags(kDumpLevels[static_cast<std::size_t>(index)].flags);
    ApplyFlags();
}

void CDiagnosticsPreferencesPage::FlagsSelected()
{
    if (!m_refreshing)
        ShowFlags(ListedFlags());
}

void CDiagnosticsPreferencesPage::ApplyFlags()
{
    const uint32_t flags = ListedFlags();
    if (flags == m_settings.getFlags())
        return;
    if (!m_settings.setFlags(flags)) {
        ShowRefusal("set of dump flags");
        Refresh();
    }
}

void CDiagnosticsPreferencesPage::ApplyFolder(const QString& folder)
{
    if (folder.toStdString() == m_settings.getFolder())
        return;
    if (!m_settings.setFolder(folder.toStdString()))
        ShowRefusal("dump folder");
    Refresh();
}

void CDiagnosticsPreferencesPage::ChooseFolder()
{
    const QString start = StartFolder(m_folder->text());
    const QString title = QStringLiteral("Crash Dumps");
    QString chosen;
    if (m_chooser) {
        chosen = m_chooser(title, start);
    } else {
        CFolderDlg dialog(title, start, this);
        if (dialog.DoModal() == IDOK)
            chosen = dialog.Folder();
    }
    if (!chosen.isEmpty())
        ApplyFolder(chosen);
}

void CDiagnosticsPreferencesPage::ApplyDumpTriggers()
{
    uint32_t bits = m_noDuplicates->isChecked() ? kPreventDuplicates : 0;
    for (int i = 0; i < kTriggerCount; ++i)
        bits |= m_dump[i]->isChecked() ? 1u << i : 0;
    m_settings.setTriggers((m_settings.getTriggers() & ~kDumpBits) | bits);
}

void CDiagnosticsPreferencesPage::ApplyExitTriggers()
{
    uint32_t bits = 0;
    for (int i = 0; i < kTriggerCount; ++i)
        bits |= m_exit[i]->isChecked() ? 1u << (i + kExitShift) : 0;
    m_settings.setTriggers((m_settings.getTriggers() & ~kExitBits) | bits);
}

// Only report files are deleted, and nothing at all without a folder.
int CDiagnosticsPreferencesPage::CleanDumpFiles()
{
    const QString folder = QString::fromStdString(m_settings.getFolder());
    if (folder.isEmpty())
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int deleted = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("Orv*.*mp")}, QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        std::error_code error;
        if (std::filesystem::remove(path.toStdString(), error)) {
            ++deleted;
            continue;
        }
        CLogger::Instance().Log(7, "Main", "Cannot delete dump file %s. Error %d", path.toUtf8().constData(),
                                error.value());
    }
    QApplication::restoreOverrideCursor();
    return deleted;
}

} // namespace orvia
