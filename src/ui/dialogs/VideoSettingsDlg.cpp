#include "ui/dialogs/VideoSettingsDlg.h"

#include "output/framebuffer/FrameBuffer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

CVideoSettingsDlg::CVideoSettingsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Video Input Settings"));
    auto* layout = new QGridLayout(this);
    m_keyCheck = new QCheckBox(QStringLiteral("Input has Key"), this);
    m_shapedCheck = new QCheckBox(QStringLiteral("&Input is Shaped"), this);
    m_sizeLabel = new QLabel(QStringLiteral("Si&ze"), this);
    m_size = new QComboBox(this);
    m_size->addItems({QStringLiteral("128 x 64"), QStringLiteral("256 x 128"), QStringLiteral("512 x 256")});
    m_sizeLabel->setBuddy(m_size);
    auto* sourceLabel = new QLabel(QStringLiteral("&Source"), this);
    m_source = new QComboBox(this);
    sourceLabel->setBuddy(m_source);
    // Created hidden and disabled; the use enables it.
    m_transparencyCheck = new QCheckBox(QStringLiteral("Enable Transparency"), this);
    m_transparencyCheck->setVisible(false);
    m_transparencyCheck->setEnabled(false);
    auto* level = new QGroupBox(QStringLiteral("Key Level"), this);
    auto* levelLayout = new QHBoxLayout(level);
    m_level601 = new QRadioButton(QStringLiteral("&601"), level);
    m_level709 = new QRadioButton(QStringLiteral("&709"), level);
    levelLayout->addWidget(m_level601);
    levelLayout->addWidget(m_level709);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CVideoSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A new source is taken at once.
    connect(m_source, &QComboBox::currentIndexChanged, this, [this] {
        if (m_initialised)
            Exchange(false);
    });

    layout->addWidget(sourceLabel, 0, 0);
    layout->addWidget(m_source, 0, 1);
    layout->addWidget(m_keyCheck, 1, 0, 1, 2);
    layout->addWidget(m_shapedCheck, 2, 0, 1, 2);
    layout->addWidget(level, 3, 0, 1, 2);
    layout->addWidget(m_sizeLabel, 4, 0);
    layout->addWidget(m_size, 4, 1);
    layout->addWidget(m_transparencyCheck, 5, 0, 1, 2);
    layout->addWidget(buttons, 6, 0, 1, 2);
}

bool CVideoSettingsDlg::UsesSize() const
{
    return (m_use == kUseVideoRegion || m_use == kUseSurface) && m_allowSize;
}

void CVideoSettingsDlg::Exchange(bool toControls)
{
    if (toControls) {
        m_keyCheck->setChecked(m_hasKey != 0);
        m_shapedCheck->setChecked(m_shaped != 0);
        m_size->setCurrentIndex(m_sizeIndex);
        m_source->setCurrentIndex(m_sourceIndex);
        m_transparencyCheck->setChecked(m_transparency != 0);
        m_level601->setChecked(m_keyLevel == 0);
        m_level709->setChecked(m_keyLevel == 1);
        return;
    }
    m_hasKey = m_keyCheck->isChecked() ? 1 : 0;
    m_shaped = m_shapedCheck->isChecked() ? 1 : 0;
    m_sizeIndex = m_size->currentIndex();
    m_sourceIndex = m_source->currentIndex();
    m_transparency = m_transparencyCheck->isChecked() ? 1 : 0;
    m_keyLevel = m_level709->isChecked() ? 1 : 0;
}

void CVideoSettingsDlg::OnInitDialog()
{
    m_initialised = false;
    Exchange(true);
    switch (m_use) {
    case kUseMixer: setWindowTitle(QStringLiteral("Mixer Video Settings")); break;
    case kUseVideoRegion: setWindowTitle(QStringLiteral("Video Region Settings")); break;
    case kUseCapture: setWindowTitle(QStringLiteral("Video Capture Settings")); break;
    case kUseSurface: setWindowTitle(QStringLiteral("Video Surface Settings")); break;
    default: break; // the dialog's own caption
    }
    m_source->clear();
    if (m_frameBuffer) {
        const int32_t number = m_frameBuffer->GetNumber();
        m_source->addItem(QStringLiteral("FB%1 Vid In").arg(number), number);
        m_source->setCurrentIndex(0);
        m_sourceIndex = 0;
    }
    m_transparencyCheck->setEnabled(UsesSize());
    if (UsesSize()) {
        if (m_sizeIndex == -1)
            m_sizeIndex = kSize256x128;
    } else {
        m_size->setEnabled(false);
        m_sizeLabel->setEnabled(false);
        const bool sized = m_use == kUseVideoRegion || m_use == kUseSurface;
        m_size->setVisible(sized);
        m_sizeLabel->setVisible(sized);
    }
    Exchange(true);
    m_initialised = true;
}

int CVideoSettingsDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CVideoSettingsDlg::accept()
{
    Exchange(false);
    QDialog::accept();
}
