#include "ui/eventdialogs/HardwareConfigurationSheet.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "platform/services/ServiceSlot.h"
#include "ui/eventdialogs/ZarnLEGPIPage.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr bool kStore = false; // PersistBankSettings: false writes

} // namespace

CHardwareConfigurationSheet::CHardwareConfigurationSheet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Hardware Configuration"));
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    layout->addWidget(m_pages);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CHardwareConfigurationSheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int32_t CHardwareConfigurationSheet::Run(int32_t /*options*/)
{
    if (m_gpiPage)
        return kAlreadyOpen;
    m_gpiPage = new CZarnLEGPIPage;
    m_pages->addTab(m_gpiPage, QStringLiteral("Setup GPI"));
    exec();
    m_pages->clear();
    delete m_gpiPage;
    m_gpiPage = nullptr;
    return kRan;
}

void CHardwareConfigurationSheet::accept()
{
    if (m_gpiPage)
        m_gpiPage->OnOK();
    if (CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>())
        manager->PersistBankSettings(kStore);
    QDialog::accept();
}
