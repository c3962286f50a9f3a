#include "ui/AboutDlg.h"

#include "platform/prompt/PromptService.h"
#include "ui/LicenseDlg.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

// The grid's width (the three columns share it) and its button columns.
constexpr int kAboutGridWidth = 520;
constexpr int kAboutButtonColumn = 2;

} // namespace

std::vector<AboutFrameBufferRow> AboutFrameBufferRows(const std::vector<AboutSources::FrameBuffer>& buffers)
{
    std::vector<AboutFrameBufferRow> rows;
    AboutFrameBufferRow run;
    for (size_t i = 0; i <= buffers.size(); ++i) {
        const QString kind = i < buffers.size() ? buffers[i].kind : QString();
        if (run.count > 0 && !kind.isEmpty() && kind.compare(run.kind, Qt::CaseInsensitive) == 0) {
            ++run.count;
            continue;
        }
        if (run.count > 0)
            rows.push_back(run);
        run = AboutFrameBufferRow{kind, kind.isEmpty() ? 0 : 1, i};
    }
    return rows;
}

bool IsOpenableNoticeLink(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    return link.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                              scheme == QLatin1String("mailto"));
}

CAboutDlg::CAboutDlg(AboutSources sources, QWidget* parent) : QDialog(parent), m_sources(std::move(sources))
{
    setWindowTitle(QStringLiteral("About Orvia"));
    auto* layout = new QVBoxLayout(this);
    m_titleLabel = new QLabel(m_sources.title, this);
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_versionLabel = new QLabel(m_sources.version, this);
    m_folder = new QLineEdit(m_sources.programFolder, this);
    m_folder->setReadOnly(true);
    m_notices = new QTextBrowser(this);
    m_notices->setOpenLinks(false);
    m_notices->setPlainText(m_sources.notices.join(QLatin1Char('\n')));
    m_notices->setMaximumHeight(80);
    connect(m_notices, &QTextBrowser::anchorClicked, this, [](const QUrl& link) {
        if (IsOpenableNoticeLink(link))
            QDesktopServices::openUrl(link);
    });
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_versionLabel);
    layout->addWidget(m_folder);
    layout->addWidget(m_notices);

    auto* buttons = new QHBoxLayout;
    m_pluginsButton = new QPushButton(QStringLiteral("&Plugins"), this);
    m_licensesButton = new QPushButton(QStringLiteral("&Licenses"), this);
    m_frameBuffersButton = new QPushButton(QStringLiteral("&Frame Buffers"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    for (QPushButton* button : {m_pluginsButton, m_licensesButton, m_frameBuffersButton}) {
        button->setCheckable(true);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(m_pluginsButton, &QPushButton::clicked, this, [this] { ToggleList(ListMode::Plugins); });
    connect(m_licensesButton, &QPushButton::clicked, this, [this] { ToggleList(ListMode::Licenses); });
    connect(m_frameBuffersButton, &QPushButton::clicked, this, [this] { ToggleList(ListMode::FrameBuffers); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    m_grid = new QTableWidget(this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->setMinimumWidth(kAboutGridWidth + 4);
    m_grid->hide();
    layout->addWidget(m_grid);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QPushButton* CAboutDlg::ListButton(ListMode mode) const
{
    switch (mode) {
    case ListMode::Plugins: return m_pluginsButton;
    case ListMode::Licenses: return m_licensesButton;
    case ListMode::FrameBuffers: return m_frameBuffersButton;
    case ListMode::None: break;
    }
    return nullptr;
}

void CAboutDlg::ToggleList(ListMode mode)
{
    m_mode = (mode == m_mode) ? ListMode::None : mode;
    m_rowActions.clear();
    m_grid->clear();
    m_grid->setRowCount(0);
    switch (m_mode) {
    case ListMode::Plugins: FillPlugins(); break;
    case ListMode::Licenses: FillLicenses(); break;
    case ListMode::FrameBuffers: FillFrameBuffers(); break;
    case ListMode::None: break;
    }
    // The button of the list that shows stays down.
    for (const ListMode each : {ListMode::Plugins, ListMode::Licenses, ListMode::FrameBuffers})
        ListButton(each)->setChecked(each == m_mode);
    m_grid->setVisible(m_mode != ListMode::None);
    adjustSize();
}

void CAboutDlg::SetColumns(const QStringList& headers, int fixedWidth, int thirdWidth, int secondWidth)
{
    m_grid->setColumnCount(3);
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setColumnWidth(0, kAboutGridWidth - fixedWidth);
    m_grid->setColumnWidth(1, secondWidth);
    m_grid->setColumnWidth(kAboutButtonColumn, thirdWidth);
}

void CAboutDlg::AddRow(const QString& first, const QString& second, std::function<void()> about)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, 0, new QTableWidgetItem(first));
    m_grid->setItem(row, 1, new QTableWidgetItem(second));
    auto* button = new QPushButton(QStringLiteral("..."), m_grid);
    m_grid->setCellWidget(row, kAboutButtonColumn, button);
    m_rowActions.push_back(std::move(about));
    // Rows count from 1 after the header, as the grid's own rows do.
    connect(button, &QPushButton::clicked, this, [this, row] { ClickRow(row + 1); });
}

void CAboutDlg::FillPlugins()
{
    SetColumns({QStringLiteral("Plugin"), QStringLiteral("Vendor"), QStringLiteral("About")}, 200, 40, 160);
    if (!m_sources.plugins)
        return;
    for (AboutSources::Plugin& plugin : m_sources.plugins())
        AddRow(plugin.name, plugin.vendor, std::move(plugin.about));
}

void CAboutDlg::FillLicenses()
{
    SetColumns({QStringLiteral("Project"), QStringLiteral("Copyright"), QStringLiteral("License")}, 210, 50, 160);
    const QDir folder(m_sources.programFolder + QStringLiteral("/Licenses"));
    if (!folder.exists())
        return;
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        AddRow(file.completeBaseName(), QString(), [this, path] {
            CLicenseDlg notice(path, this);
            if (!notice.Read()) {
                orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(
                    QStringLiteral("Cannot open %1: %2").arg(path, notice.Error()), MB_OK | MB_ICONERROR));
                return;
            }
            notice.exec();
        });
    }
}

void CAboutDlg::FillFrameBuffers()
{
    SetColumns({QStringLiteral("FrameBuffer"), QStringLiteral("Count"), QStringLiteral("About")}, 150, 75, 75);
    if (!m_sources.frameBuffers)
        return;
    const std::vector<AboutSources::FrameBuffer> buffers = m_sources.frameBuffers();
    for (const AboutFrameBufferRow& row : AboutFrameBufferRows(buffers))
        AddRow(row.kind, QString::number(row.count), buffers[row.first].about);
}

void CAboutDlg::ClickRow(int row)
{
    if (row < 1 || static_cast<size_t>(row) > m_rowActions.size())
        return;
    if (const std::function<void()>& about = m_rowActions[static_cast<size_t>(row - 1)])
        about();
}

} // namespace orvia::ui
