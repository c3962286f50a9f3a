#include "ui/eventdialogs/ZarnTimeCodePage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CZarnTimeCodePage::CZarnTimeCodePage(orvia::devices::CZarnTimeCode::Owner owner, QWidget* parent)
    : QWidget(parent), m_page(std::move(owner))
{
    auto* column = new QVBoxLayout(this);
    auto* generator = new QGroupBox(QStringLiteral("Timecode Generator"), this);
    auto* generatorRows = new QVBoxLayout(generator);
    m_internal = new QRadioButton(QStringLiteral("Internal"), generator);
    m_external = new QRadioButton(QStringLiteral("External"), generator);
    m_sync = new QPushButton(QStringLiteral("Sync..."), generator);
    m_dropFrame = new QCheckBox(QStringLiteral("Drop Frame"), generator);
    generatorRows->addWidget(m_internal);
    generatorRows->addWidget(m_external);
    generatorRows->addWidget(m_sync);
    generatorRows->addWidget(m_dropFrame);
    column->addWidget(generator);
    auto* board = new QGroupBox(QStringLiteral("Board Timecode"), this);
    auto* boardRow = new QHBoxLayout(board);
    boardRow->addWidget(new QLabel(QStringLiteral("System"), board));
    m_system = new QLabel(board);
    boardRow->addWidget(m_system);
    column->addWidget(board);
    column->addStretch(1);
    connect(m_internal, &QRadioButton::clicked, this, [this] { OnInternal(); });
    connect(m_external, &QRadioButton::clicked, this, [this] { OnExternal(); });
    connect(m_dropFrame, &QCheckBox::clicked, this, [this](bool on) { OnDropFrame(on); });
    connect(m_sync, &QPushButton::clicked, this, [this] { OnSync(); });
    Show(m_page.OnInitDialog());
}

void CZarnTimeCodePage::Show(const orvia::devices::CZarnTimeCode::Shown& shown)
{
    (shown.source == orvia::devices::CZarnTimeCode::kExternal ? m_external : m_internal)->setChecked(true);
    m_external->setEnabled(shown.externalEnabled);
    m_sync->setEnabled(shown.syncEnabled);
    m_dropFrame->setEnabled(shown.dropFrameEnabled);
    m_dropFrame->setChecked(shown.dropFrame);
}

void CZarnTimeCodePage::SetSystemText(const QString& text)
{
    m_system->setText(text);
}

void CZarnTimeCodePage::OnExternal()
{
    Show(m_page.OnExternal());
}

void CZarnTimeCodePage::OnInternal()
{
    Show(m_page.OnInternal());
}

void CZarnTimeCodePage::OnDropFrame(bool on)
{
    m_page.OnDropFrame(on);
}

void CZarnTimeCodePage::OnSync()
{
    m_page.OnSync();
}
