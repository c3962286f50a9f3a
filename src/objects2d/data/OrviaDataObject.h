#pragma once

// IOrviaDataObject: one data provider of a data-driven object. It reads the
// records of its configured source (a CSV or XML file, or a table of an
// ODBC data source), writes the fields of the current record into the
// targets it bound (a target binds when its name is a field's name), runs
// the data commands and reports their events to its handler.
//
// Reference counted: Create hands out one reference; the holder Releases it.
//
// Commands (ids of the packed command lists, DataCommand): 0 "MoveEnd",
// 1 "MoveFirst", 2 "MoveHome", 3 "MoveLast", 4 "MoveNext", 5 "MovePrevious",
// 6 "Refresh", 7 "Update", 8 "Display", 9 "Clear", 10 "StopRepeat"; each
// reports its own id as the data event once it is done.
//
// The configuration text (GetConfiguration, Configure) is described in
// docs/formats/data-source.md.

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"

#include <QString>

#include <cstdint>
#include <map>

class IDataEventHandler;
class IOrviaDataTarget;

namespace orvia {
class IParameterList;
}

class IOrviaDataObject
{
public:
    using HRESULT = orvia::HRESULT;

    enum Command : int32_t {
        kMoveEnd = 0,
        kMoveFirst = 1,
        kMoveHome = 2,
        kMoveLast = 3,
        kMoveNext = 4,
        kMovePrevious = 5,
        kRefresh = 6,
        kUpdate = 7,
        kDisplay = 8,
        kClear = 9,
        kStopRepeat = 10,
    };
    static constexpr int32_t kCommandCount = 11;

    virtual ~IOrviaDataObject() = default;

    virtual void AddRef() = 0;
    virtual void Release() = 0;
    // Advances the timed work (repeated commands) to `frame`; -1 on a
    // play-state reset (the repeat count starts again).
    virtual void Tick(int32_t frame) = 0;
    // True while values sent to targets are not applied yet.
    virtual bool HasPendingUpdates() const = 0;
    // The configuring step: the operator chooses the source (the set-up
    // service, IDataSourceSetup), which is then read; E_ABORT when the
    // operator cancelled, a failure leaves the configuration as it was.
    virtual HRESULT Open() = 0;
    virtual void AddTarget(IOrviaDataTarget* target) = 0;
    virtual void ClearTargets() = 0;
    // Runs up to four packed commands in order; with `repeat` above 0 they
    // run again every `repeat` ticked frames until "StopRepeat".
    virtual HRESULT ExecuteCommand(uint32_t commands, int32_t repeat) = 0;
    virtual QString GetDataSourceName() const = 0;
    virtual void SetEventHandler(IDataEventHandler* handler) = 0;
    // "TargetCount" (bound targets), "RecordCount", "RecordIndex".
    virtual HRESULT GetProperty(const QString& name, orvia::Variant* value) const = 0;
    virtual HRESULT GetConfiguration(QString* configuration) const = 0;
    // Applies a stored configuration; failure: the source cannot be opened
    // (the provider keeps what it had).
    virtual HRESULT Configure(const QString& configuration) = 0;
    virtual void SetContext(orvia::IParameterList* application, orvia::IParameterList* scene) = 0;

    // A new provider with one reference.
    static IOrviaDataObject* Create();
    // The command table: id to name, in id order.
    static const std::map<int32_t, QString>& GetCommands();
};
