#pragma once

// IDataEventHandler: where a data provider reports its data events: the
// code of a command it carried out (the command ids, OrviaDataObject.h),
// and the end of its records. The data object implements it. A provider
// may report on any thread.

#include <cstdint>

class IDataEventHandler
{
public:
    virtual ~IDataEventHandler() = default;
    virtual void OnDataEvent(int32_t code) = 0;
    virtual void OnEndOfData() = 0;
};
