#pragma once

// ThreeDTemplateVBO: the batched vertex buffer of a 3D template. Every
// drawable character of the template (of its text manager's render units on
// air, of its glyph nodes otherwise) is copied into two interleaved streams
// in template space, and drawn through a short list of draw records
// (TemplateDrawRecord):
//   - stream A, the triangles: texture coordinate (2 floats), normal (3),
//     position (3): 32 bytes a vertex;
//   - stream B, the outline lines: texture coordinate (2), two unused
//     floats, position (4): 32 bytes a vertex.
// The arrays are filled on the drawing thread and uploaded into two GL
// buffer objects, after which the client copies go; a driver that gives no
// buffer objects draws them from memory instead.
//
// Threads: built and drawn on the thread whose context draws the template;
// a held update's buffer is filled ahead where the update arrives, and
// uploaded by the drawing thread once the template takes it.

#include "templates3d/template/TemplateDrawRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ThreeDTemplateVBO
{
public:
    static constexpr int32_t kFloatsPerVertex = 8;
    static constexpr int32_t kStrideBytes = kFloatsPerVertex * static_cast<int32_t>(sizeof(float));
    // Stream A: texture coordinate, normal, position.
    static constexpr int32_t kTexCoordOffset = 0;
    static constexpr int32_t kNormalOffset = 2;
    static constexpr int32_t kPositionOffsetA = 5;
    // Stream B: texture coordinate, position (x, y, z, w).
    static constexpr int32_t kPositionOffsetB = 4;
    // The largest stream a template may ask for (floats): a buffer beyond it
    // is refused as an allocation that failed.
    static constexpr std::size_t kDefaultStreamLimit = std::size_t{1} << 26;

    ThreeDTemplateVBO() = default;
    virtual ~ThreeDTemplateVBO();
    ThreeDTemplateVBO(const ThreeDTemplateVBO&) = delete;
    ThreeDTemplateVBO& operator=(const ThreeDTemplateVBO&) = delete;

    // ---- what the buffer was built from ----
    bool IsBuiltFromRenderUnits() const { return m_fromUnits; }
    void SetBuiltFromRenderUnits(bool fromUnits) { m_fromUnits = fromUnits; }
    // What the buffer's arrays were made from last (the owner's layout
    // generation and unit list); a changed one asks for a full rebuild.
    uint64_t GetSourceStamp() const { return m_sourceStamp; }
    void SetSourceStamp(uint64_t stamp) { m_sourceStamp = stamp; }

    // ---- records ----
    // Appends a record, which the buffer owns from then on; false for null.
    bool AddRecord(std::unique_ptr<TemplateDrawRecord> record);
    void ClearRecords() { m_records.clear(); }
    const std::vector<std::unique_ptr<TemplateDrawRecord>>& Records() const { return m_records; }
    TemplateDrawRecord* LastRecord() { return m_records.empty() ? nullptr : m_records.back().get(); }

    // ---- the arrays ----
    // Sizes both client arrays (floats); false, with neither kept, when
    // either exceeds the stream limit or cannot be allocated.
    bool Allocate(std::size_t floatsA, std::size_t floatsB);
    float* StreamA() { return m_streamA.empty() ? nullptr : m_streamA.data(); }
    float* StreamB() { return m_streamB.empty() ? nullptr : m_streamB.data(); }
    // Floats the arrays were allocated with (kept after the upload).
    std::size_t GetStreamASize() const { return m_sizeA; }
    std::size_t GetStreamBSize() const { return m_sizeB; }
    void SetStreamLimit(std::size_t floats) { m_limit = floats; }

    // ---- GL ----
    // Uploads both arrays into their buffer objects (made on first use) with
    // the calling thread's context and frees the client copies; without
    // buffer objects the copies stay and are drawn from. With `flush`, the
    // context is flushed after the upload.
    void Upload(bool flush);
    // Binds stream A or B for the vertex pointers: the buffer object (a null
    // base), or without one the client copy (its base); false when the
    // stream has nothing to draw.
    bool BindStreamA(const float** base);
    bool BindStreamB(const float** base);
    void UnbindStream();
    // How many times the arrays were uploaded.
    int32_t GetUploadCount() const { return m_uploads; }
    // Arrays filled ahead on another thread than the drawing one (a held
    // update's): the drawing thread uploads them before it draws.
    void SetUploadPending(bool pending) { m_uploadPending = pending; }
    bool IsUploadPending() const { return m_uploadPending; }
    // The records go and both buffer objects are deleted (their names 0).
    void ReleaseGL();

private:
    static bool BindStream(uint32_t name, const std::vector<float>& client, const float** base);

    bool m_fromUnits = false;
    uint64_t m_sourceStamp = 0;
    std::vector<float> m_streamA;
    std::vector<float> m_streamB;
    std::size_t m_sizeA = 0;
    std::size_t m_sizeB = 0;
    std::size_t m_limit = kDefaultStreamLimit;
    uint32_t m_bufferA = 0;
    uint32_t m_bufferB = 0;
    int32_t m_uploads = 0;
    bool m_uploadPending = false;
    std::vector<std::unique_ptr<TemplateDrawRecord>> m_records;
};
