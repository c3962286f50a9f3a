#pragma once

// CPlaybackEvent: one event of a chain of playback events, the content of a
// PlaybackEvent key (attribute 46) of an events node's transformation. When
// playout reaches the key's frame the events primitive fires the chain's
// trigger-1 events in order (CEventPrimitive). Each kind derives from this
// class (events/kinds/); the kind number is what files store.
//
// A chain is a singly linked list: each event owns the one after it. The
// chain as a whole (its first event) belongs to CPlaybackEventChain, which
// the transformation's chain table keeps under the key's handle.
//
// Common stored part (Serialize): int32 version 3, int32 trigger, ten int32
// parameter words. Version 2 stored no trigger of its own: it is the first
// parameter word then. The kind is never part of it (the chain writes it).
//
// Threads: Fire runs on the thread that renders the scene (a playout thread
// or the user-interface thread); edits run on the user-interface thread.

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class CArchive;
class CNode;
class CSceneGraph;
class CTransformation;

namespace orvia {
class ISceneOutput;
}

class CPlaybackEvent
{
public:
    static constexpr int32_t kParameterCount = 10;
    static constexpr int32_t kCommonVersion = 3;
    // The common part's version that kept the trigger in parameter word 0.
    static constexpr int32_t kTriggerInParametersVersion = 2;

    CPlaybackEvent(int32_t kind, CTransformation* transformation);
    virtual ~CPlaybackEvent();
    CPlaybackEvent(const CPlaybackEvent&) = delete;
    CPlaybackEvent& operator=(const CPlaybackEvent&) = delete;

    // The record of this kind (each kind calls SerializeCommon where its
    // form puts it). Throws CArchiveException on bad input.
    virtual void Serialize(CArchive& ar);
    // The type name ("Generic" for the base).
    virtual QString GetTypeName() const;
    // Carries the event out; the answer is the kind's (callers ignore it).
    virtual bool Fire();
    // The type name; kinds may add to it.
    virtual void GetDescription(QString& text) const;

    // ---- the chain from this event on ----
    CPlaybackEvent* FindByKind(int32_t kind);
    CPlaybackEvent* FindByTrigger(int32_t trigger);
    // FindByTrigger, then on from there to the first of that trigger and kind.
    CPlaybackEvent* Find(int32_t trigger, int32_t kind);
    // Links the event after the last one; false for null.
    bool Append(std::unique_ptr<CPlaybackEvent> event);
    CPlaybackEvent* GetNext() const { return m_next.get(); }
    std::unique_ptr<CPlaybackEvent> TakeNext() { return std::move(m_next); }
    void SetNext(std::unique_ptr<CPlaybackEvent> next) { m_next = std::move(next); }

    // Loads this event from a copy of the source's record; archive and file
    // errors are caught, the copy staying as far as it got.
    void CopyFrom(const CPlaybackEvent& source);
    // The relative frame of the PlaybackEvent key whose chain starts with
    // this event; -1 when none.
    int32_t GetKeyFrame() const;
    CNode* GetNode() const;
    CTransformation* GetTransformation() const { return m_transformation; }
    // Sets the transformation of this event and of every later one.
    void SetTransformation(CTransformation* transformation);

    int32_t GetKind() const { return m_kind; }
    int32_t GetTrigger() const { return m_trigger; }
    void SetTrigger(int32_t trigger) { m_trigger = trigger; }
    int32_t GetParameter(int32_t index) const;
    void SetParameter(int32_t index, int32_t value);

protected:
    void SerializeCommon(CArchive& ar);
    // The scene of the event's node, and that scene's output on the calling
    // thread; null when missing.
    CSceneGraph* GetScene() const;
    orvia::ISceneOutput* GetOutput() const;
    bool IsOffline() const;
    bool IsExporting() const;

private:
    CTransformation* m_transformation = nullptr; // not owned
    std::unique_ptr<CPlaybackEvent> m_next;
    int32_t m_kind = 0;
    int32_t m_trigger = 1;
    std::array<int32_t, kParameterCount> m_parameters{};
};
