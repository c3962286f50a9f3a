// Cost of the reader/writer lock guards that every read of a shared container
// pays: an uncontended read guard (target: 100 ns or less), with the guard
// switched off for comparison, and a nested read inside a held read.

#include "core/lock/IReadWriteLock.h"
#include "core/lock/LockSettings.h"
#include "core/lock/ScopedReadLock.h"
#include "core/lock/ScopedWriteLock.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReadGuardUncontended(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(static_cast<int32_t>(state.range(0)), true);
    const IReadWriteLock object;
    for (auto _ : state) {
        ScopedReadLock guard(object);
        benchmark::DoNotOptimize(guard.IsLocked());
    }
}
BENCHMARK(BM_ReadGuardUncontended)->Arg(1)->Arg(2)->ArgName("kind");

void BM_WriteGuardUncontended(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(1, true);
    const IReadWriteLock object;
    for (auto _ : state) {
        ScopedWriteLock guard(object);
        benchmark::DoNotOptimize(guard.IsLocked());
    }
}
BENCHMARK(BM_WriteGuardUncontended);

void BM_ReadGuardNested(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(1, true);
    const IReadWriteLock object;
    ScopedReadLock outer(object);
    for (auto _ : state) {
        ScopedReadLock guard(object);
        benchmark::DoNotOptimize(guard.IsLocked());
    }
}
BENCHMARK(BM_ReadGuardNested);

void BM_ReadGuardLockingOff(benchmark::State& state)
{
    orvia::LockSettings::SetForTesting(1, false);
    const IReadWriteLock object;
    for (auto _ : state) {
        ScopedReadLock guard(object);
        benchmark::DoNotOptimize(guard.IsLocked());
    }
}
BENCHMARK(BM_ReadGuardLockingOff);

} // namespace

BENCHMARK_MAIN();
