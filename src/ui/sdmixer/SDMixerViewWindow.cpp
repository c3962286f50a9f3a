#include "ui/sdmixer/SDMixerViewWindow.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/control/SDMixerPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "scene/safety/LivenessToken.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvia::ui {

namespace {

constexpr int32_t kSDMixerPercent = 100;
// Key mode 4: the channel that shows the fourth source.
constexpr int32_t kSDMixerModeCount = 5;
constexpr const char* kSDMixerModeNames[kSDMixerModeCount] = {"Channel 1", "Channel 2", "Channel 3", "None",
                                                              "Source 4 Channel"};
// An SD mix plays two fields a frame.
constexpr int32_t kSDMixerFieldsPerFrame = 2;

QSpinBox* SDMixerPercentBox(QWidget* parent, int32_t value)
{
    auto* box = new QSpinBox(parent);
    box->setRange(0, kSDMixerPercent);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(value);
    return box;
}

QComboBox* SDMixerModeBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (int32_t mode = 0; mode < kSDMixerModeCount; ++mode)
        box->addItem(QString::fromLatin1(kSDMixerModeNames[mode]), mode);
    box->setCurrentIndex(CSDMixerPrimitive::kModeNone);
    return box;
}

} // namespace

CSDMixerView::CSDMixerView(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_receiver([this](uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload>) {
          return OnMessage(message, wParam, lParam);
      })
{
    setObjectName(QString::fromLatin1(kObjectName));
    setWindowTitle(QStringLiteral("SD Mixer"));
    for (int32_t source = 0; source < kSources; ++source)
        m_sourceList.emplace_back(QStringLiteral("Source %1").arg(source + 1), source);
    BuildControls();
    m_followTimer = new QTimer(this);
    m_followTimer->setInterval(kFollowIntervalMs);
    connect(m_followTimer, &QTimer::timeout, this, [this] { UpdatePosition(); });
    InstallService<orvia::ISDMixerView>(this);
}

CSDMixerView::~CSDMixerView()
{
    m_receiver.Detach();
    if (Service<orvia::ISDMixerView>() == this)
        InstallService<orvia::ISDMixerView>(nullptr);
}

void CSDMixerView::BuildControls()
{
    auto* grid = new QGridLayout;
    const char* headings[] = {"Channel", "Source", "Level", "On", "Start", "End"};
    for (int column = 0; column < 6; ++column)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[column]), this), 0, column);
    for (int32_t channel = 0; channel < kChannels; ++channel) {
        ChannelRow& row = m_rows[static_cast<size_t>(channel)];
        row.source = new QComboBox(this);
        for (const auto& [text, source] : m_sourceList)
            row.source->addItem(text, source);
        row.source->setCurrentIndex(channel);
        row.level = SDMixerPercentBox(this, kSDMixerPercent);
        row.enabled = new QCheckBox(this);
        row.start = SDMixerPercentBox(this, 0);
        row.end = SDMixerPercentBox(this, kSDMixerPercent);
        const int line = channel + 1;
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(channel + 1), this), line, 0);
        grid->addWidget(row.source, line, 1);
        grid->addWidget(row.level, line, 2);
        grid->addWidget(row.enabled, line, 3);
        grid->addWidget(row.start, line, 4);
        grid->addWidget(row.end, line, 5);
    }
    m_modeA = SDMixerModeBox(this);
    m_modeB = SDMixerModeBox(this);
    m_fields = new QSpinBox(this);
    m_fields->setRange(1, kMostFields);
    m_fields->setValue(kDefaultFields);
    m_fade = new QCheckBox(QStringLiteral("&Fade Levels"), this);
    m_backwards = new QCheckBox(QStringLiteral("Run &Backwards"), this);
    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Key Mode &A:"), this));
    options->addWidget(m_modeA);
    options->addWidget(new QLabel(QStringLiteral("Key Mode &B:"), this));
    options->addWidget(m_modeB);
    options->addWidget(new QLabel(QStringLiteral("F&ields:"), this));
    options->addWidget(m_fields);
    options->addWidget(m_fade);
    options->addWidget(m_backwards);
    m_new = new QPushButton(QStringLiteral("&New SD Mix"), this);
    m_record = new QPushButton(QStringLiteral("&Record"), this);
    m_load = new QPushButton(QStringLiteral("&Load"), this);
    m_position = new QLabel(this);
    m_position->setObjectName(QString::fromLatin1(kPositionName));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_record);
    buttons->addWidget(m_load);
    buttons->addStretch();
    buttons->addWidget(m_position);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->addLayout(buttons);
    connect(m_new, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(m_record, &QPushButton::clicked, this, [this] { OnRecord(); });
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoad(); });
}

int32_t CSDMixerView::SourceIndex(int32_t source) const
{
    for (size_t index = 0; index < m_sourceList.size(); ++index) {
        if (m_sourceList[index].second == source)
            return static_cast<int32_t>(index);
    }
    return -1;
}

int32_t CSDMixerView::SourceAt(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_sourceList.size())
               ? m_sourceList[static_cast<size_t>(index)].second
               : -1;
}

void CSDMixerView::PostTrigger(bool flag, CSDMixerPrimitive* mix)
{
    PostMessage(m_receiver.Ref(), msg::UWM_SD_MIX_TRIGGER, flag ? 1 : 0, reinterpret_cast<intptr_t>(mix));
}

intptr_t CSDMixerView::OnMessage(uint32_t message, uintptr_t, intptr_t lParam)
{
    if (message != msg::UWM_SD_MIX_TRIGGER)
        return 0;
    Follow(reinterpret_cast<CSDMixerPrimitive*>(lParam));
    return 1;
}

CSDMixerPrimitive* CSDMixerView::SelectedMix()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    CNode* node = document ? document->GetSelectedNode() : nullptr;
    CPrimitive* primitive = node ? node->GetPrimitive() : nullptr;
    return primitive && primitive->GetTypeId() == ptype::SDMix ? dynamic_cast<CSDMixerPrimitive*>(primitive) : nullptr;
}

CSDMixerPrimitive* CSDMixerView::NewMix()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return nullptr;
    auto* mix = new CSDMixerPrimitive();
    auto* node = new CNode(mix, scene, true);
    node->SetName(QStringLiteral("SD Mix"));
    const int32_t start = std::max(0, CSceneGraph::GetGlobalCurrentFrame());
    const int32_t frames = std::max(1, m_fields->value() / kSDMixerFieldsPerFrame);
    node->SetEndFrame(start + frames, false, false);
    node->SetStartFrame(start, false);
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    if (added) {
        scene->AddTimelineNode(node);
        document->SetModified(true, scene);
        document->UpdateAllViews(hint::kStructureChanged, node);
        document->SetSelectedNode(node, scene);
    }
    node->Release();
    return added ? mix : nullptr;
}

void CSDMixerView::RecordMix(CSDMixerPrimitive& mix)
{
    const bool fade = m_fade->isChecked();
    const int32_t count = m_fields->value();
    SDMixEffectHeader header = mix.GetHeader();
    header[CSDMixerPrimitive::kHeaderRecorded] = fade ? 1 : 0;
    CSDMixerPrimitive::MixSettings settings = mix.GetSettings();
    for (int32_t channel = 0; channel < kChannels; ++channel) {
        const ChannelRow& row = m_rows[static_cast<size_t>(channel)];
        CSDMixerPrimitive::Channel& target = settings.channels[static_cast<size_t>(channel)];
        target.source = row.source->currentData().toInt();
        target.level = row.level->value();
        target.enabled = row.enabled->isChecked() ? 1 : 0;
        settings.playBlock[CSDMixerPrimitive::kPlayLevels + 2 * channel] = row.start->value();
        settings.playBlock[CSDMixerPrimitive::kPlayLevels + 2 * channel + 1] = row.end->value();
    }
    settings.modes = {m_modeA->currentData().toInt(), m_modeB->currentData().toInt()};
    settings.playBlock[CSDMixerPrimitive::kPlayRecorded] = fade ? 1 : 0;
    settings.playBlock[CSDMixerPrimitive::kPlayFieldCount] = count;
    settings.playBlock[CSDMixerPrimitive::kPlayPosition] = 0;
    const std::vector<SDMixFieldRecord> fields(static_cast<size_t>(count));
    mix.SetMix(header, fields, settings);
    mix.SetRunBackwards(m_backwards->isChecked());
    mix.RecordFields();
    mix.SetLoadPending(true);
    if (CTimelineDoc* document = Service<CTimelineDoc>())
        document->SetModified(true);
}

void CSDMixerView::ShowMix(const CSDMixerPrimitive& mix)
{
    const CSDMixerPrimitive::MixSettings& settings = mix.GetSettings();
    for (int32_t channel = 0; channel < kChannels; ++channel) {
        const ChannelRow& row = m_rows[static_cast<size_t>(channel)];
        const CSDMixerPrimitive::Channel& source = settings.channels[static_cast<size_t>(channel)];
        row.source->setCurrentIndex(std::max(0, SourceIndex(source.source)));
        row.level->setValue(source.level);
        row.enabled->setChecked(source.enabled != 0);
        row.start->setValue(settings.playBlock[CSDMixerPrimitive::kPlayLevels + 2 * channel]);
        row.end->setValue(settings.playBlock[CSDMixerPrimitive::kPlayLevels + 2 * channel + 1]);
    }
    const auto modeIndex = [](int32_t mode) { return mode >= 0 && mode < kSDMixerModeCount ? mode : CSDMixerPrimitive::kModeNone; };
    m_modeA->setCurrentIndex(modeIndex(settings.modes[0]));
    m_modeB->setCurrentIndex(modeIndex(settings.modes[1]));
    m_fields->setValue(std::max(1, static_cast<int32_t>(mix.GetFields().size())));
    m_fade->setChecked(mix.GetHeader()[CSDMixerPrimitive::kHeaderRecorded] != 0
                       && settings.playBlock[CSDMixerPrimitive::kPlayRecorded] != 0);
    m_backwards->setChecked(mix.RunsBackwards());
}

void CSDMixerView::OnNew()
{
    if (CSDMixerPrimitive* mix = NewMix())
        RecordMix(*mix);
}

void CSDMixerView::OnRecord()
{
    if (CSDMixerPrimitive* mix = SelectedMix())
        RecordMix(*mix);
}

void CSDMixerView::OnLoad()
{
    if (const CSDMixerPrimitive* mix = SelectedMix())
        ShowMix(*mix);
}

void CSDMixerView::Follow(CSDMixerPrimitive* mix)
{
    m_followed = nullptr;
    m_followedNode.reset();
    // Only an object still in a node is followed: the node's token says
    // when it goes.
    if (mix && mix->GetOwnerNode()) {
        m_followed = mix;
        m_followedNode = mix->GetOwnerNode()->GetLivenessToken();
    }
    UpdatePosition();
    if (m_followed)
        m_followTimer->start();
}

bool CSDMixerView::IsFollowing() const
{
    return m_followed && m_followedNode && m_followedNode->IsAlive();
}

void CSDMixerView::UpdatePosition()
{
    if (!IsFollowing()) {
        m_followTimer->stop();
        m_followed = nullptr;
        m_followedNode.reset();
        m_position->clear();
        return;
    }
    const CSDMixerPrimitive::MixSettings& settings = m_followed->GetSettings();
    const int32_t count = static_cast<int32_t>(m_followed->GetFields().size());
    const int32_t position = std::clamp(settings.playBlock[CSDMixerPrimitive::kPlayPosition], 0, std::max(0, count - 1));
    m_position->setText(QStringLiteral("Field %1 of %2").arg(position + 1).arg(count));
}

} // namespace orvia::ui
