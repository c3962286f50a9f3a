#pragma once

// CEngineUndoList: the engine's own undo records of one window. Each record
// holds the window's content (the content part of the engine record, see
// docs/formats/text-engine.md) as it was before and after one edit, and the
// edit's code. Records before the position can be undone, records from it on
// redone; a new record drops the ones that could be redone. At most `limit`
// records are kept (the oldest go first).

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class CEngineUndoList
{
public:
    static constexpr size_t kDefaultLimit = 64;

    struct Record
    {
        int32_t code = 0;
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
    };

    explicit CEngineUndoList(size_t limit = kDefaultLimit) : m_limit(limit ? limit : 1) {}

    void Push(Record record);
    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position < m_records.size(); }
    // The record to undo (the position moves back), or null.
    const Record* StepBack();
    // The record to redo (the position moves on), or null.
    const Record* StepForward();
    // Drops the records that could be redone.
    void DropRedo();
    // Drops the oldest record; false when there is none.
    bool DeleteOldest();
    void Clear();
    size_t Count() const { return m_records.size(); }
    size_t Position() const { return m_position; }
    // How many records were ever pushed (never falls, not even when the
    // oldest go by the limit): an edit that made two records shows as two.
    uint64_t PushCount() const { return m_pushCount; }

private:
    std::deque<Record> m_records;
    size_t m_position = 0;
    uint64_t m_pushCount = 0;
    size_t m_limit;
};
