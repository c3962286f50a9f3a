#pragma once

// Helpers of the pel tests: wide text from streams and objects that count
// their notifications.

#include "pel/object/Object.h"
#include "pel/stream/MemoryStream.h"

#include <string>
#include <vector>

namespace orvia::pel::test {

// The stream's whole content read as UTF-16 text and converted to UTF-8.
std::string WideStreamText(const CMemoryStream& stream);
std::string Utf8(const WString& text);

// Records the notifications it receives.
class RecordingObject : public CObject {
public:
    using CObject::CObject;
    void OnNotify(CObject* sender, int code) override
    {
        received.emplace_back(sender, code);
        CObject::OnNotify(sender, code);
    }
    std::vector<std::pair<CObject*, int>> received;

protected:
    ~RecordingObject() override = default;
};

// Releases on scope exit.
template <typename T>
struct Held {
    T* object;
    explicit Held(T* o) : object(o) {}
    ~Held()
    {
        if (object)
            object->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return object; }
    T* get() const { return object; }
};

} // namespace orvia::pel::test
