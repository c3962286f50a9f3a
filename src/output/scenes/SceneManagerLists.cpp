// The scene-list file of a scene manager: the stored paths of its items.

#include "output/scenes/SceneManager.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneListFile.h"

#include "platform/log/Logger.h"
#include "platform/messaging/MessageNumbers.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"

#include <utility>

namespace orvia {

namespace {

// Clears a flag when the scope ends, however it ends.
class FlagGuard
{
public:
    explicit FlagGuard(std::atomic<bool>& flag) : m_flag(flag) { m_flag.store(true); }
    ~FlagGuard() { m_flag.store(false); }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    std::atomic<bool>& m_flag;
};

} // namespace

int32_t CSceneManager::SaveSceneList(const QString& path)
{
    // The titles and paths are copied under the lock; the operator is asked
    // afterwards, so that a prompt never holds up the play thread.
    std::vector<std::pair<QString, QString>> entries;
    {
        std::lock_guard lock(m_playMapLock);
        for (const auto& entry : m_playMap) {
            entries.emplace_back(entry.second->GetTitle(), entry.second->GetFilePath());
        }
    }
    QStringList paths;
    for (const auto& [title, file] : entries) {
        if (!file.isEmpty()) {
            paths.push_back(file);
            continue;
        }
        PromptRequest request;
        request.text = QStringLiteral("%1 is unsaved.\nContinue save of %2 without it?").arg(title, path);
        request.buttons = PromptButtons::OKCancel;
        request.icon = PromptIcon::Information;
        if (orvia::ServiceOrDefault<PromptService>().Prompt(request) != IDOK) {
            return -2;
        }
    }
    if (paths.isEmpty()) {
        PromptRequest request;
        request.text = QStringLiteral("Save at least 1 scene and try again.");
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
        return -1;
    }
    // Written to a temporary file and renamed over the old one: a failed
    // save leaves the old list as it was.
    std::string error;
    if (!SceneListFile::Write(path, paths, &error)) {
        CLogger::Instance().Log(7, "OSG", "SaveSceneList => %s failed: %s", path.toUtf8().constData(), error.c_str());
        return -1;
    }
    return 0;
}

int32_t CSceneManager::LoadSceneList(const QString& path)
{
    FlagGuard loading(m_sceneListLoading);
    std::string error;
    const std::optional<QStringList> paths = SceneListFile::Read(path, &error);
    if (!paths) {
        CLogger::Instance().Log(7, "OSG", "LoadSceneList => %s failed: %s", path.toUtf8().constData(), error.c_str());
        return -1;
    }
    for (const QString& file : *paths) {
        if (!file.isEmpty() && m_frameBuffer) {
            m_frameBuffer->NotifyMainWindow(msg::UWM_READ_MESSAGE, nullptr, file);
        }
    }
    return 0;
}

} // namespace orvia
