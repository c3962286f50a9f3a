#include "ui/eventdialogs/HardwareConfigurationSheet.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "mainframe/MainFrame.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/SdBoardSettings.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "ui/controls/TabWidgetEx.h"
#include "ui/eventdialogs/ZarnLEBoardsPage.h"
#include "ui/eventdialogs/ZarnLEGPIPage.h"
#include "ui/eventdialogs/ZarnLESettingPage.h"
#include "ui/eventdialogs/ZarnDevicePage.h"
#include "ui/eventdialogs/ZarnTimeCodePage.h"
#include "devices/zarn/ZarnHardware.h"
#include "gl/DualGL.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr bool kStore = false; // PersistBankSettings: false writes
// The badges of frame buffers 1 to 4.
constexpr int32_t kPaintedBadges = 4;
constexpr int kBadgeWidth = 39;
constexpr int kBadgeHeight = 16;

QPixmap PaintFrameBufferBadge(int32_t number)
{
    QPixmap badge(kBadgeWidth, kBadgeHeight);
    badge.fill(QColor(0, 0, 128));
    QPainter painter(&badge);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(kBadgeHeight - 4);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(badge.rect(), Qt::AlignCenter, QStringLiteral("FB %1").arg(number));
    return badge;
}

} // namespace

CHardwareConfigurationSheet::CHardwareConfigurationSheet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hardware Configuration"));
    auto* layout = new QVBoxLayout(this);
    // The pages' tabs can be disabled one by one (CTabCtrlEx).
    m_pages = new CTabWidgetEx(this);
    layout->addWidget(m_pages);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CHardwareConfigurationSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CHardwareConfigurationSheet::Apply);
    connect(m_pages, &QTabWidget::currentChanged, this, &CHardwareConfigurationSheet::OnPageChanged);
}

QPixmap CHardwareConfigurationSheet::GetBitmap(int32_t number) const
{
    if (number < 1 || number > kBadges)
        return QPixmap();
    QPixmap& badge = const_cast<QPixmap&>(m_badges[static_cast<size_t>(number - 1)]);
    if (badge.isNull() && number <= kPaintedBadges)
        badge = PaintFrameBufferBadge(number);
    return badge;
}

void CHardwareConfigurationSheet::LoadWorkingCopies(orvia::CFrameBufferMgr* manager)
{
    m_roles = orvia::BoardRoleTable{};
    if (manager)
        manager->GetRoles(m_roles);
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>()) {
        orvia::CMainFrame::InitHardwareRecords(m_records);
        frame->LoadBoardSetup(true, &m_records, nullptr);
    } else {
        m_records = orvia::LoadHardwareSettings(orvia::ServiceOrDefault<CRegistryStore>());
    }
}

int32_t CHardwareConfigurationSheet::Run(int32_t options)
{
    if (m_gpiPage)
        return kAlreadyOpen;
    orvia::CFrameBufferMgr* manager = m_outputs ? m_outputs() : nullptr;
    LoadWorkingCopies(manager);
    auto badges = [this](int32_t number) { return GetBitmap(number); };
    m_outputsPage = new CZarnLEBoardsPage(manager, m_roles, m_records, badges);
    m_settingsPage = new CZarnLESettingPage(manager, m_roles, m_records, badges);
    m_gpiPage = new CZarnLEGPIPage;
    m_shownPage = nullptr;
    m_outputsPage->InitDialog();
    m_pages->addTab(m_outputsPage, QStringLiteral("Configure Outputs"));
    m_pages->addTab(m_settingsPage, QStringLiteral("Setup Output Configuration"));
    m_pages->addTab(m_gpiPage, QStringLiteral("Setup GPI"));
    AddZarnPages();
    m_pages->setCurrentWidget(options == kStartOnDevices && m_devicePage ? static_cast<QWidget*>(m_devicePage)
                                                                         : m_outputsPage);
    OnPageChanged(m_pages->currentIndex());
    const int answer = exec();
    m_shownPage = nullptr;
    m_pages->clear();
    CloseZarnPages(answer == QDialog::Accepted);
    delete m_gpiPage;
    m_gpiPage = nullptr;
    delete m_settingsPage;
    m_settingsPage = nullptr;
    delete m_outputsPage;
    m_outputsPage = nullptr;
    return kRan;
}

void CHardwareConfigurationSheet::OnPageChanged(int index)
{
    QWidget* page = m_pages->widget(index);
    if (page == m_shownPage)
        return;
    if (m_shownPage && m_shownPage == m_settingsPage)
        m_settingsPage->OnKillActive();
    if (m_shownPage && m_shownPage == m_devicePage)
        m_devicePage->OnKillActive();
    m_shownPage = page;
    if (page && page == m_settingsPage)
        m_settingsPage->OnSetActive();
    if (page && page == m_devicePage)
        m_devicePage->OnSetActive();
}

void CHardwareConfigurationSheet::ShowTimeCode(const QString& text)
{
    m_timeCode = text;
    if (m_timeCodePage)
        m_timeCodePage->SetSystemText(text);
}

// The Zarn boards' deck-port page after the settings page and the
// time-code page after the GPI page, over a snapshot of the ports that
// Cancel puts back.
void CHardwareConfigurationSheet::AddZarnPages()
{
    auto* zarn = orvia::Service<orvia::devices::CZarnHardware>();
    if (!zarn)
        return;
    zarn->SaveBackup();
    m_devicePage = new CZarnDevicePage(*zarn);
    m_pages->insertTab(m_pages->indexOf(m_settingsPage) + 1, m_devicePage, QStringLiteral("Device Control"));
    // The time-code source and drop-frame flag are the main frame's: the
    // playlist clock reads the board only while the source is external.
    orvia::devices::CZarnTimeCode::Owner owner;
    owner.source = [] {
        const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
        return frame ? frame->GetTimecodeSource() : orvia::CMainFrame::kTimecodeInternal;
    };
    owner.setSource = [](int32_t source) {
        if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
            frame->SetTimecodeSource(source);
    };
    owner.dropFrame = [] {
        const orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
        return frame && frame->GetDropFrame();
    };
    owner.setDropFrame = [](bool on) {
        if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
            frame->SetDropFrame(on);
    };
    // The boards read the time code: they are the time-code board.
    owner.boardReady = [zarn] { return !zarn->IsClosed(); };
    owner.sync = [] { return orvia::ServiceOrDefault<CDualGL>().ZarnGL()->VideoIOTimecodeSync(); };
    m_timeCodePage = new CZarnTimeCodePage(std::move(owner));
    m_timeCodePage->SetSystemText(m_timeCode);
    m_pages->insertTab(m_pages->indexOf(m_gpiPage) + 1, m_timeCodePage, QStringLiteral("Timecode"));
}

void CHardwareConfigurationSheet::CloseZarnPages(bool accepted)
{
    if (!m_devicePage)
        return;
    if (!accepted)
        m_devicePage->OnCancel();
    delete m_devicePage;
    m_devicePage = nullptr;
    delete m_timeCodePage;
    m_timeCodePage = nullptr;
    if (auto* zarn = orvia::Service<orvia::devices::CZarnHardware>())
        zarn->SaveAndFreeBackup();
}

void CHardwareConfigurationSheet::Apply()
{
    if (m_shownPage && m_shownPage == m_settingsPage)
        m_settingsPage->OnKillActive();
    if (m_outputsPage)
        m_outputsPage->ApplyConfiguration();
}

void CHardwareConfigurationSheet::accept()
{
    Apply();
    if (m_outputsPage)
        m_outputsPage->OnOK();
    if (m_gpiPage)
        m_gpiPage->OnOK();
    if (m_devicePage) {
        m_devicePage->OnKillActive();
        m_devicePage->OnOK();
    }
    if (CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>())
        manager->PersistBankSettings(kStore);
    QDialog::accept();
}
