#include "playlist/panel/PlayListDialog.h"

#include "platform/archive/Archive.h"
#include "playlist/file/PlayListFileLayers.h"
#include "playlist/grid/PlayListButton.h"
#include "playlist/grid/PlayListColours.h"
#include "playlist/grid/PlayListCtrl.h"
#include "playlist/grid/PlayListCursor.h"
#include "playlist/grid/PlayListPreview.h"
#include "automation/root/PlaylistLock.h"
#include "playlist/panel/PlayListDialogPrivate.h"
#include "playlist/settings/PlayListColumnSetup.h"
#include "playlist/settings/PlayListTheme.h"
#include "playlist/take/PlayListClipGate.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace orvia::playlist {

namespace {

constexpr int kToolGap = 6;
constexpr int kCheckWidth = 120;
constexpr int kTransportWidth = 84;

// The playlist font's changes are taken first: with a font the header row
// is laid out for it before the column set-up places its columns.
std::vector<ColumnInfo> PanelColumns(const std::string& columnSetup)
{
    std::vector<ColumnInfo> columns = StandardColumns(UsableChannelCount());
    if (CPlayListTheme* theme = Service<CPlayListTheme>()) {
        if (theme->IsFontChanged())
            theme->RebuildFont();
        LayOutHeadersForFont(columns, theme->HeaderOffset(), theme->FontSize());
    }
    ApplyColumnSetup(columns, columnSetup);
    return columns;
}

// How far a playlist font's taller lines move the list down.
int ListDropForFont()
{
    const CPlayListTheme* theme = Service<CPlayListTheme>();
    return theme ? std::max(0, theme->LineHeight() - CPlayListTheme::kDefaultLineHeight) : 0;
}

} // namespace

CPlayListDialog::Data::Data(CPlayListDialog& owner)
    : panel(owner),
      takeHost(owner),
      take(takeHost, [] { return automation::PlaylistLock(); }),
      waits(state->stop, [this] { PostMessage(receiver.Ref(), msg::UWM_PLAYLIST_SHOW_WAIT, kShowStoredWait); }),
      receiver([this](uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> payload) {
          return panel.OnMessage(message, wParam, lParam, std::move(payload));
      })
{
}

CPlayListDialog::CPlayListDialog(QWidget* parent, const std::string& columnSetup) : QWidget(parent)
{
    m_grid = new CPlayListCtrl(PanelColumns(columnSetup), this);
    m_listDrop = ListDropForFont();
    m_buttons.assign(static_cast<std::size_t>(m_grid->Body().ColumnCount()), nullptr);
    for (const ColumnInfo& column : m_grid->Body().Columns()) {
        if (!column.visible)
            continue;
        auto* button = new CPlayListButton(column.header, this);
        m_buttons[static_cast<std::size_t>(column.fieldIndex)] = button;
        m_grid->SetColumnButton(column.fieldIndex, button);
    }
    m_cueMarker = new CPlayListCursor(colours::kCueMarker, colours::kAirMarker, this);
    m_airMarker = new CPlayListCursor(colours::kCueMarker, colours::kAirMarker, this);
    m_airMarker->SetHighlight(true);
    m_airMarker->hide();
    m_autoPreview = new QCheckBox(QStringLiteral("Auto Preview"), this);
    m_autoPreview->setChecked(true);
    m_relativeCheck = new QCheckBox(QStringLiteral("TC Relative To"), this);
    m_relativeText = new QLabel(this);
    m_clock = new QLabel(this);
    m_data = std::make_unique<Data>(*this);
    m_grid->SetLineLock(&m_data->state->lineLock);
    const auto makeButton = [this](const char* text, auto handler) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    m_data->play = makeButton("Play", [this] { OnPlay(); });
    m_data->takeButton = makeButton("Take", [this] { OnTake(); });
    m_data->stop = makeButton("Stop", [this] { OnStop(); });
    m_data->configuration = makeButton("Configuration", [this] { OnConfiguration(); });
    m_data->stop->setEnabled(false);
    m_data->takeKey = std::make_unique<CPlayListTakeKey>(*this);
    connect(m_relativeCheck, &QCheckBox::clicked, this, [this](bool on) { OnRelativeTo(on); });
    if (CMainFrame* frame = Service<CMainFrame>())
        m_data->frameRate = frame->GetFramesPerSecond();
    m_data->now.SetRate(m_data->frameRate);
    // Clip plays ask this playlist's run whether they may start.
    if (CPlayListClipGate* gate = Service<CPlayListClipGate>())
        gate->Attach(m_data->state);
}

void CPlayListDialog::ShowClockTime(const QString& text)
{
    m_clock->setText(text);
}


CPlayListDialog::~CPlayListDialog()
{
    StopExecutor(false);
    if (CPlayListClipGate* gate = Service<CPlayListClipGate>())
        gate->Detach(m_data->state.get());
    m_data->receiver.Detach();
}

void CPlayListDialog::SetCurrentTimecode(const CPlayListTimeCode& now)
{
    m_data->now = now;
}


CPlayListButton* CPlayListDialog::HeaderButton(int32_t field) const
{
    return field >= 0 && field < static_cast<int32_t>(m_buttons.size()) ? m_buttons[static_cast<std::size_t>(field)]
                                                                        : nullptr;
}

void CPlayListDialog::Initialise(bool defaultLines, std::function<void(bool made)> undoStep)
{
    CPlayListCtrl::Owner owner;
    owner.autoPreview = [this] { return IsAutoPreview(); };
    owner.cursorMoved = [this](int32_t, int32_t) { PlaceMarkers(); };
    owner.columnsChanged = [this] { LayOutColumns(); };
    owner.scrollRows = [this](int32_t pageRows) { return m_data->settings.ScrollRows(pageRows); };
    owner.focusFrame = [this] { m_grid->setFocus(); };
    owner.undoStep = std::move(undoStep);
    owner.cellChanged = [this](int32_t row, int32_t field) {
        if (OnFieldChanged(row, field) != 0)
            m_grid->viewport()->update();
    };
    owner.lineRemoved = [this](int32_t row) { ForwardLineRemoved(row); };
    owner.isRunning = [this] { return IsExecutorRunning(); };
    owner.commandEnabled = [this](uint32_t id) { return CommandEnabled(id); };
    owner.command = [this](uint32_t id) { return OnCommand(id); };
    owner.editLineEffect = [this] { EditLineEffect(m_grid->Body().Line(m_grid->CursorRow())); };
    owner.leaveTimeCode = [this](const QString& text) { WarnDropFrame(text.toStdString()); };
    m_grid->SetOwner(std::move(owner));
    m_grid->Initialise(defaultLines);
    LayOutColumns();
    LoadSaveSettings(false);
    if (CPlayListTheme* theme = Service<CPlayListTheme>()) {
        if (theme->IsFontChanged())
            theme->RebuildFont();
        m_grid->SetPlaylistFont(theme->FontName(), theme->FontSize(), theme->LineHeight());
    }
    UpdateTakeState(true);
    EnableTransport(true, true, false);
}

bool CPlayListDialog::IsAutoPreview() const
{
    return m_autoPreview->isChecked();
}

void CPlayListDialog::SetCueLine(int32_t line)
{
    m_grid->SetCurrentLine(line, true);
}

void CPlayListDialog::SetAirLine(int32_t line)
{
    m_airLine = line;
    PlaceMarkers();
}

void CPlayListDialog::Serialize(CArchive& ar, bool oldFormat)
{
    // A run holds the lines a load replaces: it ends first.
    if (ar.IsLoading())
        StopExecutor(false);
    m_loading = true;
    SerializePanelLayer(ar, oldFormat, [&] { m_grid->Serialize(ar, oldFormat); }, &m_relativeTo);
    // The loaded lines' effects are set up on their outputs.
    if (ar.IsLoading())
        ReapplyLineEffects(nullptr, false);
    m_loading = false;
    if (ar.IsLoading()) {
        m_relativeCheck->setChecked(!m_relativeTo.empty());
        m_relativeText->setText(QString::fromStdString(m_relativeTo));
    }
}

void CPlayListDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_autoPreview->setGeometry(kToolGap, 2, kCheckWidth, kToolsHeight - 4);
    m_relativeCheck->setGeometry(kToolGap * 2 + kCheckWidth, 2, kCheckWidth, kToolsHeight - 4);
    m_relativeText->setGeometry(kToolGap * 3 + 2 * kCheckWidth, 2, kCheckWidth, kToolsHeight - 4);
    m_clock->setGeometry(std::max(0, width() - kCheckWidth - kToolGap), 2, kCheckWidth, kToolsHeight - 4);
    const int headerRow = kHeaderHeight + m_listDrop;
    m_grid->setGeometry(kMarkerWidth, kToolsHeight + headerRow, std::max(0, width() - kMarkerWidth),
                        std::max(0, height() - kToolsHeight - headerRow));
    LayOutTransport();
    LayOutColumns();
}

void CPlayListDialog::LayOutTransport()
{
    // In the tool row, after the relative-to text.
    int x = kToolGap * 4 + 3 * kCheckWidth;
    QPushButton* buttons[] = {m_data->play, m_data->takeButton, m_data->stop, m_data->configuration};
    for (QPushButton* button : buttons) {
        button->setGeometry(x, 1, kTransportWidth, kToolsHeight - 2);
        x += kTransportWidth + kToolGap;
    }
}

void CPlayListDialog::LayOutColumns()
{
    const int x = m_grid->x() + m_grid->viewport()->x();
    for (const ColumnInfo& column : m_grid->Body().Columns()) {
        CPlayListButton* button = HeaderButton(column.fieldIndex);
        if (button)
            button->setGeometry(x + column.left, kToolsHeight, std::max(column.Width(), 1), kHeaderHeight + m_listDrop);
    }
    PlaceMarkers();
}

void CPlayListDialog::PlaceMarkers()
{
    const int top = m_grid->y() + m_grid->viewport()->y();
    const auto place = [&](CPlayListCursor* marker, int32_t line) {
        const int32_t visibleRow = line - m_grid->TopIndex();
        const bool shown = line >= 0 && visibleRow >= 0 && visibleRow < m_grid->ItemsPerPage();
        marker->setVisible(shown);
        if (shown)
            marker->setGeometry(0, top + visibleRow * m_grid->ItemHeight(), kMarkerWidth, m_grid->ItemHeight());
    };
    place(m_cueMarker, m_grid->CurrentLine());
    place(m_airMarker, m_airLine);
}

void CPlayListDialog::keyPressEvent(QKeyEvent* event)
{
    if (!m_grid->HandleKey(event->key(), event->modifiers(), event->text()))
        QWidget::keyPressEvent(event);
}

} // namespace orvia::playlist
