#include "ui/sdboard/DialogLESQZKwikTool.h"

#include "output/sdboard/squeeze/SqueezeBoardAccess.h"
#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "output/sdboard/squeeze/SqueezePlayer.h"
#include "platform/log/Logger.h"
#include "ui/sdboard/BlixPanel.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace orvia::ui {

namespace {

constexpr int32_t kKwikLightSize = 12;
const QColor kKwikRed(255, 0, 0);
const QColor kKwikGreen(0, 255, 0);

QColor KwikMenuColour()
{
    return QPalette().color(QPalette::Window);
}

void PaintKwikLight(QLabel* light, const QColor& colour)
{
    QPalette palette = light->palette();
    palette.setColor(QPalette::Window, colour);
    light->setPalette(palette);
    light->update();
}

QLabel* MakeKwikLight(QWidget* parent)
{
    auto* light = new QLabel(parent);
    light->setFixedSize(kKwikLightSize, kKwikLightSize);
    light->setAutoFillBackground(true);
    light->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return light;
}

} // namespace

CDialogLESQZKwikTool::CDialogLESQZKwikTool(CBlixPanel& panel, int32_t pictureLines)
    : QDialog(nullptr), m_panel(panel), m_pictureLines(pictureLines)
{
    setWindowTitle(QStringLiteral("SQZ Kwik Tool"));
    setObjectName(QStringLiteral("SqueezeQuickKeys"));
    BuildForm();
}

CDialogLESQZKwikTool::~CDialogLESQZKwikTool() = default;

void CDialogLESQZKwikTool::BuildForm()
{
    auto* grid = new QGridLayout(this);
    auto* primary = new QPushButton(QStringLiteral("Set Primary Video"), this);
    connect(primary, &QPushButton::clicked, this, [this] { SetPrimaryVideo(); });
    grid->addWidget(primary, 0, 0, 1, 3);
    m_lights[kPrimaryLight] = MakeKwikLight(this);
    grid->addWidget(m_lights[kPrimaryLight], 0, 3);
    auto* designer = new QPushButton(QStringLiteral("Designer"), this);
    connect(designer, &QPushButton::clicked, this, [this] { m_panel.RunSqueezebackPanel(); });
    grid->addWidget(designer, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("IN"), this), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("OUT"), this), 2, 2);
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
        const int row = 3 + slot;
        auto* name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("Name%1").arg(slot + 1));
        name->setReadOnly(true);
        m_names[static_cast<size_t>(slot)] = name;
        grid->addWidget(name, row, 0);
        const QString caption = QString::number(slot + 1);
        auto* in = new QPushButton(caption, this);
        in->setObjectName(QStringLiteral("In%1").arg(slot + 1));
        connect(in, &QPushButton::clicked, this, [this, slot] { PlayButton(false, slot); });
        grid->addWidget(in, row, 1);
        auto* out = new QPushButton(caption, this);
        out->setObjectName(QStringLiteral("Out%1").arg(slot + 1));
        connect(out, &QPushButton::clicked, this, [this, slot] { PlayButton(true, slot); });
        grid->addWidget(out, row, 2);
        m_lights[static_cast<size_t>(slot)] = MakeKwikLight(this);
        grid->addWidget(m_lights[static_cast<size_t>(slot)], row, 3);
    }
}

void CDialogLESQZKwikTool::Open()
{
    Refresh();
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot)
        if (!m_panel.LoadSqueezeGraphic(slot, m_panel.Graphic(slot)))
            break;
    m_boards = m_panel.MakeBoardAccess();
    m_currentSlot = -1;
    m_playState = kStateNone;
    m_gpiTab = 0;
    UpdateLights();
}

bool CDialogLESQZKwikTool::Refresh(const std::optional<std::string>& path)
{
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
        for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
            SqueezeSettings& record = m_records[static_cast<size_t>(SqueezeCell(tab, slot))];
            bool read = false;
            if (path) {
                std::string error;
                read = CSqueezeFiles::ReadSettings(*path, tab, slot, record, &error);
                if (!error.empty())
                    CBlixPanel::ShowFileError(error);
            } else {
                read = m_panel.LoadSqueezeSettings(tab, slot, record);
            }
            if (!read)
                return false;
        }
    const SqueezeSettings& first = m_records[0];
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
        const char* name = first.slotNames[slot];
        m_names[static_cast<size_t>(slot)]->setText(
            QString::fromLatin1(name, static_cast<int>(strnlen(name, kSqueezeSlotNameSize))));
    }
    return true;
}

void CDialogLESQZKwikTool::PlaySqueeze(bool out, int32_t slot, bool sendPlay, bool repaintNow)
{
    if (slot < 0 || slot >= kSqueezeSlots)
        return;
    if (m_boards) {
        CSqueezePlayer::Request request;
        request.out = out;
        request.slot = slot + 1;
        request.sendPlay = sendPlay;
        request.lines = m_pictureLines;
        CSqueezePlayer::Play(request, m_records, &m_panel.Graphic(slot), *m_boards);
    }
    m_currentSlot = slot;
    m_playState = out ? kStateOut : kStateIn;
    m_panel.SetCurrentSqueezeSlot(slot);
    UpdateLights();
    if (repaintNow)
        repaint();
}

void CDialogLESQZKwikTool::PlayButton(bool out, int32_t slot)
{
    PlaySqueeze(out, slot, true, true);
    // The operator goes on typing into the canvas.
    m_panel.FocusCanvasView();
}

bool CDialogLESQZKwikTool::OnPlayRequest(int32_t number)
{
    if (number >= kFirstPlayIn && number <= kLastPlayIn) {
        PlaySqueeze(false, number - kFirstPlayIn, true, false);
        return true;
    }
    if (number < kFirstPlayOut || number > kLastPlayOut)
        return false;
    PlaySqueeze(true, number - kFirstPlayOut, true, false);
    // The request returns once every board has played the slot out.
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab) {
        const int32_t board = m_boards ? m_boards->BoardOfTab(tab) : -1;
        if (board >= 0)
            m_panel.WaitBoardIdle(board, kIdlePollMs, kIdleTimeoutMs, nullptr);
    }
    return true;
}

void CDialogLESQZKwikTool::OnGpi(int32_t number)
{
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot) {
        const SqueezeSettings& record = Record(m_gpiTab, slot);
        if (record.gpiIn == number)
            PlayButton(false, slot);
        if (record.gpiOut == number)
            PlayButton(true, slot);
    }
}

void CDialogLESQZKwikTool::SetPrimaryVideo()
{
    if (m_boards)
        for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
            m_boards->SendToBoard(tab, CSqueezeCommands::PrimaryVideo());
    m_playState = kStatePrimary;
    UpdateLights();
    repaint();
}

void CDialogLESQZKwikTool::SetPlayed(int32_t slot, int32_t state)
{
    m_currentSlot = slot;
    m_playState = state;
    UpdateLights();
}

QColor CDialogLESQZKwikTool::LightColour(int32_t light) const
{
    if (m_playState == kStatePrimary)
        return light == kPrimaryLight ? kKwikRed : KwikMenuColour();
    if (m_currentSlot >= 0 && light == m_currentSlot) {
        if (m_playState == kStateIn)
            return kKwikRed;
        if (m_playState == kStateOut)
            return kKwikGreen;
    }
    return KwikMenuColour();
}

void CDialogLESQZKwikTool::UpdateLights()
{
    for (int32_t light = 0; light <= kPrimaryLight; ++light)
        PaintKwikLight(m_lights[static_cast<size_t>(light)], LightColour(light));
}

void CDialogLESQZKwikTool::closeEvent(QCloseEvent* event)
{
    // Closing only hides the tool; the panel keeps it.
    event->ignore();
    hide();
}

} // namespace orvia::ui
