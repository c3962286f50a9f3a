// The clip control panel's clip: copied from and to the controls, taken
// from a clip object, stored and read as a clip control file (".ccf", one
// clip record), and handed to the canvas timeline.

#include "ui/clipdevices/clippanel/ClipFileView.h"
#include "ui/clipdevices/clippanel/ClipFileViewPrivate.h"

#include "devices/AllHardware.h"
#include "devices/DeviceNames.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/File.h"
#include "platform/archive/FileException.h"
#include "platform/archive/MemFile.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/AtomicFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/ClipPrimitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "ui/clipdevices/ClipFileDoc.h"
#include "ui/controls/TimeCode.h"
#include "views/MfcglView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>

#include <string>

namespace {

constexpr int32_t kClipFileNameLimit = 80;
constexpr uint32_t kPlayToEndFlag = 0x40;
constexpr uint32_t kTimelineClipHint = 3;
const char* const kClipFileFilter = "Clip Files (*.ccf);;All Files (*)";

QString ClipFileFolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash > 0 ? path.left(slash) : QString();
}

} // namespace

// ---- the panel's clip ----

bool CClipFileView::SavePanelToClip()
{
    ClipFileViewState& s = *m_state;
    const int32_t port = PortOfLabel(s.deviceLabel);
    if (port == -1) {
        ClipPanelMessage(QStringLiteral("Cannot save Clip Data : Invalid device : %1\n").arg(s.deviceLabel),
                       orvia::PromptIcon::Error);
        return false;
    }
    ReadControls();
    s.inPoint = GetTimeCodeControl(kInPoint);
    s.outPoint = s.playToEnd ? CClipData::kToEnd : GetTimeCodeControl(kOutPoint);
    s.clip.SetClip(port, s.deviceLabel.toStdString(), s.inPoint, s.outPoint, s.outPoint - s.inPoint);
    s.clip.SetClipName(s.clipId.toStdString());
    // A deck port has no loop.
    s.clip.SetLoop(s.loop && !(s.device && s.device->IsZarn()));
    s.clip.SetFlags(CClipData::kAudio, s.audio);
    s.clip.SetFlags(CClipData::kVideo, s.video);
    s.clip.SetKeyDelay(s.keyDelay);
    s.clip.SetAudioDelay(s.audioDelay);
    s.clip.SetLoopFrame(s.loopFrame);
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::PanelLoaded);
    return true;
}

QString CClipFileView::BuildClipFilePath() const
{
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    // The field's first line, at most 80 characters; a stem that holds its
    // folder gives its name.
    const QString line = m_state->fileStemEdit->text().section(QLatin1Char('\n'), 0, 0).left(kClipFileNameLimit);
    const QString name = QFileInfo(line).fileName();
    if (!frame || name.isEmpty())
        return {};
    return frame->GetAssetDirectory(QStringLiteral("Clip Files")) + QLatin1Char('/') + name
        + QLatin1String(kFileExtension);
}

void CClipFileView::RestoreDeviceFromClip()
{
    ClipFileViewState& s = *m_state;
    const QString label = QString::fromStdString(s.clip.GetDeviceLabel());
    SelectDeviceByLabel(label);
    const bool plugin = s.device && s.device->IsPlugin();
    const bool portMatches = s.device && s.device->PortOfLabel(label) == s.clip.GetPort();
    if (!portMatches && !(plugin && s.device->Connected(s.clip.GetPort()))) {
        ClipPanelMessage(QStringLiteral("Cannot restore Clip Data : Invalid device : %1\n").arg(label),
                       orvia::PromptIcon::Error);
        return;
    }
    if (s.deviceList->count() == 0 || s.deviceList->itemText(0) == QLatin1String(kNoDevices))
        FillDeviceList();
    // FillDeviceList chose devices as it went: the clip's again.
    SelectDeviceByLabel(label);
    int line = -1;
    const bool named = label == QLatin1String(kInternalClipPlayer)
        || label == QLatin1String(orvia::devices::kClipServerDeviceName)
        || label == QLatin1String(orvia::devices::kAudioDeviceName) || plugin;
    if (named) {
        line = s.deviceList->findText(label, Qt::MatchExactly);
    } else {
        for (int i = 0; s.device && i < s.deviceList->count() && line < 0; ++i)
            if (s.device->PortOfLabel(s.deviceList->itemText(i)) == s.clip.GetPort())
                line = i;
    }
    if (line < 0) {
        ClipPanelMessage(QStringLiteral("Device not configured : %1.\n").arg(label), orvia::PromptIcon::Error);
        return;
    }
    s.deviceList->setCurrentIndex(line);
    s.deviceLabel = s.deviceList->itemText(line);
    OnDeviceSelChange();
}

void CClipFileView::RestorePanelFromClip(bool selectDevice)
{
    ClipFileViewState& s = *m_state;
    if (selectDevice)
        RestoreDeviceFromClip();
    s.inPoint = s.clip.GetInPoint();
    SetTimeCodeControl(kInPoint, s.inPoint);
    s.outPoint = s.clip.GetOutPoint();
    s.clipId = QString::fromStdString(s.clip.GetClipName());
    s.loop = s.clip.GetLoop();
    s.audio = s.clip.GetAudio();
    s.video = s.clip.GetVideo();
    s.keyDelay = s.clip.GetKeyDelay();
    s.audioDelay = s.clip.GetAudioDelay();
    s.loopFrame = s.clip.GetLoopFrame();
    s.playToEnd = s.outPoint == CClipData::kToEnd;
    if (!s.playToEnd) {
        s.playToEnd = s.clip.TestFlags(kPlayToEndFlag);
        SetTimeCodeControl(kOutPoint, s.outPoint);
    } else {
        SetTimeCodeControl(kOutPoint, 0);
    }
    ShowValues();
}

bool CClipFileView::LoadFromClipPrimitive(const CClipPrimitive& primitive)
{
    ClipFileViewState& s = *m_state;
    s.clip = primitive.GetClip();
    const uint32_t flags = s.clip.GetFlags();
    RestorePanelFromClip(true);
    s.clip.SetFlags(~0u, false);
    s.clip.SetFlags(flags, true);
    s.audio = s.clip.GetAudio();
    s.video = s.clip.GetVideo();
    return true;
}

// ---- clip control files ----

void CClipFileView::Serialize(CArchive& ar)
{
    ClipFileViewState& s = *m_state;
    if (ar.IsStoring()) {
        if (SavePanelToClip())
            s.clip.Serialize(ar);
        return;
    }
    // Read whole before it replaces the panel's clip: a damaged record
    // leaves the panel as it was.
    CClipData read;
    read.Serialize(ar);
    s.clip = read;
    RestorePanelFromClip(true);
}

void CClipFileView::TakeFileStem(const QString& path)
{
    ClipFileViewState& s = *m_state;
    const qsizetype at = path.indexOf(QLatin1String(kFileExtension), 1, Qt::CaseInsensitive);
    s.fileStem = at > 0 ? path.left(at) : QString();
    if (at > 0)
        s.fileStemEdit->setText(s.fileStem);
}

bool CClipFileView::SaveToFile(const QString& path, bool prompt)
{
    if (prompt && QFileInfo::exists(path)) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("%1 already exists. \nDo you want to replace it?").arg(path);
        request.buttons = orvia::PromptButtons::YesNo;
        request.icon = orvia::PromptIcon::Warning;
        if (orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) != orvia::IDYES)
            return false;
    }
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        Serialize(ar);
        ar.Close();
    }
    if (memory.GetLength() == 0)
        return false;
    // The old file stays whole until the new one is complete.
    const std::span<const uint8_t> bytes = memory.GetData();
    std::string error;
    if (!orvia::AtomicFile::Write(path.toStdString(),
                                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                  &error)) {
        ClipPanelMessage(QStringLiteral("Cannot save %1: %2").arg(path, QString::fromStdString(error)),
                       orvia::PromptIcon::Error);
        return false;
    }
    TakeFileStem(path);
    m_document.SetModifiedFlag(false);
    return true;
}

bool CClipFileView::ReadClipFile(const QString& path)
{
    try {
        CFile file(path, CFile::modeRead | CFile::shareExclusive);
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        ClipPanelMessage(QStringLiteral("%1 is not a clip control file.").arg(path), orvia::PromptIcon::Error);
        return false;
    }
    TakeFileStem(path);
    return true;
}

bool CClipFileView::RecallFromFile(const QString& path)
{
    ClipFileViewState& s = *m_state;
    if (!QFileInfo::exists(path)) {
        ClipPanelMessage(QStringLiteral("%1 does not exist.").arg(path), orvia::PromptIcon::Warning);
        return false;
    }
    if (!ReadClipFile(path))
        return false;
    if (IsBoardPlayer()) {
        LoadOnClipPlayer(s.clipId, s.audio, s.video, 0, 0, 0, s.keyDelay, s.audioDelay);
    } else if (s.device) {
        s.shuttle->setValue(0);
        s.device->Load(s.selectedPort, s.clipId.toStdString(), orvia::devices::MakeClipFlags(s.audio, s.video, false),
                       0, 0, 0, s.keyDelay, s.audioDelay);
    }
    s.ForgetLastCuedClip();
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::PanelLoaded);
    if (s.device)
        s.device->GoTo(0, 0);
    s.loopBox->setChecked(s.loop);
    ShowValues();
    return true;
}

void CClipFileView::OnSave()
{
    ClipPanelShared& shared = (*m_state->shared);
    // A panel with a file of its own proposes it, else "Clip.ccf" in the
    // folder saved to last.
    QString start = BuildClipFilePath();
    if (start.isEmpty())
        start = shared.lastSaveFolder.isEmpty() ? QStringLiteral("Clip.ccf")
                                                : shared.lastSaveFolder + QStringLiteral("/Clip.ccf");
    const QString path = QFileDialog::getSaveFileName(this, QString(), start, QString::fromLatin1(kClipFileFilter));
    if (path.isEmpty())
        return;
    const QString named = path.endsWith(QLatin1String(kFileExtension), Qt::CaseInsensitive)
        ? path
        : path + QLatin1String(kFileExtension);
    SaveToFile(named, false);
    shared.lastSaveFolder = ClipFileFolderOf(named);
}

void CClipFileView::OnRecall()
{
    ClipPanelShared& shared = (*m_state->shared);
    const QString path = QFileDialog::getOpenFileName(this, QString(), shared.lastRecallFolder,
                                                      QString::fromLatin1(kClipFileFilter));
    if (path.isEmpty())
        return;
    RecallFromFile(path);
    shared.lastRecallFolder = ClipFileFolderOf(path);
    OnGoToIn();
}

// ---- the timeline ----

void CClipFileView::OnTimelineAdd()
{
    ClipFileViewState& s = *m_state;
    if (!s.device || !SavePanelToClip())
        return;
    if (s.device->IsPlugin()) {
        const int32_t flags = orvia::devices::MakeClipFlags(s.audio, s.video, s.loop)
            | (s.playToEnd ? static_cast<int32_t>(kPlayToEndFlag) : 0);
        s.device->Load(s.selectedPort, s.clipId.toStdString(), flags, s.inPoint,
                       s.playToEnd ? CClipData::kToEnd : s.outPoint, 0, s.keyDelay, s.audioDelay);
        s.device->SetLoopIn(s.loopFrame);
    }
    const orvia::HRESULT result = s.device->AddToTimeline();
    if (result == orvia::E_NOTIMPL) {
        // The canvas's timeline takes the clip.
        CMfcglView* view = s.host.canvasView ? s.host.canvasView() : nullptr;
        if (!view || !view->AddClip(s.clip)) {
            ClipPanelMessage(QStringLiteral("Cannot add clip to timeline"), orvia::PromptIcon::Error);
            return;
        }
        s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
        return;
    }
    if (result < 0)
        ClipPanelMessage(QStringLiteral("Cannot add clip to timeline"), orvia::PromptIcon::Error);
}

void CClipFileView::OnTimelineUpdate()
{
    ClipFileViewState& s = *m_state;
    if (!s.device)
        return;
    ReadControls();
    if (!SavePanelToClip())
        return;
    const orvia::HRESULT result = s.device->SetClipData(&s.clip);
    if (result >= 0)
        return;
    if (result != orvia::E_NOTIMPL) {
        ClipPanelMessage(QStringLiteral("Cannot update clip on timeline"), orvia::PromptIcon::Error);
        return;
    }
    CMfcglView* view = s.host.canvasView ? s.host.canvasView() : nullptr;
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    CSceneGraph* scene = view ? view->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    CNode* node = nullptr;
    CClipPrimitive* primitive = nullptr;
    for (CNode* each = scene->GetNextTimelineNode(nullptr); each && !primitive;
         each = scene->GetNextTimelineNode(each)) {
        CPrimitive* candidate = each->GetPrimitive();
        if (candidate && candidate->GetTypeId() == static_cast<int32_t>(orvia::ptype::Clip)) {
            primitive = dynamic_cast<CClipPrimitive*>(candidate);
            node = primitive ? each : nullptr;
        }
    }
    if (!primitive)
        return;
    CClipData clip = primitive->GetClip();
    if (!s.playToEnd) {
        if (s.outPoint == CClipData::kToEnd) {
            s.outPoint = s.device->GetDuration();
            SetTimeCodeControl(kOutPoint, s.outPoint);
        }
        clip.SetClip(clip.GetPort(), clip.GetDeviceLabel(), s.inPoint, s.outPoint, s.outPoint - s.inPoint);
        node->SetEndFrame(node->GetStartFrame() + s.outPoint - s.inPoint, true, false);
    } else {
        clip.SetClip(clip.GetPort(), clip.GetDeviceLabel(), s.inPoint, CClipData::kToEnd, clip.GetDuration());
    }
    clip.SetLoop(s.loop);
    clip.SetClipName(s.clipId.toStdString());
    s.SetLoadStatus(orvia::devices::ClipLoadStatus::Stale);
    clip.SetKeyDelay(s.keyDelay);
    clip.SetAudioDelay(s.audioDelay);
    clip.SetLoopFrame(s.loopFrame);
    primitive->SetClip(clip);
    if (document)
        document->UpdateAllViews(nullptr, kTimelineClipHint, node);
}
