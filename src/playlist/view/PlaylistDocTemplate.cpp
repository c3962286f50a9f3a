#include "playlist/view/PlaylistDocTemplate.h"

#include "core/types/TimeCodeValue.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/timing/PlayListTimeCode.h"
#include "platform/services/ServiceSlot.h"
#include "playlist/view/PlayListDoc.h"
#include "playlist/panel/PlayListDialog.h"
#include "playlist/view/PlayListFrame.h"
#include "playlist/view/PlayListView.h"
#include "ui/MainFrameWnd.h"
#include "ui/WindowLayout.h"

#include <QFileInfo>
#include <QMdiArea>

namespace orvia::playlist {

CPlaylistDocTemplate::CPlaylistDocTemplate() = default;

CPlaylistDocTemplate::~CPlaylistDocTemplate()
{
    // The frames go first: their views speak to the documents.
    delete m_frame.data();
    std::vector<const QObject*> closed;
    for (const auto& closing : m_closing)
        closed.push_back(closing.first);
    for (const QObject* frame : closed)
        delete frame;
    m_closing.clear();
    m_document.reset();
}

void CPlaylistDocTemplate::SetMainWindow(CMainFrameWnd* window)
{
    m_mainWindow = window;
    m_mainWindowAlive = window;
}

std::string CPlaylistDocTemplate::ColumnSetup() const
{
    if (m_customSetup)
        return *m_customSetup;
    const auto value = orvia::ServiceOrDefault<CRegistryStore>().GetValue(QStringLiteral("Preference"),
                                                                           QString::fromLatin1(kColumnSetupValue));
    return value && value->type == CRegistryStore::ValueType::String ? value->text.toStdString() : std::string();
}

QMdiArea* CPlaylistDocTemplate::FrameArea() const
{
    return m_mainWindowAlive && m_mainWindow ? m_mainWindow->findChild<QMdiArea*>() : nullptr;
}

QString CPlaylistDocTemplate::PlaylistsFolder() const
{
    return CPlayListDoc::PlaylistsAssetFolder();
}

CPlayListView* CPlaylistDocTemplate::View() const
{
    return m_document ? m_document->GetView() : nullptr;
}

QMdiSubWindow* CPlaylistDocTemplate::Frame() const
{
    return m_frame.data();
}

bool CPlaylistDocTemplate::MayCloseFrame(CPlayListFrame* frame)
{
    if (!m_document)
        return true;
    if (!m_document->CanCloseFrame(frame))
        return false;
    if (m_document->SaveModified(PlaylistsFolder()) == CPlayListDoc::SaveAnswer::Cancelled)
        return false;
    if (m_mainWindowAlive && m_mainWindow)
        m_mainWindow->SaveFrameLayout(frame, QString::fromLatin1(kLayoutName));
    // The playlist is closed now; the frame is deleted a moment later, and
    // its view with it, which the document outlives.
    m_document->AttachView(nullptr);
    m_closing.emplace_back(frame, std::move(m_document));
    m_frame = nullptr;
    m_frameObject = nullptr;
    return true;
}

bool CPlaylistDocTemplate::ClosePlayList()
{
    if (!m_document)
        return true;
    if (m_frame && !m_frame->close())
        return false;
    m_document.reset();
    return true;
}

CPlayListDoc* CPlaylistDocTemplate::MakeDocument(const QString& title)
{
    QMdiArea* area = FrameArea();
    if (!area) {
        CLogger::Instance().Log(7, "Playlist", "No main window to open a playlist in");
        return nullptr;
    }
    if (!ClosePlayList())
        return nullptr;
    m_document = std::make_unique<CPlayListDoc>();
    auto* frame = new CPlayListFrame([this](CPlayListFrame* closing) { return MayCloseFrame(closing); });
    auto* view = new CPlayListView(*m_document, nullptr, ColumnSetup());
    frame->setWidget(view);
    area->addSubWindow(frame);
    m_frame = frame;
    m_frameObject = frame;
    m_document->SetTitleSink([frame = QPointer<CPlayListFrame>(frame)](const QString& text) {
        if (frame)
            frame->setWindowTitle(text);
    });
    m_document->SetTitle(title);
    QObject::connect(frame, &QObject::destroyed, &m_frameWatch, [this, gone = static_cast<const QObject*>(frame)] {
        std::erase_if(m_closing, [gone](const auto& closing) { return closing.first == gone; });
        if (m_frameObject && m_frameObject != gone)
            return;
        m_frameObject = nullptr;
        // A frame that went without closing (the main window went first).
        if (m_document && m_document->GetView())
            m_document->AttachView(nullptr);
        m_document.reset();
    });
    return m_document.get();
}

void CPlaylistDocTemplate::PlaceFrame()
{
    QMdiArea* area = FrameArea();
    if (!area || !m_frame)
        return;
    m_frame->adjustSize();
    const QSize size = m_frame->size();
    ui::LayoutRect place;
    place.left = 0;
    place.top = std::max(0, area->viewport()->height() - size.height());
    place.right = size.width();
    place.bottom = place.top + size.height();
    m_mainWindow->RestoreWindowRect(m_frame, QString::fromLatin1(kLayoutName), place);
    if (CPlayListView* view = View())
        view->Panel()->FitFrameToColumns(*m_frame);
    m_frame->show();
}

CPlayListDoc* CPlaylistDocTemplate::NewPlayList()
{
    CPlayListDoc* document = MakeDocument(QStringLiteral("Playlist%1").arg(++m_untitled));
    if (!document)
        return nullptr;
    document->OnNewDocument(document->Caption());
    document->GetView()->OnInitialUpdate();
    PlaceFrame();
    return document;
}

CPlayListDoc* CPlaylistDocTemplate::NewCustomPlayList(const QString& moniker)
{
    CPlayListDoc* document = MakeDocument(moniker);
    if (!document)
        return nullptr;
    document->OnNewDocument(moniker);
    document->moniker = moniker;
    document->GetView()->OnInitialUpdate();
    PlaceFrame();
    return document;
}

CPlayListDoc* CPlaylistDocTemplate::OpenPlayList(const QString& path)
{
    CPlayListDoc* document = MakeDocument(QFileInfo(path).fileName());
    if (!document)
        return nullptr;
    document->GetView()->OnInitialUpdate();
    QString error;
    if (!document->OnOpenDocument(path, &error)) {
        CLogger::Instance().Log(7, "Playlist", "Cannot open %s: %s", path.toUtf8().constData(),
                                error.toUtf8().constData());
        PromptRequest request;
        request.text = QStringLiteral("Cannot open the playlist %1.\n%2").arg(path, error);
        request.icon = PromptIcon::Error;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        document->SetModifiedFlag(false);
        ClosePlayList();
        return nullptr;
    }
    document->SetStatusText(QStringLiteral("Stopped"));
    PlaceFrame();
    return document;
}

std::vector<QMdiSubWindow*> CPlaylistDocTemplate::PlaylistFrames()
{
    if (!m_document)
        return {};
    return {m_frame.data()};
}

bool CPlaylistDocTemplate::SavePlaylistOf(QMdiSubWindow* frame)
{
    if (!m_document || !frame || frame != m_frame.data())
        return false;
    m_document->Save(CPlayListDoc::PlaylistsAssetFolder());
    return true;
}

void CPlaylistDocTemplate::ShowClockTime(const std::function<TimeCodeValue()>& now)
{
    CPlayListView* view = View();
    if (!view || !view->IsInitialised())
        return;
    const TimeCodeValue time = now();
    view->Panel()->ShowClockTime(QString::fromStdString(FormatTimeCode(time, false)));
    // Time-code waits compare with the clock.
    view->Panel()->SetCurrentTimecode(CPlayListTimeCode(time.GetHours(), time.GetMinutes(), time.GetSeconds(),
                                                        time.GetFrames(), static_cast<float>(time.rate)));
}

bool CPlaylistDocTemplate::RunningLine(QString* text)
{
    CPlayListDialog* panel = Panel();
    return panel && panel->RunningLine(text);
}

CPlayListDialog* CPlaylistDocTemplate::Panel() const
{
    CPlayListView* view = View();
    return view && view->IsInitialised() ? view->Panel() : nullptr;
}

} // namespace orvia::playlist
