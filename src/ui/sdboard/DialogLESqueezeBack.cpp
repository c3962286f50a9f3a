#include "ui/sdboard/DialogLESqueezeBack.h"

#include "document/ports/DocumentView.h"
#include "document/TimelineDoc.h"
#include "events/gpi/DialogLEGpioMgr.h"
#include "events/gpi/GPIPin.h"
#include "mainframe/MainFrame.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/sdboard/FrameBufferKor.h"
#include "output/sdboard/squeeze/SqueezeBoardAccess.h"
#include "output/sdboard/squeeze/SqueezeCommands.h"
#include "output/sdboard/squeeze/SqueezeFiles.h"
#include "output/sdboard/squeeze/SqueezeMessageFile.h"
#include "output/sdboard/squeeze/SqueezePlayer.h"
#include "platform/services/ServiceSlot.h"
#include "ui/sdboard/BlixPanel.h"
#include "ui/sdboard/DialogLESQZKwikTool.h"
#include "ui/sdboard/DialogLESqueezeBackDesigner.h"
#include "ui/sdboard/DialogLESqueezeBackPrivate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>

#include <cstring>

namespace orvia::ui {

namespace {

const QColor kSqueezeBackRed(255, 0, 0);
const QColor kSqueezeBackGreen(0, 255, 0);

void PaintSqueezeBackLight(QLabel* light, const QColor& colour)
{
    QPalette palette = light->palette();
    palette.setColor(QPalette::Window, colour);
    light->setPalette(palette);
    light->update();
}

} // namespace

CDialogLESqueezeBack::CDialogLESqueezeBack(CBlixPanel* panel, QWidget* parent)
    : QDialog(parent), m_panel(panel), m_form(std::make_unique<SqueezeBackForm>())
{
    setWindowTitle(QStringLiteral("Squeezeback Panel"));
    setObjectName(QStringLiteral("SqueezebackPanel"));
    BuildForm();
}

CDialogLESqueezeBack::~CDialogLESqueezeBack() = default;

void CDialogLESqueezeBack::RunModal(CBlixPanel& panel)
{
    CDialogLESqueezeBack dialog(&panel, panel.parentWidget());
    dialog.OnInitDialog();
    dialog.exec();
}

int32_t CDialogLESqueezeBack::BoardOfTab(int32_t tab) const
{
    return m_boards ? m_boards->BoardOfTab(tab) : -1;
}

void CDialogLESqueezeBack::OnInitDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_panel)
        m_currentSlot = std::clamp(m_panel->CurrentSqueezeSlot(), 0, kSqueezeSlots - 1);
    m_abClip.reset();
    m_pictureClip.reset();
    m_form->pasteAb->setEnabled(false);
    m_form->pasteStart->setEnabled(false);
    m_form->pasteEnd->setEnabled(false);
    LoadAllSettings();
    m_boards = m_panel ? m_panel->MakeBoardAccess() : nullptr;
    m_form->building = true;
    while (m_form->tabs->count() > 0)
        m_form->tabs->removeTab(0);
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab) {
        const int32_t board = BoardOfTab(tab);
        if (board >= 0)
            m_form->tabs->addTab(QStringLiteral("SQZ Board %1 (%2)").arg(tab + 1).arg(board + 1));
        // A tab without a board: its column of active checks is off (the first stays).
        if (board < 0 && tab > 0)
            for (auto& row : m_form->active)
                row[static_cast<size_t>(tab)]->setEnabled(false);
    }
    m_form->building = false;
    m_currentTab = 0;
    RegisterGpis();
    m_designerClip.reset();
    if (m_boards && BoardOfTab(0) >= 0)
        m_form->version->setText(QString::fromStdString(m_boards->BoardVersion(0)));
    m_pictureHeight = m_boards && m_boards->Is625Lines(0) ? kSqueezeLines625 : kSqueezeLines525;
    m_playState = kStateNone;
    m_form->quickTool->setChecked(m_panel && m_panel->QuickTool() && m_panel->QuickTool()->isVisible());
    m_lastPlayed = -1;
    ShowSettings();
    UpdateLights();
    QApplication::restoreOverrideCursor();
}

void CDialogLESqueezeBack::LoadAllSettings()
{
    if (m_panel)
        m_panel->LoadAllSettings(m_records);
    else
        std::memset(m_records.data(), 0, sizeof(SqueezeSettings) * m_records.size());
    ShowSettings();
}

bool CDialogLESqueezeBack::SaveSlot(int32_t tab, int32_t slot)
{
    StoreForm();
    return m_panel && m_panel->SaveSqueezeGraphic(slot, m_panel->Graphic(slot)) &&
           m_panel->SaveSqueezeSettings(tab, slot, Record(tab, slot));
}

void CDialogLESqueezeBack::SaveAllSettings()
{
    StoreForm();
    if (!m_panel)
        return;
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
        for (int32_t slot = 0; slot < kSqueezeSlots; ++slot)
            if (!m_panel->SaveSqueezeGraphic(slot, m_panel->Graphic(slot)) ||
                !m_panel->SaveSqueezeSettings(tab, slot, Record(tab, slot))) {
                m_panel->RefreshQuickTool();
                return;
            }
    m_panel->RefreshQuickTool();
}

void CDialogLESqueezeBack::RegisterGpis()
{
    CDialogLEGpioMgr* gpis = Service<CDialogLEGpioMgr>();
    if (!gpis)
        return;
    StoreForm();
    for (int32_t slot = 0; slot < kSqueezeSlots; ++slot)
        for (int32_t number : {Record(0, slot).gpiIn, Record(0, slot).gpiOut})
            if (number > 0)
                gpis->AssignPin(kGpiSqueezeback, number, nullptr, false);
    SaveAllSettings();
}

void CDialogLESqueezeBack::SendToBoard(int32_t tab, const std::string& command)
{
    if (m_panel && m_boards)
        m_boards->SendToBoard(tab, command);
}

void CDialogLESqueezeBack::PlaySqueeze(bool out, int32_t slot, bool sendPlay)
{
    if (!m_boards || !m_boards->CanBlit() || slot < 0 || slot >= kSqueezeSlots)
        return;
    StoreForm();
    CSqueezePlayer::Request request;
    request.out = out;
    request.slot = slot + 1;
    request.sendPlay = sendPlay;
    request.lines = m_pictureHeight;
    CSqueezePlayer::Play(request, m_records, m_panel ? &m_panel->Graphic(slot) : nullptr, *m_boards);
    const SqueezeSettings& r = Record(m_currentTab, slot);
    for (auto [v, frames] : {std::pair{&m_form->a, r.aFrames}, std::pair{&m_form->b, r.bFrames}}) {
        const int32_t frame = out ? 0 : std::max(0, frames - 1);
        v->slider->setValue(frame);
        v->position->setText(QString::number(frame));
    }
    m_playState = out ? kStateOut : kStateIn;
    m_lastPlayed = slot;
}

void CDialogLESqueezeBack::MoveSlider(int32_t video, int32_t frame, bool both)
{
    // Another slot than the last played: the board first takes its settings.
    if (m_currentSlot != m_lastPlayed)
        PlaySqueeze(true, m_currentSlot, false);
    SqueezeBackVideo& moved = video == 1 ? m_form->a : m_form->b;
    moved.slider->setValue(frame);
    moved.position->setText(QString::number(moved.slider->value()));
    if (both) {
        SqueezeBackVideo& other = video == 1 ? m_form->b : m_form->a;
        other.slider->setValue(frame);
        other.position->setText(QString::number(other.slider->value()));
    }
    const int32_t sent = both ? CSqueezeCommands::kVideoBoth : video;
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
        if (CSqueezePlayer::IsActive(m_records, tab, m_currentSlot + 1, *m_boards))
            SendToBoard(tab, CSqueezeCommands::Position(m_currentSlot + 1, sent, moved.slider->value()));
}

void CDialogLESqueezeBack::SetPrimaryVideo()
{
    for (int32_t tab = 0; tab < kSqueezeBoards; ++tab)
        SendToBoard(tab, CSqueezeCommands::PrimaryVideo());
    m_playState = kStatePrimary;
    UpdateLights();
}

void CDialogLESqueezeBack::UpdateLights()
{
    const QColor menu = palette().color(QPalette::Window);
    SqueezeBackForm& f = *m_form;
    for (QLabel* light : f.slotLights)
        PaintSqueezeBackLight(light, menu);
    for (QLabel* light : {f.inLight, f.outLight, f.primaryLight})
        PaintSqueezeBackLight(light, menu);
    PaintSqueezeBackLight(f.slotLights[static_cast<size_t>(m_currentSlot)], kSqueezeBackRed);
    if (m_playState == kStateIn)
        PaintSqueezeBackLight(f.inLight, kSqueezeBackRed);
    else if (m_playState == kStateOut)
        PaintSqueezeBackLight(f.outLight, kSqueezeBackGreen);
    else if (m_playState == kStatePrimary)
        PaintSqueezeBackLight(f.primaryLight, kSqueezeBackRed);
    if (!m_panel)
        return;
    if ((m_playState == kStateIn || m_playState == kStateOut) && m_panel->QuickTool())
        m_panel->QuickTool()->SetPlayed(m_currentSlot, m_playState);
    m_panel->SetCurrentSqueezeSlot(m_currentSlot);
}

void CDialogLESqueezeBack::SelectTab(int32_t tab)
{
    StoreForm();
    m_currentTab = std::clamp(tab, 0, kSqueezeBoards - 1);
    if (m_boards && BoardOfTab(m_currentTab) >= 0)
        m_form->version->setText(QString::fromStdString(m_boards->BoardVersion(m_currentTab)));
    ShowSettings();
}

void CDialogLESqueezeBack::SelectSlot(int32_t slot)
{
    StoreForm();
    m_currentSlot = std::clamp(slot, 0, kSqueezeSlots - 1);
    ShowSettings();
    UpdateLights();
}

void CDialogLESqueezeBack::PlayRow(bool out, int32_t slot)
{
    StoreForm();
    m_currentSlot = std::clamp(slot, 0, kSqueezeSlots - 1);
    ShowSettings();
    PlaySqueeze(out, m_currentSlot, true);
    UpdateLights();
}

void CDialogLESqueezeBack::SwapStartEnd()
{
    StoreForm();
    CSqueezeSlotEdits::SwapStartEnd(CurrentRecord());
    ShowSettings();
}

void CDialogLESqueezeBack::CopyAb()
{
    StoreForm();
    m_abClip = CurrentRecord();
    m_form->pasteAb->setEnabled(true);
}

void CDialogLESqueezeBack::PasteAb()
{
    if (!m_abClip)
        return;
    CSqueezeSlotEdits::PasteAb(CurrentRecord(), *m_abClip);
    ShowSettings();
}

void CDialogLESqueezeBack::CopyPicture(bool end)
{
    StoreForm();
    m_pictureClip = CSqueezeSlotEdits::CopyPicture(CurrentRecord(), end);
    m_form->copyStatus->setText(end ? QStringLiteral("End Copied") : QStringLiteral("Start Copied"));
    m_form->pasteStart->setEnabled(true);
    m_form->pasteEnd->setEnabled(true);
}

void CDialogLESqueezeBack::PastePicture(bool end)
{
    if (!m_pictureClip)
        return;
    CSqueezeSlotEdits::PastePicture(CurrentRecord(), *m_pictureClip, end);
    ShowSettings();
}

void CDialogLESqueezeBack::ClearEffect()
{
    CSqueezeSlotEdits::ClearEffect(CurrentRecord());
    std::memset(Record(0, 0).slotNames[m_currentSlot], 0, kSqueezeSlotNameSize);
    ShowSettings();
}

void CDialogLESqueezeBack::SetMessageText(const QString& text)
{
    // A full stop would make the text a file name with an extension.
    if (text.contains(QLatin1Char('.')))
        m_form->message->clear();
}

void CDialogLESqueezeBack::StoreMessage()
{
    if (!m_panel || !m_boards || !m_boards->CanBlit() || !HasBoardOnCurrentTab())
        return;
    StoreForm();
    SqueezeGraphic& graphic = m_panel->Graphic(m_currentSlot);
    m_boards->ReadGraphic(m_currentTab, graphic, m_pictureHeight);
    graphic.stored = 1;
    graphic.board = static_cast<uint32_t>(m_currentTab);
    graphic.lines525 = m_pictureHeight != kSqueezeLines625 ? 1 : 0;
    const std::string text = m_form->message->text().toStdString();
    if (CSqueezeSlotEdits::IsMessageName(text)) {
        graphic.messageNumber = -1;
        std::memset(graphic.messageName, 0, sizeof graphic.messageName);
        std::memcpy(graphic.messageName, text.data(), std::min(text.size(), sizeof graphic.messageName - 1));
    } else {
        bool ok = false;
        const int32_t number = m_form->message->text().toInt(&ok);
        if (ok)
            graphic.messageNumber = number;
    }
    CurrentRecord().active = 1;
    ShowSettings();
}

void CDialogLESqueezeBack::ClearMessage()
{
    if (!m_panel || !HasBoardOnCurrentTab())
        return;
    SqueezeGraphic& graphic = m_panel->Graphic(m_currentSlot);
    graphic.stored = 0;
    graphic.messageNumber = -1;
    m_form->messages[static_cast<size_t>(m_currentSlot)]->clear();
}

void CDialogLESqueezeBack::ReadMessage()
{
    CMainFrame* frame = Service<CMainFrame>();
    if (!frame)
        return;
    StoreForm();
    SaveAllSettings();
    const QString text = m_form->message->text();
    if (CSqueezeSlotEdits::IsMessageName(text.toStdString())) {
        frame->OnReadMessagePath(0, text);
    } else if (CTimelineDoc* document = Service<CTimelineDoc>()) {
        const int32_t number = text.toInt();
        document->SetMessageNumber(number);
        // The number is read into the current tab's output: that output is
        // made current for the read, and the one before comes back after.
        CFrameBufferMgr* manager = CBlixPanel::GetFrameBufferMgr();
        CFrameBuffer* current = manager ? manager->GetCurrentFrameBuffer() : nullptr;
        const int32_t previous = current ? current->GetNumber() : -1;
        const int32_t target = BoardOfTab(m_currentTab);
        const bool switched = target >= 0 && previous >= 0 && target != previous;
        if (switched)
            document->ActivateFrameBuffer(target, 0);
        frame->OnReadMessageNumber(number);
        RefreshAfterRead(*frame, *document);
        if (switched)
            document->ActivateFrameBuffer(previous, 0);
    }
    // A squeeze message that was read is the working set now.
    LoadAllSettings();
}

void CDialogLESqueezeBack::RefreshAfterRead(CMainFrame& frame, CTimelineDoc& document)
{
    // The output read into shows its new message in its frame-buffer view,
    // and the canvas view draws what was read.
    CFrameBufferMgr* manager = CBlixPanel::GetFrameBufferMgr();
    if (CFrameBuffer* current = manager ? manager->GetCurrentFrameBuffer() : nullptr)
        frame.PostFBViewUpdate(current, CMainFrame::kFBViewOutput);
    if (auto* view = dynamic_cast<QWidget*>(document.GetMfcglView()))
        view->update();
}

void CDialogLESqueezeBack::SaveMessageFromForm()
{
    CTimelineDoc* document = Service<CTimelineDoc>();
    if (!document || !Service<CMainFrame>())
        return;
    const QString text = m_form->message->text();
    QString path;
    bool isNumber = false;
    const int32_t number = text.toInt(&isNumber);
    if (!CSqueezeSlotEdits::IsMessageName(text.toStdString()) && isNumber)
        path = document->GetMessageFilePath(number, QStringLiteral(".orv"));
    else if (!text.isEmpty())
        path = QString::fromStdString(
            CSqueezeFiles::PathIn(Service<CMainFrame>()->GetMessageDirectory().toStdString(), text.toStdString().c_str()));
    // An empty text or a lone sign names no file: nothing is saved.
    if (path.isEmpty() || !document->CheckSavePath(path))
        return;
    SaveSqueezeMessage(path);
}

bool CDialogLESqueezeBack::SaveSqueezeMessage(const QString& path)
{
    if (!m_panel)
        return false;
    return CSqueezeMessageFile::Save(path.toStdString(), m_records, m_panel->Graphics());
}

int32_t CDialogLESqueezeBack::LoadSqueezeMessage(const QString& path)
{
    if (!m_panel)
        return CSqueezeMessageFile::kNotLoaded;
    const int32_t result = m_panel->LoadSqueezeMessage(path);
    if (result == CSqueezeMessageFile::kLoaded)
        m_panel->LoadAllSettings(m_records);
    return result;
}

void CDialogLESqueezeBack::OpenDesigner(bool end)
{
    StoreForm();
    CDialogLESqueezeBackDesigner::RunFor(*this, end);
    m_playState = end ? kStateOut : kStateIn;
    ShowSettings();
    UpdateLights();
}

void CDialogLESqueezeBack::Accept()
{
    SaveAllSettings();
    CFrameBufferMgr* manager = CBlixPanel::GetFrameBufferMgr();
    if (m_panel && manager)
        if (auto* first = dynamic_cast<CFrameBufferKor*>(manager->FindFrameBuffer(0)))
            first->StoreSqueezeSwitches(m_form->background->isChecked(), m_form->graphicPlane->isChecked(),
                                        m_form->graphicOnTop->isChecked());
    reject();
}

} // namespace orvia::ui
