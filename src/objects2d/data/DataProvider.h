#pragma once

// CDataProvider: this system's data provider (IOrviaDataObject): reads the
// records of its configured source (CsvRecordReader, XmlRecordReader,
// SqlRecordReader) into memory, binds the offered targets whose name is a
// field name, and runs the commands on the current record.
//
// Moves: MoveFirst and MoveLast go to the first and last record; MoveHome
// and MoveEnd to before the first and after the last; MoveNext and
// MovePrevious one step, MoveNext from the last record (or from after it)
// reporting the end of data (OnEndOfData) instead of its own event.
// Refresh reads the source again, keeping the position. Open lets the
// operator choose the source (IDataSourceSetup) and configures it. Update
// sends the current record's fields to the bound targets and reports its
// event once every target has applied its value (through the targets' done
// call), at once when none was sent. Clear sends the empty text. Display
// only reports. StopRepeat ends a repeat.
//
// Events are reported on the thread that runs the command (or the
// user-interface thread that applies the last value of an Update).
//
// Lock: `m_lock` guards the records, position, targets and repeat; it is
// never held while the handler or a target is called.

#include "objects2d/data/DataRecordSet.h"
#include "objects2d/data/DataSourceConfig.h"
#include "objects2d/data/OrviaDataObject.h"

#include <atomic>
#include <mutex>
#include <vector>

class CDataProvider final : public IOrviaDataObject
{
public:
    CDataProvider();
    ~CDataProvider() override;
    CDataProvider(const CDataProvider&) = delete;
    CDataProvider& operator=(const CDataProvider&) = delete;

    void AddRef() override;
    void Release() override;
    void Tick(int32_t frame) override;
    bool HasPendingUpdates() const override;
    HRESULT Open() override;
    void AddTarget(IOrviaDataTarget* target) override;
    void ClearTargets() override;
    HRESULT ExecuteCommand(uint32_t commands, int32_t repeat) override;
    QString GetDataSourceName() const override;
    void SetEventHandler(IDataEventHandler* handler) override;
    HRESULT GetProperty(const QString& name, orvia::Variant* value) const override;
    HRESULT GetConfiguration(QString* configuration) const override;
    HRESULT Configure(const QString& configuration) override;
    void SetContext(orvia::IParameterList* application, orvia::IParameterList* scene) override;

    // Why the last Configure, Open or Refresh failed; empty after success.
    QString GetLastError() const;
    // The position: -1 before the first record, the record count after the last.
    qsizetype GetPosition() const;

    // Reads the records of a configuration's source.
    static bool LoadRecords(const DataSourceConfig& config, DataRecordSet* records, QString* error);

private:
    struct Binding
    {
        IOrviaDataTarget* target;
        qsizetype field; // -1: offered, but no field of that name
    };

    static void OnTargetDone(IOrviaDataTarget* target, int32_t result);
    void TargetDone();
    HRESULT RunCommand(int32_t id);
    void Move(int32_t id);
    void SendValues(bool clear);
    HRESULT Reload();
    void RebindTargets();
    void Report(int32_t code);
    void ReportEndOfData();

    std::atomic<int32_t> m_refCount{1};
    std::atomic<int32_t> m_pendingValues{0};
    std::atomic<IDataEventHandler*> m_handler{nullptr};

    mutable std::mutex m_lock; // guards the members below
    DataSourceConfig m_config;
    bool m_configured = false;
    DataRecordSet m_records;
    qsizetype m_position = -1;
    std::vector<Binding> m_targets;
    uint32_t m_repeatCommands = 0;
    int32_t m_repeatInterval = 0;
    int32_t m_framesToRepeat = 0;
    QString m_lastError;
};
