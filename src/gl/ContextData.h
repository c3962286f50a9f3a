#pragma once

// CContextData: what the rendering layer keeps per native rendering context
// beside OpenGL itself: the command list and in-Begin flag of the host
// driver, and for the renderer hardware its locks, local matrix stacks,
// deferred texture deletions and error flags; both use its extension map.
// Records are made and owned by a CContextMap.
//
// The record owns its command list, local matrix, texture deletion list and
// extension map; the last three appear on first use (null when they cannot be
// allocated; the next call tries again).
//
// Locks:
//   - the context lock (LockContext/UnlockContext) is a recursive lock that
//     the renderer-hardware class takes around work on a context used by
//     several threads;
//   - the list lock (LockList/UnlockList) is a second recursive lock, waited
//     for without limit.
// Both answer false for an unlock by a thread that does not hold them, and
// change nothing then. Lock order: the context lock before the list lock.
//
// The flags are plain: a record is used by the thread its context is current
// on.

#include "gl/GLCmdList.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CGL;
class CContextMap;
class CGLExtensionMap;
class CLocalMatrix;

class CContextData
{
public:
    // The context this record belongs to and the map that owns it (may be
    // null); flags false, no command list, local matrix, deletion list or
    // extension map.
    CContextData(void* context, CContextMap* map);
    // Destroys the local matrix, the texture deletion list, the command list
    // and the extension map, in this order.
    /* 0 */ virtual ~CContextData();
    CContextData(const CContextData&) = delete;
    CContextData& operator=(const CContextData&) = delete;

    bool LockContext();
    bool UnlockContext();
    bool LockList();
    bool UnlockList();

    // The owning map's CGL, or null when the record has no map.
    CGL* GL() const;

    // On-demand members; null when they cannot be allocated.
    CLocalMatrix* LocalMatrix();
    std::vector<unsigned int>* TexDelList();
    CGLExtensionMap* ExtensionMap();

    void* Context() const { return m_context; }
    CContextMap* Map() const { return m_map; }

    // The command list stored by the host driver's CommandList(list); the
    // record owns it and deletes it with itself. SetCommandList does not
    // delete a list it replaces: whoever replaces a list deletes the old one.
    CGLCmdList* CommandList() const { return m_commandList; }
    void SetCommandList(CGLCmdList* list) { m_commandList = list; }

    bool InBegin() const { return m_inBegin; }
    void InBegin(bool on) { m_inBegin = on; }

    // Marks the record dead and destroys what it owns, under its context lock
    // (so a thread in the middle of a call on it finishes first). The map
    // calls it when the context is deleted and keeps the dead shell until
    // the map itself goes, so that a thread that still holds the record's
    // address finds it dead after locking it and looks its context up again,
    // instead of touching freed memory. A dead record makes no members.
    void Retire();
    bool Dead() const { return m_dead.load(std::memory_order_acquire); }

    bool DeferredDeletion() const { return m_deferDeletion; }
    void DeferredDeletion(bool on) { m_deferDeletion = on; }
    bool TextureError() const { return m_textureError; }
    void TextureError(bool on) { m_textureError = on; }

private:
    // A recursive lock that knows its holder, so that an unlock by another
    // thread is refused rather than undefined.
    class OwnedLock
    {
    public:
        void Lock();
        bool Unlock();

    private:
        std::recursive_mutex m_lock;
        std::atomic<std::thread::id> m_holder{};
        int m_depth = 0; // written only by the holder
    };

    void ReleaseMembers();

    void* m_context = nullptr;
    std::atomic<bool> m_dead{false};
    bool m_deferDeletion = false;
    bool m_textureError = false;
    OwnedLock m_contextLock;
    OwnedLock m_listLock;
    CGLCmdList* m_commandList = nullptr;
    bool m_inBegin = false;
    CContextMap* m_map = nullptr;
    CLocalMatrix* m_localMatrix = nullptr;
    std::vector<unsigned int>* m_texDelList = nullptr;
    CGLExtensionMap* m_extensionMap = nullptr;
};
