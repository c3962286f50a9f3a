#include "core/lock/LockSettings.h"

#include "platform/log/Logger.h"
#include "platform/registry/RegistryStore.h"

#include <mutex>

namespace orvia {

namespace {

// Stands for "no value stored": any negative value means the same.
constexpr int kLockStlAbsent = -1;

std::mutex& LoadLock()
{
    static std::mutex loadLock; // serialises the one start-up reading
    return loadLock;
}

} // namespace

LockSettings::Choice LockSettings::Interpret(int32_t lockStl)
{
    if (lockStl < 0) {
        return {kDefaultKind, true};
    }
    return {lockStl, lockStl != 0};
}

bool LockSettings::Load()
{
    std::lock_guard guard(LoadLock());
    if (s_loaded.load(std::memory_order_acquire)) {
        return LockingEnabled();
    }
    const int value = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt("Settings", "LockSTL", kLockStlAbsent);
    const Choice choice = Interpret(value);
    s_kind.store(choice.kind, std::memory_order_release);
    s_locking.store(choice.locking, std::memory_order_release);
    s_loaded.store(true, std::memory_order_release);
    CLogger::Instance().Log(1, "SplashScreen", "LockSTL %s", choice.locking ? "enabled" : "disabled");
    return choice.locking;
}

int32_t LockSettings::SetLockKind(int32_t kind)
{
    s_kind.store(kind, std::memory_order_release);
    return kind;
}

void LockSettings::SetForTesting(int32_t kind, bool locking)
{
    std::lock_guard guard(LoadLock());
    s_kind.store(kind, std::memory_order_release);
    s_locking.store(locking, std::memory_order_release);
    s_loaded.store(true, std::memory_order_release);
}

void LockSettings::ResetForTesting()
{
    std::lock_guard guard(LoadLock());
    s_kind.store(kDefaultKind, std::memory_order_release);
    s_locking.store(false, std::memory_order_release);
    s_loaded.store(false, std::memory_order_release);
}

} // namespace orvia

int SetLockKind(int kind)
{
    return orvia::LockSettings::SetLockKind(kind);
}
