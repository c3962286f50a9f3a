// The frame-buffer shared-memory proxy: the present mapping of a channel's
// published frames.

#include "automation/appproxies/FrameBufferSharedMemoryProxy.h"

#include "automation/AutomationMember.h"
#include "automation/appproxies/FrameBufferProxy.h"
#include "automation/appproxies/MemberTable.h"
#include "output/framebuffer/FrameBuffer.h"
#include "media/ipc/FrameBufferSharedMemory.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <limits>

namespace orvia::automation {

namespace {

using SharedProxy = CFrameBufferSharedMemoryProxy;

constexpr int32_t kNone = -1;

// A size as the long a client reads; -1 when it does not fit.
int32_t AsLong(size_t value)
{
    return value > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ? kNone : static_cast<int32_t>(value);
}

CDispatchMap MakeSharedMemoryMap()
{
    CDispatchMap map;
    AddReadOnly<SharedProxy>(map, "Name", VT_BSTR, [](SharedProxy& p) { return Variant::FromString(p.GetMapName()); });
    AddReadOnly<SharedProxy>(map, "PixelFormat", VT_I4, [](SharedProxy& p) { return Variant::FromI4(p.GetPixelFormat()); });
    AddReadOnly<SharedProxy>(map, "FrameCount", VT_I4, [](SharedProxy& p) { return Variant::FromI4(p.GetFrameCount()); });
    AddReadOnly<SharedProxy>(map, "FrameSize", VT_I4, [](SharedProxy& p) { return Variant::FromI4(p.GetFrameSize()); });
    AddReadOnly<SharedProxy>(map, "Width", VT_I4, [](SharedProxy& p) { return Variant::FromI4(p.GetWidth()); });
    AddReadOnly<SharedProxy>(map, "Height", VT_I4, [](SharedProxy& p) { return Variant::FromI4(p.GetHeight()); });
    AddReadOnly<SharedProxy>(map, "Stride", VT_I4, [](SharedProxy& p) { return Variant::FromI4(p.GetStride()); });
    AddMethod<SharedProxy>(map, "GetBufferOffset", {VT_I4}, VT_I4,
                           [](SharedProxy& p, DispatchCall& c) { return Variant::FromI4(p.GetBufferOffset(c.Long(0))); });
    AddMethod<SharedProxy>(map, "GetBufferAddress", {VT_I4, VT_BYREF | VT_VARIANT}, VT_EMPTY,
                           [](SharedProxy& p, DispatchCall& c) {
                               p.GetBufferAddress(c.Long(0), c.Arg(1));
                               return Variant();
                           });
    return map;
}

} // namespace

CFrameBufferSharedMemoryProxy::CFrameBufferSharedMemoryProxy(CFrameBufferProxy* frameBuffer)
    : m_frameBuffer(frameBuffer)
{
    if (m_frameBuffer)
        m_frameBuffer->AddRef();
}

CFrameBufferSharedMemoryProxy::~CFrameBufferSharedMemoryProxy()
{
    if (m_frameBuffer)
        m_frameBuffer->Release();
}

const CDispatchMap& CFrameBufferSharedMemoryProxy::Map()
{
    static const CDispatchMap map = MakeSharedMemoryMap();
    return map;
}

CFrameBufferSharedMemory* CFrameBufferSharedMemoryProxy::Memory() const
{
    CFrameBuffer* buffer = m_frameBuffer ? m_frameBuffer->Buffer() : nullptr;
    CFrameBufferSharedMemory* memory = buffer ? buffer->GetSharedMemory() : nullptr;
    return memory && memory->IsValid() ? memory : nullptr;
}

QString CFrameBufferSharedMemoryProxy::GetMapName()
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetMapName",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetMapName", this), [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         return memory ? memory->GetDataName() : QString();
                     });
}

int32_t CFrameBufferSharedMemoryProxy::GetPixelFormat()
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetPixelFormat",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetPixelFormat", this), [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         if (memory && memory->GetPixelFormat() == GL_BGRA)
                             return kPixelFormatBGRA;
                         if (memory && memory->GetPixelFormat() == GL_RGBA)
                             return kPixelFormatRGBA;
                         return kNone;
                     });
}

int32_t CFrameBufferSharedMemoryProxy::GetFrameCount()
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetFrameCount",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetFrameCount", this), [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         return memory ? memory->GetFrameCount() : kNone;
                     });
}

int32_t CFrameBufferSharedMemoryProxy::GetFrameSize()
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetFrameSize",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetFrameSize", this), [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         return memory ? AsLong(memory->GetFrameSize()) : kNone;
                     });
}

int32_t CFrameBufferSharedMemoryProxy::GetWidth()
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetWidth",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetWidth", this), [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         return memory ? memory->GetWidth() : kNone;
                     });
}

int32_t CFrameBufferSharedMemoryProxy::GetHeight()
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetHeight",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetHeight", this), [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         return memory ? memory->GetHeight() : kNone;
                     });
}

int32_t CFrameBufferSharedMemoryProxy::GetStride()
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetStride",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetStride", this), [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         if (!memory || memory->GetHeight() <= 0)
                             return kNone;
                         return AsLong(memory->GetFrameSize() / static_cast<size_t>(memory->GetHeight()));
                     });
}

int32_t CFrameBufferSharedMemoryProxy::GetBufferOffset(int32_t frame)
{
    return RunMember(this, "CFrameBufferSharedMemoryProxy::GetBufferOffset",
                     EntryLine("CFrameBufferSharedMemoryProxy::GetBufferOffset", this, QString::asprintf(",%d", frame)),
                     [&] {
                         const CFrameBufferSharedMemory* memory = Memory();
                         if (!memory || frame < 0 || frame >= memory->GetFrameCount())
                             return 0;
                         const int32_t offset = AsLong(static_cast<size_t>(frame) * memory->GetFrameSize());
                         return offset < 0 ? 0 : offset;
                     });
}

void CFrameBufferSharedMemoryProxy::GetBufferAddress(int32_t frame, const Variant& address)
{
    RunMember(this, "CFrameBufferSharedMemoryProxy::GetBufferAddress",
              EntryLine("CFrameBufferSharedMemoryProxy::GetBufferAddress", this,
                        QString::asprintf(",pAddress:%p", static_cast<const void*>(address.ByRef()))),
              [&] {
                  const CFrameBufferSharedMemory* memory = Memory();
                  Variant* target = address.IsByRef() ? address.ByRef() : nullptr;
                  if (!memory || !target)
                      return;
                  const bool inside = frame >= 0 && frame < memory->GetFrameCount();
                  const auto at = inside ? reinterpret_cast<uintptr_t>(memory->GetFrame(frame)) : 0;
                  *target = Variant::FromUI8(static_cast<uint64_t>(at));
              });
}

} // namespace orvia::automation
