#pragma once

// CEdgeParamStore: the key-framed parameters of a 3D text template's edges
// (the border layers drawn around its glyphs). Every edge keeps named
// parameter sets, its transitions ("Default" for a new edge), and in each
// transition one key track per parameter (EdgeParamTable.h) with a flags
// word per key that says how the key came about.
//
// Clients work by read-modify-write of a whole set: GetKeyParams reads the
// 25 keys of one transition at one frame, the client changes the keys it
// means with a flag that says what changed, and SetKeyParams writes the set
// back. The template passes over every key whose flags have none of the
// four bits below when it builds its edge borders.
//
// Transition names are looked up byte by byte, case-sensitive; only
// ClearKeyParamTransition compares them ignoring case.
//
// Owned by the 3D template's effect parameters. The store has no lock: its
// clients call it from the thread that owns the template, or under the
// automation layer's access guard.

#include "scene/animation/KeyFrame.h"
#include "scene/animation/KeyTrack.h"
#include "scene/primitive/EdgeParamTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvia::edgeparam {

// Flag bits of a key, or-ed together and never cleared.
constexpr uint32_t kFlagDefault = 1;      // the default key made with the edge
constexpr uint32_t kFlagCreated = 2;      // the key's entry was made by a write with flags
constexpr uint32_t kFlagValue = 4;        // the value was set
constexpr uint32_t kFlagInterpolation = 8; // interpolation kind and length were set

} // namespace orvia::edgeparam

// The keys of one parameter in one transition.
struct EdgeParamTrack
{
    EdgeParamTrack(int32_t parameter, const QString& name) : keys(parameter, name) {}
    EdgeParamTrack(const EdgeParamTrack& other) = default;

    // Frame -> flags, for every frame at which the store wrote a key.
    std::map<int32_t, uint32_t> keyFlags;
    CKeyTrack keys;
};

using EdgeParamMap = std::map<int32_t, std::unique_ptr<EdgeParamTrack>>;
using EdgeTransitionMap = std::map<std::string, std::unique_ptr<EdgeParamMap>>;

// One edge of the template.
struct CEdgeEntry
{
    static constexpr int32_t kDefaultSoftness = 1;
    static constexpr int32_t kDefaultMode = 2;

    // 0 to 2; written by the automation layer ("Softness").
    int32_t softness = kDefaultSoftness;
    QString text;
    // The template gives the text to the edge's border only when set.
    bool hasText = false;
    // Null after ClearAllKeyParams, until the template gives a new map.
    std::unique_ptr<EdgeTransitionMap> transitions;
    // Set by the template from the softness; the store never reads it.
    int32_t mode = kDefaultMode;
};

// The set a client reads and writes.
struct EdgeKeyParamSet
{
    // -1 in the result of a refused read.
    int32_t frame = -1;
    std::array<KeyFrame, orvia::edgeparam::kCount> keys{};
    std::array<uint32_t, orvia::edgeparam::kCount> flags{};
};

class CEdgeParamStore
{
public:
    // The transition every new edge has.
    static constexpr const char* kDefaultTransition = "Default";
    // The most edges one text holds; each is drawn as a pass of its own.
    static constexpr int32_t kMostEdges = 1024;

    CEdgeParamStore() = default;
    ~CEdgeParamStore();
    CEdgeParamStore(const CEdgeParamStore&) = delete;
    CEdgeParamStore& operator=(const CEdgeParamStore&) = delete;

    int32_t GetEdgeCount() const { return static_cast<int32_t>(m_edges.size()); }
    // Replaces every edge by a copy of `other`'s, transitions and keys included.
    void CopyFrom(const CEdgeParamStore& other);

    // Sets the number of edges, keeping those that stay; a new edge has the
    // transition "Default" with a default key at frame 0 for every
    // parameter (flags 1). Returns 1; a negative count is refused with 0
    // and the store unchanged, and a count above kMostEdges throws
    // std::length_error with the store unchanged.
    int32_t SetEdgeCount(int32_t count);
    // Writes all 25 keys of `set` at set.frame into the transition (made
    // when missing) and writes the frame into the caller's keys. 1 when
    // written, 0 when refused (bad edge, edge without transitions, negative
    // frame).
    int32_t SetKeyParams(int32_t edge, const std::string& transition, EdgeKeyParamSet& set);
    // The 25 keys in force at `frame`: for each parameter the key at the
    // frame or the last one before it (a missing track, transition or key
    // is made with the parameter's default), its value replaced by the
    // value at the frame; flags 0. Frame -1 when refused.
    EdgeKeyParamSet GetKeyParams(int32_t edge, const std::string& transition, int32_t frame);
    // Removes every transition named `transition` ignoring case.
    void ClearKeyParamTransition(int32_t edge, const std::string& transition);
    // Removes every transition of the edge and the transition map itself.
    void ClearAllKeyParams(int32_t edge);
    // Removes every edge; the store is empty after.
    void DestroyEdges();
    // The edge, or null for an empty store or an index out of range.
    CEdgeEntry* GetEdge(int32_t edge);
    const CEdgeEntry* GetEdge(int32_t edge) const;

private:
    static std::unique_ptr<CEdgeEntry> MakeEdge();
    // The transition map of a usable edge, else null.
    EdgeTransitionMap* TransitionsOf(int32_t edge);
    static EdgeParamTrack& TrackOf(EdgeParamMap& params, int32_t parameter);

    std::vector<std::unique_ptr<CEdgeEntry>> m_edges;
};
