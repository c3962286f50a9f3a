// The frame buffer's transfers between its canvas and its output: a new
// empty message on the canvas, take, swap, and the refresh after them; the
// exchange of two buffers' messages and the copy to the paired output.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/FrameBufferPrivate.h"
#include "output/OutputTextWindowHost.h"
#include "platform/services/ServiceSlot.h"
#include "text/ports/TextWindowHost.h"

#include "output/FrameBufferManager.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputVideoFormats.h"
#include "output/ports/VideoHardware.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/PropertyManagerFactory.h"

#include "platform/archive/Archive.h"
#include "platform/archive/MemFile.h"
#include "platform/log/Logger.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace orvia {

bool CFrameBuffer::IsCurrent() const
{
    return !m_state->manager || m_state->manager->GetCurrentNumber() == GetNumber();
}

// The buffer its manager pairs with this one for stereo output (the
// left eye it follows, else the right eye that follows it); null when
// unpaired or without a manager.
CFrameBuffer* CFrameBuffer::GetStereoPartner() const
{
    return m_state->manager ? m_state->manager->GetStereoPartner(*this) : nullptr;
}

// The document this buffer tells about its canvas messages (its
// manager's; null without one): the views' hints, the deletion and the
// active message (ports/OutputDocument.h).
IOutputDocument* CFrameBuffer::GetOutputDocument() const
{
    return m_state->manager ? m_state->manager->GetOutputDocument() : nullptr;
}

void CFrameBuffer::NotifyViews(uint32_t hint, CPlayItem* item)
{
    CLogger::Instance().Log(7, "FB", "FB%d views hint %u (item %d)", GetNumber(), hint, item ? item->GetId() : -1);
    if (IOutputDocument* document = GetOutputDocument()) {
        document->UpdateAllViews(hint, item);
    }
}

// A scene answers this buffer as its output (its render pass, and the text
// layout on the user-interface thread) only while the text windows' host
// holds the buffer's text view: a text window drawn for an output the host
// does not know has no layout to draw with. The buffer outlives the scenes of
// its managers.
bool CFrameBuffer::HasTextWindowView() const
{
    auto* host = dynamic_cast<COutputTextWindowHost*>(Service<ITextWindowHost>());
    return host && host->HasOutput(*this);
}

bool CFrameBuffer::Data::NewMessageStandard(bool reuse, CS* standard)
{
    if (reuse) {
        owner.GetCS(standard);
        return false;
    }
    if (!manager) {
        // The main frame's canvas record (GetCS answers it), unless the
        // buffer was given a picture of its own.
        owner.GetCS(standard);
        return true;
    }
    // The buffer's video formats as configured, then its picture.
    if (IOutputVideoFormats* formats = Service<IOutputVideoFormats>()) {
        formats->LoadVideoFormats(owner.GetNumber() - 1, *manager);
    }
    owner.GetCS(standard);
    return false;
}

void CFrameBuffer::Data::TakeShownRate(bool useManagerRate, const CS& standard)
{
    IOutputCanvasView* view = owner.GetCanvasView();
    if (!view) {
        return;
    }
    double rate = owner.GetFrameRate();
    if (!useManagerRate && standard.frameRate > 0.0f) {
        // The message's own rate, which the outputs take as well.
        rate = standard.frameRate;
        if (manager) {
            manager->SetOutputFrameRate(standard.frameRate);
        }
    }
    view->SetViewFrameRate(rate);
}

bool CFrameBuffer::AddSceneToPlayMap(bool useManagerRate, int32_t ignored, bool makeCurrent)
{
    (void)ignored;
    return m_state->PutNewCanvasItem(useManagerRate, makeCurrent, 0);
}

bool CFrameBuffer::Data::PutNewCanvasItem(bool useManagerRate, bool makeCurrent, uint32_t keepFlags)
{
    auto scene = std::make_unique<CSceneGraph>(true);
    CSceneGraph* raw = scene.get();
    // The new message belongs to this buffer from the start, before any
    // manager holds it: a scene without its buffer draws nothing.
    if (owner.HasTextWindowView())
        raw->SetDefaultFrameBuffer(&owner);
    auto* item = new CPlayItem(std::move(scene));
    // A running output that made a message before shows the new one at the
    // picture it has now.
    const bool reuse = owner.IsRunning() && lastAddedScene.load() != nullptr;
    lastAddedScene.store(raw);
    // The new message is shown at the buffer's picture: both of its
    // resolution records start from it.
    CS standard;
    const bool canvasRecord = NewMessageStandard(reuse, &standard);
    item->SetItemStandard(standard);
    item->SetItemResolution(standard);
    canvasManager->ReplaceCurrentItem(item);
    if (!owner.IsCurrent()) {
        showPending.store(true);
        // Not current: the item waits on the canvas until the buffer shows it.
        if (canvasManager->AddScene(item, CSceneManager::kAddBackToCanvas | keepFlags, true) < 0) {
            canvasManager->ReplaceCurrentItem(nullptr);
            owner.DeleteCanvasItem(item);
            return false;
        }
        return true;
    }
    // The new message was current meanwhile: a playback may have begun on it.
    if (!ShowItem(item, useManagerRate)) {
        canvasManager->ReplaceCurrentItem(nullptr);
        owner.DeleteCanvasItem(item);
        return false;
    }
    const uint32_t flags = CSceneManager::kAddBackToCanvas | keepFlags | (makeCurrent ? 0u : CSceneManager::kAddNotCurrent);
    if (canvasManager->AddScene(item, flags, true) < 0) {
        canvasManager->ReplaceCurrentItem(nullptr);
        owner.DeleteCanvasItem(item);
        return false;
    }
    if (makeCurrent) {
        if (IOutputDocument* document = owner.GetOutputDocument()) {
            document->SetActiveScene(item->GetFileName(), item);
        }
    }
    if (!canvasRecord) {
        TakeShownRate(useManagerRate, standard);
    }
    return true;
}

CSceneGraph* CFrameBuffer::AddScene()
{
    return AddSceneToPlayMap(true, 0, true) ? m_state->lastAddedScene.load() : nullptr;
}

// As AddScene, but the canvas's other messages stay, saved or not: the
// new one is appended beside them.
CSceneGraph* CFrameBuffer::AppendScene()
{
    return m_state->PutNewCanvasItem(true, true, CSceneManager::kAddKeepingOthers) ? m_state->lastAddedScene.load()
                                                                                     : nullptr;
}

bool CFrameBuffer::ShowCurrentItem(bool setUp)
{
    return m_state->ShowItem(m_state->canvasManager ? m_state->canvasManager->GetCurrentItem() : nullptr, setUp);
}

bool CFrameBuffer::Data::ShowItem(CPlayItem* item, bool setUp)
{
    if (!item || !item->GetScene()) {
        return false;
    }
    showPending.store(false);
    item->ClearStatusWords();
    IOutputDocument* document = owner.GetOutputDocument();
    if (document) {
        // The application's animation length starts again from nothing.
        document->SetAnimationLength(0);
    }
    if (setUp) {
        item->GetScene()->UpdatePlayableFlag(true);
        // Set up for showing: the message takes the buffer's picture, and
        // is shown under its file's path.
        CS standard;
        owner.GetCS(&standard);
        item->SetItemResolution(standard);
        item->SetShownResolution(standard);
        item->SetDisplayPath(item->GetFilePath());
        // The outputs run at the shown message's rate.
        if (manager && standard.frameRate > 0.0f) {
            manager->SetOutputFrameRate(standard.frameRate);
        }
        // A message arrived while the output may play; the selection changed.
        owner.NotifyViews(kHintSceneArrives, item);
        owner.NotifyViews(kHintCurrentNode, item);
    }
    // The message shown is as it was read: not modified.
    item->SetModified(false);
    if (document) {
        document->SetModifiedFlag(false);
    }
    return true;
}

void CFrameBuffer::Data::PrepareGenlockForTransfer()
{
    const IVideoHardware* hardware = Service<IVideoHardware>();
    const int32_t kind = hardware ? hardware->GetHardwareKind() : IVideoHardware::kNoVideoHardware;
    if (kind == 14 || kind == IVideoHardware::kNoVideoHardware) {
        owner.SetGenlock(3);
    }
}

int32_t CFrameBuffer::Take(bool confirm, CSceneManager* source, CSceneManager* target)
{
    m_state->PrepareGenlockForTransfer();
    // Only a take that asks for it keeps the question before the first frame.
    SetConfirmStartOption(confirm && GetConfirmStartOption());
    if (!source) {
        source = m_state->outputSelected.load() ? m_state->outputManager.get() : m_state->canvasManager.get();
    }
    if (!target) {
        target = m_state->outputManager.get();
    }
    if (!source || !target) {
        return kTransferFailed;
    }
    const bool moved = target->StartPlay(source);
    RefreshAfterTransfer(target);
    return moved ? kTransferDone : kTransferFailed;
}

bool CFrameBuffer::TakeScene(bool confirm)
{
    return Take(confirm, nullptr, nullptr) == kTransferDone;
}

int32_t CFrameBuffer::Swap()
{
    m_state->PrepareGenlockForTransfer();
    CSceneManager* to = m_state->outputSelected.load() ? m_state->canvasManager.get() : m_state->outputManager.get();
    CSceneManager* from = m_state->outputSelected.load() ? m_state->outputManager.get() : m_state->canvasManager.get();
    if (!to || !from) {
        return kTransferFailed;
    }
    const bool ok = to->TransferScenes(from, true);
    RefreshAfterTransfer(to);
    IOutputDocument* document = GetOutputDocument();
    if (CPlayItem* item = GetCurrentItem(); item && document) {
        document->SetActiveScene(item->GetFileName(), item);
    }
    return ok ? kTransferDone : kTransferFailed;
}

bool CFrameBuffer::SwapOutput()
{
    m_state->inBoardCall.store(true);
    const bool ok = Swap() == kTransferDone;
    m_state->inBoardCall.store(false);
    return ok;
}

bool CFrameBuffer::RefreshAfterTransfer(CSceneManager* target)
{
    (void)target;
    if (m_state->canvasManager->GetPlayMapSize() > 0) {
        // The canvas message is the document's current one.
        if (IOutputDocument* document = GetOutputDocument()) {
            document->ShowScene(m_state->canvasManager->GetCurrentItem());
        }
        return false;
    }
    // The canvas is never left without a message: an empty one takes its
    // place. The canvas view's LIVE mode is off meanwhile, so that the
    // empty message is not rendered over what the output just took.
    IOutputCanvasView* view = GetCanvasView();
    const bool live = view && view->IsLiveRendering();
    if (live) {
        view->SetLiveRendering(false);
    }
    if (IsCurrent()) {
        NotifyViews(kHintSceneLeavesView, nullptr);
    }
    AddSceneToPlayMap(true, 0, true);
    NotifyViews(kHintOutputsChanged, nullptr);
    if (live) {
        view->SetLiveRendering(true);
    }
    return true;
}

namespace {

// Gives each manager the other's items; each active item follows its items.
void ExchangeItems(CSceneManager& mine, CSceneManager& theirs)
{
    CPlayItem* myActive = mine.GetActiveItem();
    CPlayItem* theirActive = theirs.GetActiveItem();
    std::vector<CPlayItem*> myItems;
    std::vector<CPlayItem*> theirItems;
    theirs.TakeAllItems(theirItems);
    mine.TakeAllItems(myItems);
    theirs.AddItems(myItems);
    mine.AddItems(theirItems);
    mine.SetActiveItem(theirActive && mine.ContainsItem(theirActive) ? theirActive : nullptr);
    theirs.SetActiveItem(myActive && theirs.ContainsItem(myActive) ? myActive : nullptr);
}

} // namespace

// A play item the buffer keeps (not owned; null: none). It follows the
// buffer's messages when two buffers exchange them; an item that goes
// while cached clears it. Setting one binds it to this buffer (its
// scene answers this buffer as its output) and refreshes the buffer's
// row of the message status bar. `release` has no effect.
// User-interface thread.
void CFrameBuffer::SetCachedItem(CPlayItem* item, bool release)
{
    (void)release;
    CPlayItem* previous = m_state->cachedItem.exchange(item);
    if (previous && previous != item && previous->GetCachingBuffer() == this) {
        previous->SetCachingBuffer(nullptr);
    }
    if (item) {
        item->SetCachingBuffer(this);
        if (CSceneGraph* scene = item->GetScene(); scene && HasTextWindowView()) {
            scene->SetDefaultFrameBuffer(this);
        }
    }
    if (IOutputMainWindow* window = Service<IOutputMainWindow>()) {
        window->UpdateOutputView(*this, 1);
    }
}

void CFrameBuffer::ForgetCachedItem(CPlayItem* item)
{
    CPlayItem* expected = item;
    m_state->cachedItem.compare_exchange_strong(expected, nullptr);
    if (item && item->GetCachingBuffer() == this) {
        item->SetCachingBuffer(nullptr);
    }
}

// Exchanges all items of both scene managers with another buffer (two
// outputs change places); false for a null buffer. The message each
// added for itself goes with it (GetLastAddedScene names a message the
// buffer holds, or none).
bool CFrameBuffer::ExchangeScenes(CFrameBuffer* other)
{
    if (!other || !other->m_state->outputManager || !other->m_state->canvasManager || !m_state->outputManager || !m_state->canvasManager) {
        return false;
    }
    ExchangeItems(*m_state->outputManager, *other->m_state->outputManager);
    if (m_state->outputSelected.load() && !m_state->outputManager->GetActiveItem()) {
        m_state->outputSelected.store(false);
    }
    if (other->m_state->outputSelected.load() && !other->m_state->outputManager->GetActiveItem()) {
        other->m_state->outputSelected.store(false);
    }
    ExchangeItems(*m_state->canvasManager, *other->m_state->canvasManager);
    CPlayItem* mine = GetCachedItem();
    CPlayItem* theirs = other->GetCachedItem();
    SetCachedItem(theirs, false);
    other->SetCachedItem(mine, false);
    m_state->ExchangeAddedScenes(*other);
    return true;
}

void CFrameBuffer::Data::ExchangeAddedScenes(CFrameBuffer& other)
{
    // The message each buffer made for itself now sits on the other: the
    // mark goes with it, and a message that answered to its old buffer
    // answers to its new one, so that its end clears the mark there.
    CSceneGraph* mine = lastAddedScene.exchange(other.m_state->lastAddedScene.load());
    other.m_state->lastAddedScene.store(mine);
    const auto follow = [](CSceneGraph* scene, CFrameBuffer& from, CFrameBuffer& to) {
        if (scene && scene->GetDefaultFrameBuffer() == static_cast<ISceneOutput*>(&from))
            scene->SetDefaultFrameBuffer(&to);
    };
    follow(mine, owner, other);
    follow(lastAddedScene.load(), other, owner);
}

// ---- the pixel buffer ----

// Copies the picture the output shows now into `pixels` (`bytes` long);
// false when it shows none, or one of another size. The base shows none.
bool CFrameBuffer::ReadOutputImage(uint8_t* pixels, size_t bytes)
{
    (void)pixels;
    (void)bytes;
    return false;
}

// Fills the pixel buffer with the picture `source` shows now; when that
// cannot be read the pixel buffer is cleared (all zero). False without
// a pixel buffer or when it was cleared.
bool CFrameBuffer::TakeOutputImage(CFrameBuffer& source)
{
    if (m_state->pixelBuffer.empty())
        return false;
    if (source.ReadOutputImage(m_state->pixelBuffer.data(), m_state->pixelBuffer.size()))
        return true;
    std::fill(m_state->pixelBuffer.begin(), m_state->pixelBuffer.end(), uint8_t{0});
    return false;
}

void CFrameBuffer::SizePixelBuffer(size_t bytes)
{
    if (m_state->pixelBuffer.size() != bytes)
        m_state->pixelBuffer.assign(bytes, 0);
}

namespace {

// The message of a scene copied into a new scene through the message stream
// (what a save writes and a read reads back); null when the copy fails.
// A copy of the message with the property manager its objects' properties
// were read into (null without the plug-in host's factory).
struct MessageCopy
{
    std::unique_ptr<IPropertyManager> properties;
    std::unique_ptr<CSceneGraph> scene;
};

MessageCopy CopyMessage(CSceneGraph& source, int32_t number)
{
    MessageCopy result;
    try {
        CMemFile stored;
        {
            CArchive ar(&stored, CArchive::store);
            source.SerializeMessage(ar);
            ar.Close();
        }
        const auto bytes = stored.GetData();
        CMemFile file(std::span<const uint8_t>(bytes.data(), bytes.size()));
        CArchive ar(&file, CArchive::load);
        // The objects' properties travel inline: the copy reads them into a
        // manager of its own.
        if (IPropertyManagerFactory* factory = Service<IPropertyManagerFactory>()) {
            result.properties = factory->CreatePropertyManager();
        }
        result.scene = std::make_unique<CSceneGraph>(false);
        result.scene->SetPropertyManager(result.properties.get());
        result.scene->SerializeMessage(ar);
        return result;
    } catch (...) {
        CLogger::Instance().Log(15, "FB", "FB%d could not copy its canvas message to its paired output", number);
        result.scene.reset();
        result.properties.reset();
        return result;
    }
}

// Sets the manager's transfer flag for the life of a scope.
class TransferFlag
{
public:
    explicit TransferFlag(IFrameBufferManager& manager) : m_manager(manager) { m_manager.SetTransferring(true); }
    ~TransferFlag() { m_manager.SetTransferring(false); }
    TransferFlag(const TransferFlag&) = delete;
    TransferFlag& operator=(const TransferFlag&) = delete;

private:
    IFrameBufferManager& m_manager;
};

} // namespace

// Copies the canvas message to the paired output and takes it there;
// false without a paired output. Despite its name it never takes the
// message to this buffer's own output: the command "Transfer scene to
// output" (ICanvasView::TransferSceneToOutput, TakeScene) does that.
bool CFrameBuffer::TransferSceneToOutput()
{
    CFrameBuffer* paired = m_state->manager ? m_state->manager->GetPairedOutput(*this) : nullptr;
    CPlayItem* source = m_state->canvasManager ? m_state->canvasManager->GetCurrentItem() : nullptr;
    if (!source) {
        source = GetCurrentItem();
    }
    if (!paired || !paired->m_state->canvasManager || !source || !source->GetScene()) {
        return false;
    }
    {
        TransferFlag transferring(*m_state->manager);
        // A failed copy takes nothing to air: the paired output keeps what
        // it shows rather than go out with a half-read message.
        MessageCopy copy = CopyMessage(*source->GetScene(), GetNumber());
        if (!copy.scene) {
            return false;
        }
        if (paired->HasTextWindowView()) {
            copy.scene->SetDefaultFrameBuffer(paired);
        }
        auto* item = new CPlayItem(std::move(copy.scene), std::move(copy.properties));
        item->SetFilePath(source->GetFilePath());
        paired->PlaceItemOnCanvas(item, source->GetTitle(), true);
        if (!paired->m_state->canvasManager->ContainsItem(item)) {
            delete item;
            return false;
        }
    }
    return paired->Take(false, nullptr, nullptr) == kTransferDone;
}

} // namespace orvia
