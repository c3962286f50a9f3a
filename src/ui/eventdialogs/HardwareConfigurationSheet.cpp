#include "ui/eventdialogs/HardwareConfigurationSheet.h"

#include "events/gpi/DialogLEGpioMgr.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "platform/services/ServiceSlot.h"
#include "ui/eventdialogs/ZarnLEGPIPage.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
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
    m_outputsPage = MakeOutputsPage();
    if (m_outputsPage)
        m_pages->addTab(m_outputsPage, QStringLiteral("Outputs"));
    exec();
    m_pages->clear();
    delete m_gpiPage;
    m_gpiPage = nullptr;
    delete m_outputsPage;
    m_outputsPage = nullptr;
    return kRan;
}

QWidget* CHardwareConfigurationSheet::MakeOutputsPage()
{
    orvia::CFrameBufferMgr* manager = m_outputs ? m_outputs() : nullptr;
    if (!manager)
        return nullptr;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Frame buffer 0 is the canvas's own; the outputs come after it.
    for (int32_t number = 1; number < manager->GetCount(); ++number) {
        orvia::CFrameBuffer* buffer = manager->FindFrameBuffer(number);
        if (!buffer)
            continue;
        grid->addWidget(new QLabel(QStringLiteral("FB%1  %2").arg(number).arg(buffer->GetBoardType()), page), row, 0);
        auto* advanced = new QPushButton(QStringLiteral("Advanced..."), page);
        advanced->setObjectName(QStringLiteral("Advanced%1").arg(number));
        // The output may go while the sheet is open: it is looked up again.
        connect(advanced, &QPushButton::clicked, this, [this, manager, number] {
            if (orvia::CFrameBuffer* output = manager->FindFrameBuffer(number))
                output->AdvancedSettings(this);
        });
        grid->addWidget(advanced, row, 1);
        ++row;
    }
    grid->setRowStretch(row, 1);
    return page;
}

void CHardwareConfigurationSheet::accept()
{
    if (m_gpiPage)
        m_gpiPage->OnOK();
    if (CDialogLEGpioMgr* manager = orvia::Service<CDialogLEGpioMgr>())
        manager->PersistBankSettings(kStore);
    QDialog::accept();
}
