#include "output/manager/OutputStartupServices.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/ports/OutputCutEffect.h"
#include "platform/log/Logger.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegKey.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"

#include <thread>

namespace orvia {

namespace {

const QString kCutEffects = QStringLiteral("CutEffects");
const QString kInSuffix = QStringLiteral("IN");
const QString kOutSuffix = QStringLiteral("OUT");

QString NameOrNone(const QString& type)
{
    return type.isEmpty() ? QStringLiteral("None") : type;
}

} // namespace

bool COutputStartupServices::LoadDefaultCutEffects(bool load, int32_t count)
{
    return load ? ReadDefaultCutEffects(count) : SaveDefaultCutEffects();
}

bool COutputStartupServices::SaveDefaultCutEffects()
{
    CFrameBuffer* current = m_manager.GetCurrentFrameBuffer();
    if (!current)
        return false;
    // The whole new group first, then one change swaps it in.
    RegKey group(kCutEffects);
    group.SetValue(QStringLiteral("EFFECT IN"),
                   CRegistryStore::Value::FromString(NameOrNone(current->GetDefaultEffectIn())));
    group.SetValue(QStringLiteral("EFFECT OUT"),
                   CRegistryStore::Value::FromString(NameOrNone(current->GetDefaultEffectOut())));
    // Each default effect's parameters, "%s" being "IN" or "OUT".
    if (const IOutputCutEffect* in = current->GetDefaultCutEffect(false))
        in->StoreSettings(group, kInSuffix);
    if (const IOutputCutEffect* out = current->GetDefaultCutEffect(true))
        out->StoreSettings(group, kOutSuffix);
    return orvia::ServiceOrDefault<CRegistryStore>().ReplaceKey(kCutEffects, group);
}

bool COutputStartupServices::ReadDefaultCutEffects(int32_t count)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    if (!store.KeyExists(kCutEffects)) {
        store.CreateKey(kCutEffects);
        return false;
    }
    CLogger::Instance().Log(1, "SplashScreen", "Reading default effect settings from registry");
    if (count == -1)
        count = m_manager.GetOutputCount();
    const std::optional<RegKey> settings = store.GetKey(kCutEffects);
    const std::optional<CRegistryStore::Value> out = store.GetValue(kCutEffects, QStringLiteral("EFFECT OUT"));
    if (out && out->type == CRegistryStore::ValueType::String) {
        CLogger::Instance().Log(1, "SplashScreen", "Setting Effect Out To %s", qPrintable(out->text));
        for (int32_t n = 1; n <= count; ++n)
            if (CFrameBuffer* buffer = m_manager.FindFrameBuffer(n); buffer && buffer->SetCutEffectOut(out->text) && settings)
                buffer->GetDefaultCutEffect(true)->LoadSettings(*settings, kOutSuffix);
    }
    const std::optional<CRegistryStore::Value> in = store.GetValue(kCutEffects, QStringLiteral("EFFECT IN"));
    if (in && in->type == CRegistryStore::ValueType::String) {
        CLogger::Instance().Log(1, "SplashScreen", "Setting Effect In To %s", qPrintable(in->text));
        for (int32_t n = 1; n <= count; ++n)
            if (CFrameBuffer* buffer = m_manager.FindFrameBuffer(n); buffer && buffer->SetCutEffectIn(in->text) && settings)
                buffer->GetDefaultCutEffect(false)->LoadSettings(*settings, kInSuffix);
    }
    return true;
}

uint32_t COutputStartupServices::WaitLimitMs()
{
    const int limit = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"),
                                                               QStringLiteral("Init3D Wait Limit"),
                                                               static_cast<int>(kDefaultWaitLimitMs));
    return limit > 0 ? static_cast<uint32_t>(limit) : kDefaultWaitLimitMs;
}

bool COutputStartupServices::WaitForSceneEnd(const std::function<bool()>& isRunning, uint32_t limitMs)
{
    if (WaitPumping([&isRunning] { return !isRunning(); }, limitMs, 16))
        return true;
    CLogger::Instance().Log(3, "FB", "The scene still ran after %u ms; start-up goes on without waiting for it",
                            limitMs);
    return false;
}

bool COutputStartupServices::WaitForScene(CSceneGraph* scene)
{
    return !scene || WaitForSceneEnd([scene] { return scene->IsRunning(); }, WaitLimitMs());
}

HRESULT COutputStartupServices::Init3D()
{
    const int32_t target = m_manager.GetCount() > 1 ? 1 : 0;
    if (m_manager.GetCurrentNumber() != target)
        m_manager.SelectFrameBuffer(target, true, true);
    if (orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Skip 3D Init"), 0) != 0)
        return E_FAIL;
    CFrameBuffer* buffer = m_manager.FindFrameBuffer(target);
    if (!buffer)
        return E_FAIL;
    CLogger::Instance().Log(1, "SplashScreen", "Initializing canvas for 3D rendering...");
    // A scene still playing from an earlier start is waited for, within the
    // limit; the user-interface thread keeps handling its messages meanwhile.
    WaitForScene(buffer->GetScene());
    return S_OK;
}

HRESULT COutputStartupServices::RunRendererCatchUp(const QString& glVendor, const QString& glRenderer)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Rondel2");
    if (store.GetProfileInt(section, QStringLiteral("IgnoreCPUCount"), 0) == 0 &&
        std::thread::hardware_concurrency() != 8)
        return E_FAIL;
    const QString vendor = store.GetProfileString(section, QStringLiteral("Vendor"), QStringLiteral("nVIDIA"));
    const QString model = store.GetProfileString(section, QStringLiteral("Model"), QStringLiteral("8800"));
    if (store.GetProfileInt(section, QStringLiteral("Output"), 1) <= 0)
        return E_FAIL;
    if (!glVendor.toUpper().contains(vendor.toUpper()) || !glRenderer.toUpper().contains(model.toUpper()))
        return E_FAIL;
    m_manager.SetSelectionHold(true);
    for (int32_t n = m_manager.GetLastFrameBufferNumber(); n >= 1; --n) {
        m_manager.SelectFrameBuffer(n, true, true);
        if (CFrameBuffer* buffer = m_manager.FindFrameBuffer(n))
            WaitForScene(buffer->GetScene());
    }
    if (m_manager.GetCount() > 1)
        m_manager.StopAllOutputs();
    m_manager.SetSelectionHold(false);
    return S_OK;
}

void COutputStartupServices::SaveTouchScreenAssignments(const std::map<int32_t, QString>& screens)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (int32_t n = 1; n <= m_manager.GetLastFrameBufferNumber(); ++n) {
        const auto found = screens.find(n);
        store.WriteProfileString(QStringLiteral("Preferences"), QStringLiteral("Touch Framebuffer %1").arg(n),
                                 found == screens.end() ? QString() : found->second);
    }
}

} // namespace orvia
