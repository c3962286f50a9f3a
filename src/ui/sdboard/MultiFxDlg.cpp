#include "ui/sdboard/MultiFxDlg.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/sync/SyncPlay.h"
#include "output/sync/SyncXfer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orvia::ui {

namespace {

constexpr int32_t kMultiFxMaxFrames = 100000;

} // namespace

CMultiFxDlg::CMultiFxDlg(QWidget* parent, std::function<CFrameBuffer*(int32_t slot)> output)
    : QDialog(parent), m_output(std::move(output))
{
    setWindowTitle(QStringLiteral("MultiFX Control"));
    setObjectName(QStringLiteral("MultiFX Control"));
    BuildLayout();
}

CMultiFxDlg::~CMultiFxDlg() = default;

void CMultiFxDlg::BuildLayout()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Offset"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Length"), this), 0, 3);
    for (int32_t i = 0; i < kSlots; ++i) {
        Slot& slot = m_slots[static_cast<size_t>(i)];
        slot.chosen = new QCheckBox(QStringLiteral("FB %1").arg(i + 1), this);
        slot.offset = new QSpinBox(this);
        slot.offset->setRange(0, kMultiFxMaxFrames);
        slot.loop = new QCheckBox(QStringLiteral("Loop"), this);
        slot.length = new QSpinBox(this);
        slot.length->setRange(0, kMultiFxMaxFrames);
        slot.length->setValue(kDefaultLength);
        const QString number = QString::number(i + 1);
        slot.chosen->setObjectName(QStringLiteral("FB ") + number);
        slot.offset->setObjectName(QStringLiteral("Offset ") + number);
        slot.loop->setObjectName(QStringLiteral("Loop ") + number);
        slot.length->setObjectName(QStringLiteral("Length ") + number);
        grid->addWidget(slot.chosen, i + 1, 0);
        grid->addWidget(slot.offset, i + 1, 1);
        grid->addWidget(slot.loop, i + 1, 2);
        grid->addWidget(slot.length, i + 1, 3);
    }
    layout->addLayout(grid);
    m_frame = new QSlider(Qt::Horizontal, this);
    m_frame->setRange(0, kDefaultLength);
    layout->addWidget(m_frame);
    auto* buttons = new QHBoxLayout;
    m_preview = new QPushButton(QStringLiteral("Preview"), this);
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    layout->addLayout(buttons);
    connect(m_frame, &QSlider::valueChanged, this, [this](int frame) { OnFrameSlider(frame); });
    connect(m_preview, &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
    RefreshSlots();
}

void CMultiFxDlg::RefreshSlots()
{
    for (int32_t i = 0; i < kSlots; ++i)
        m_slots[static_cast<size_t>(i)].chosen->setEnabled(m_output && m_output(i + 1) != nullptr);
}

std::vector<SyncXferData> CMultiFxDlg::TransferRecords() const
{
    std::vector<SyncXferData> records;
    for (int32_t i = 0; i < kSlots; ++i) {
        auto& slot = const_cast<Slot&>(m_slots[static_cast<size_t>(i)]);
        CFrameBuffer* output = m_output ? m_output(i + 1) : nullptr;
        if (!slot.chosen->isChecked() || !output)
            continue;
        slot.entry.loop = slot.loop->isChecked() ? 1 : 0;
        slot.entry.length = slot.length->value();
        SyncXferData record;
        record.frameBuffer = output;
        record.orderKey = i;
        record.startOffset = slot.offset->value();
        record.entry = &slot.entry;
        records.push_back(record);
    }
    return records;
}

void CMultiFxDlg::OnFrameSlider(int32_t frame)
{
    const std::vector<SyncXferData> records = TransferRecords();
    if (records.empty())
        return;
    CSyncXfer transfer(records);
    transfer.Transfer(frame);
}

void CMultiFxDlg::OnPreview()
{
    OnFrameSlider(m_frame->value());
}

bool CMultiFxDlg::OnStart()
{
    if (m_play)
        return false;
    std::vector<SyncData> members;
    for (const SyncXferData& record : TransferRecords())
        members.push_back(record);
    if (members.empty())
        return false;
    m_play = std::make_unique<CSyncPlay>(members);
    m_start->setEnabled(false);
    // Each member starts its play; the group then waits until none plays.
    bool started = false;
    for (const SyncData& member : members)
        started = member.frameBuffer->Play(false, 0) || started;
    const bool ended = m_play->WaitForMembers(CSyncPlay::kNoTimeLimit);
    m_play.reset();
    m_start->setEnabled(true);
    return started && ended;
}

void CMultiFxDlg::OnStop()
{
    if (m_play)
        m_play->Stop(0);
}

} // namespace orvia::ui
