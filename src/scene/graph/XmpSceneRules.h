#pragma once

// CXmpSceneRules: what a scene keeps for its XMP rules: its registration
// with the metadata library (the scene number, taken when the scene is built
// and given back when it dies), the deferral flag and the GUIDs of the
// elements whose rules wait for the deferral to end. A pass that changes
// many elements at once (the object-texture pass) defers the rules for its
// run, so each element's rules run once, after it.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <mutex>

class CXmpSceneRules
{
public:
    // Registers with the published metadata library (the missing-library
    // answer without one) and logs the number.
    CXmpSceneRules();
    // Logs the scene's number and forgets it in the library.
    ~CXmpSceneRules();
    CXmpSceneRules(const CXmpSceneRules&) = delete;
    CXmpSceneRules& operator=(const CXmpSceneRules&) = delete;

    int32_t GetSceneNumber() const { return m_sceneNumber; }

    bool IsDeferred() const;
    // While deferred, queues the GUID (once) and answers true; otherwise
    // answers false and queues nothing.
    bool DeferIfDeferred(const QString& guid);
    // Sets the flag; clearing it hands back the queued GUIDs in order and
    // empties the queue (setting it hands back none).
    QStringList SetDeferred(bool defer);
    // Clears the flag and drops the queue without running anything (a full
    // clear of the scene).
    void Reset();
    QStringList GetDeferred() const;

private:
    const int32_t m_sceneNumber;
    mutable std::mutex m_deferLock; // guards m_deferred and m_deferredGuids
    bool m_deferred = false;
    QStringList m_deferredGuids;
};
