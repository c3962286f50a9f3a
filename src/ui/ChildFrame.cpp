#include "ui/ChildFrame.h"

#include "ui/MainFrameWnd.h"
#include "ui/TransportBar.h"
#include "ui/dialogs/ReadEffectsDlg.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <vector>

namespace {

const QString kStateKey = QStringLiteral("ChildToolBar");
const QString kStateValue = QStringLiteral("State");

// The bars, each shown and hidden by the command of its id.
constexpr std::array<uint32_t, 4> kBars = {orvia::cmd::ID_VIEW_TRANSPORT_BAR, orvia::cmd::ID_VIEW_MESSAGE_NUMBER_BAR,
                                           orvia::cmd::ID_VIEW_VIEW_ANGLE_BAR, orvia::cmd::ID_VIEW_READ_EFFECTS_BAR};

} // namespace

CChildFrame::CChildFrame(CMfcglView* view, QWidget* parent) : QMainWindow(parent), m_view(view)
{
    setWindowFlags(Qt::Widget);
    setCentralWidget(view);
    setDockNestingEnabled(true);

    m_transport = new CTransportBar(view, this);
    m_messageNumber = MakeBar(orvia::cmd::ID_VIEW_MESSAGE_NUMBER_BAR, QStringLiteral("Message Number"));
    m_numberField = new QLineEdit(m_messageNumber);
    m_numberField->setObjectName(QStringLiteral("messageNumber"));
    m_messageNumber->addWidget(m_numberField);

    m_viewAngle = MakeBar(orvia::cmd::ID_VIEW_VIEW_ANGLE_BAR, QStringLiteral("Reset Scroll Position"));
    QAction* reset = m_viewAngle->addAction(QStringLiteral("Reset View"));
    m_resetView = reset;
    reset->setData(orvia::cmd::ID_RESET_VIEW);
    connect(reset, &QAction::triggered, this, [this] { ForwardToView(orvia::cmd::ID_RESET_VIEW); });
    // The view modes: one view angle of a kind, or the four at once. Short
    // labels (the whole name in the tool tip) leave the message-number field
    // on the same row room to show.
    struct ViewMode
    {
        uint32_t command;
        const char* label;
        const char* name;
    };
    static constexpr ViewMode kViewModes[] = {
        {orvia::cmd::ID_VIEW_FRONT, "F", "Front view"},
        {orvia::cmd::ID_VIEW_TOP, "T", "Top view"},
        {orvia::cmd::ID_VIEW_PERSPECTIVE, "P", "Perspective view"},
        {orvia::cmd::ID_VIEW_LEFT, "L", "Left view"},
        {orvia::cmd::ID_VIEW_MULTI, "4", "Multi view"},
    };
    for (const ViewMode& mode : kViewModes) {
        QAction* action = m_viewAngle->addAction(QString::fromLatin1(mode.label));
        action->setToolTip(QString::fromLatin1(mode.name));
        action->setData(mode.command);
        const uint32_t command = mode.command;
        connect(action, &QAction::triggered, this, [this, command] { ForwardToView(command); });
    }

    // The read-effects bar plays a stored effect to air (its own take thread).
    m_readEffects = new CReadEffectsDlg(view, this);
    m_readEffects->setObjectName(QStringLiteral("childBar%1").arg(orvia::cmd::ID_VIEW_READ_EFFECTS_BAR));
    m_readEffects->setProperty("barId", orvia::cmd::ID_VIEW_READ_EFFECTS_BAR);

    // The message number first on the row, then the transport, the view
    // angle and the read effects.
    for (QToolBar* bar : {m_messageNumber, static_cast<QToolBar*>(m_transport), m_viewAngle,
                          static_cast<QToolBar*>(m_readEffects)})
        addToolBar(Qt::BottomToolBarArea, bar);
    m_readEffects->hide();
    LoadBarState();
    LayOutMessageNumberField();
    if (m_view) {
        m_view->SetCanvasFrame(this);
        m_view->UpdateTransportState();
    }
    orvia::InstallService<orvia::ICanvasChildFrame>(this);
}

CChildFrame::~CChildFrame()
{
    if (orvia::Service<orvia::ICanvasChildFrame>() == this)
        orvia::InstallService<orvia::ICanvasChildFrame>(nullptr);
    // A take waits on the view's play: it ends before the view goes.
    m_readEffects->CancelTake();
    if (m_view)
        m_view->SetCanvasFrame(nullptr);
    SaveBarState();
}

void CChildFrame::RefreshEffectsList()
{
    m_readEffects->FillEffectList();
}

QString CChildFrame::FrameTitle() const
{
    const orvia::CFrameBuffer* buffer = m_view ? m_view->GetFrameBuffer() : nullptr;
    return QStringLiteral("Canvas - ") + (buffer ? buffer->GetName() : QStringLiteral("Untitled"));
}

void CChildFrame::UpdateFrameTitle()
{
    QWidget* window = parentWidget() ? parentWidget() : this;
    const QString title = FrameTitle();
    if (window->windowTitle() != title)
        window->setWindowTitle(title);
}

void CChildFrame::SetTransportState(int32_t state)
{
    m_transportState = state;
    m_transport->SetImageSet(state);
}

bool CChildFrame::OnFrameCommand(uint32_t command)
{
    // The view's context menus open the properties window and the clip
    // control panel through the main window (the panel is the application's).
    if (command == orvia::cmd::ID_WINDOW_PROPERTIES || command == orvia::cmd::ID_CLIP_CONTROL_PANEL) {
        auto* main = dynamic_cast<CMainFrameWnd*>(window());
        return main && main->OnCommand(command);
    }
    if (command != orvia::cmd::ID_GO_TO_END)
        return false;
    m_transport->GoToEnd();
    return true;
}

void CChildFrame::SetResetViewEnabled(bool enabled)
{
    m_resetView->setEnabled(enabled);
}

void CChildFrame::PlaceCanvasScrollBars(QScrollBar* across, QScrollBar* upDown)
{
    if (!m_view || !across || !upDown || centralWidget() != m_view)
        return;
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    takeCentralWidget();
    grid->addWidget(m_view, 0, 0);
    grid->addWidget(upDown, 0, 1);
    grid->addWidget(across, 1, 0);
    setCentralWidget(body);
    across->show();
    upDown->show();
}

QToolBar* CChildFrame::MakeBar(uint32_t id, const QString& title)
{
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(QStringLiteral("childBar%1").arg(id));
    bar->setProperty("barId", id);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return bar;
}

QToolBar* CChildFrame::GetBar(uint32_t id) const
{
    for (QToolBar* bar : {static_cast<QToolBar*>(m_transport), m_messageNumber, m_viewAngle,
                          static_cast<QToolBar*>(m_readEffects)}) {
        if (bar && bar->property("barId").toUInt() == id)
            return bar;
    }
    return nullptr;
}

void CChildFrame::ForwardToView(uint32_t command)
{
    if (m_view)
        m_view->OnCommand(command);
}

bool CChildFrame::HandlesCommand(uint32_t command)
{
    return CTransportBar::IsStep(command) || std::find(kBars.begin(), kBars.end(), command) != kBars.end();
}

bool CChildFrame::OnCommand(uint32_t command)
{
    if (m_transport->Step(command))
        return true;
    QToolBar* bar = GetBar(command);
    if (!bar)
        return false;
    bar->setVisible(bar->isHidden());
    LayOutMessageNumberField();
    return true;
}

std::optional<bool> CChildFrame::IsBarChecked(uint32_t command) const
{
    const QToolBar* bar = GetBar(command);
    if (!bar)
        return std::nullopt;
    return !bar->isHidden();
}

void CChildFrame::SaveBarState() const
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QByteArray state = saveState();
    store.CreateKey(kStateKey);
    store.SetBinary(kStateKey, kStateValue, std::vector<uint8_t>(state.begin(), state.end()));
}

bool CChildFrame::LoadBarState()
{
    const auto state = orvia::ServiceOrDefault<CRegistryStore>().GetBinary(kStateKey, kStateValue);
    if (!state)
        return false;
    const QByteArray bytes(reinterpret_cast<const char*>(state->data()), static_cast<qsizetype>(state->size()));
    // A damaged state is refused by restoreState and leaves the bars as made.
    return restoreState(bytes);
}

int CChildFrame::MessageNumberFieldWidth(int remaining)
{
    return remaining < 173 ? remaining - 16 : 157;
}

// The bars docked on the message-number bar's row (not floating, shown)
// take their widths from the frame's; the field gets what is left.
void CChildFrame::LayOutMessageNumberField()
{
    if (!m_numberField)
        return;
    int remaining = width();
    for (QToolBar* bar : {static_cast<QToolBar*>(m_transport), m_viewAngle, static_cast<QToolBar*>(m_readEffects)}) {
        if (bar->isHidden() || bar->isFloating() || toolBarArea(bar) != toolBarArea(m_messageNumber))
            continue;
        if (isVisible() && bar->y() != m_messageNumber->y())
            continue;
        remaining -= bar->sizeHint().width();
    }
    m_numberField->setFixedSize(std::max(MessageNumberFieldWidth(remaining), 0), 22);
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    LayOutMessageNumberField();
    QMainWindow::resizeEvent(event);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    CTimelineDoc* document = m_view ? m_view->GetDocument() : nullptr;
    if (document && !document->CanCloseFrame(*this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
