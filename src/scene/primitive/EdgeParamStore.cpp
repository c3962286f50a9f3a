#include "scene/primitive/EdgeParamStore.h"

#include "scene/animation/Attribute.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

using namespace orvia::edgeparam;

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

KeyFrame DefaultKey(int32_t parameter, int32_t frame)
{
    KeyFrame key;
    key.attributeId = parameter;
    key.frame = frame;
    key.value = GetEdgeParamDefault(parameter);
    key.interpolation = CKeyTrack::GetDefaultInterpolation();
    return key;
}

} // namespace

CEdgeParamStore::~CEdgeParamStore()
{
    DestroyEdges();
}

std::unique_ptr<CEdgeEntry> CEdgeParamStore::MakeEdge()
{
    auto edge = std::make_unique<CEdgeEntry>();
    edge->transitions = std::make_unique<EdgeTransitionMap>();
    auto params = std::make_unique<EdgeParamMap>();
    for (int32_t p = 0; p < kCount; ++p) {
        auto track = std::make_unique<EdgeParamTrack>(p, GetEdgeParamName(p));
        track->keys.SetKey(0, DefaultKey(p, 0));
        track->keyFlags[0] = kFlagDefault;
        params->emplace(p, std::move(track));
    }
    edge->transitions->emplace(kDefaultTransition, std::move(params));
    return edge;
}

int32_t CEdgeParamStore::SetEdgeCount(int32_t count)
{
    // A negative count would ask for an impossible array: refused, and the
    // edges stay as they are.
    if (count < 0) {
        return 0;
    }
    // A count no text could use would make a new edge with its 25 tracks
    // for every step until memory runs out and the system ends the program
    // (allocations here do not fail, they overcommit): refused as an
    // allocation that cannot be made, with the edges as they are.
    if (count > kMostEdges) {
        throw std::length_error("edge count " + std::to_string(count) + " is more than the " +
                                std::to_string(kMostEdges) + " edges a text can hold");
    }
    const auto wanted = static_cast<size_t>(count);
    if (wanted == m_edges.size()) {
        return 1;
    }
    std::vector<std::unique_ptr<CEdgeEntry>> edges;
    edges.reserve(wanted);
    for (size_t i = 0; i < wanted; ++i) {
        edges.push_back(i < m_edges.size() ? std::move(m_edges[i]) : MakeEdge());
    }
    for (size_t i = wanted; i < m_edges.size(); ++i) {
        ClearAllKeyParams(static_cast<int32_t>(i));
    }
    m_edges = std::move(edges);
    return 1;
}

void CEdgeParamStore::CopyFrom(const CEdgeParamStore& other)
{
    if (&other == this)
        return;
    std::vector<std::unique_ptr<CEdgeEntry>> edges;
    for (const auto& source : other.m_edges) {
        auto edge = std::make_unique<CEdgeEntry>();
        edge->softness = source->softness;
        edge->text = source->text;
        edge->hasText = source->hasText;
        edge->mode = source->mode;
        if (source->transitions) {
            edge->transitions = std::make_unique<EdgeTransitionMap>();
            for (const auto& [name, params] : *source->transitions) {
                auto copy = std::make_unique<EdgeParamMap>();
                for (const auto& [index, track] : *params)
                    (*copy)[index] = std::make_unique<EdgeParamTrack>(*track);
                (*edge->transitions)[name] = std::move(copy);
            }
        }
        edges.push_back(std::move(edge));
    }
    m_edges = std::move(edges);
}

CEdgeEntry* CEdgeParamStore::GetEdge(int32_t edge)
{
    if (edge < 0 || static_cast<size_t>(edge) >= m_edges.size()) {
        return nullptr;
    }
    return m_edges[static_cast<size_t>(edge)].get();
}

const CEdgeEntry* CEdgeParamStore::GetEdge(int32_t edge) const
{
    return const_cast<CEdgeParamStore*>(this)->GetEdge(edge);
}

EdgeTransitionMap* CEdgeParamStore::TransitionsOf(int32_t edge)
{
    CEdgeEntry* entry = GetEdge(edge);
    return entry ? entry->transitions.get() : nullptr;
}

EdgeParamTrack& CEdgeParamStore::TrackOf(EdgeParamMap& params, int32_t parameter)
{
    std::unique_ptr<EdgeParamTrack>& track = params[parameter];
    if (!track) {
        // Tracks made after the edge carry no name.
        track = std::make_unique<EdgeParamTrack>(parameter, QString());
    }
    return *track;
}

int32_t CEdgeParamStore::SetKeyParams(int32_t edge, const std::string& transition, EdgeKeyParamSet& set)
{
    EdgeTransitionMap* transitions = TransitionsOf(edge);
    if (!transitions || set.frame < 0) {
        return 0;
    }
    std::unique_ptr<EdgeParamMap>& params = (*transitions)[transition];
    if (!params) {
        params = std::make_unique<EdgeParamMap>();
    }
    for (int32_t p = 0; p < kCount; ++p) {
        EdgeParamTrack& track = TrackOf(*params, p);
        const auto [flagsAt, isNew] = track.keyFlags.try_emplace(set.frame, 0u);
        const uint32_t given = set.flags[static_cast<size_t>(p)];
        flagsAt->second |= given;
        if (given != 0 && isNew) {
            flagsAt->second |= kFlagCreated;
        }
        KeyFrame& key = set.keys[static_cast<size_t>(p)];
        key.frame = set.frame;
        track.keys.SetKey(set.frame, key);
    }
    return 1;
}

EdgeKeyParamSet CEdgeParamStore::GetKeyParams(int32_t edge, const std::string& transition, int32_t frame)
{
    EdgeKeyParamSet result;
    EdgeTransitionMap* transitions = TransitionsOf(edge);
    if (!transitions || frame < 0) {
        return result;
    }
    // A read makes the transition, its tracks and their keys when missing.
    std::unique_ptr<EdgeParamMap>& params = (*transitions)[transition];
    if (!params) {
        params = std::make_unique<EdgeParamMap>();
    }
    for (int32_t p = 0; p < kCount; ++p) {
        EdgeParamTrack& track = TrackOf(*params, p);
        const KeyFrame* chosen = track.keys.FindKey(frame);
        if (!chosen) {
            chosen = track.keys.FindKeyBefore(frame, false);
        }
        if (!chosen) {
            chosen = &track.keys.SetKey(frame, DefaultKey(p, frame));
        }
        CAttribute value(p);
        track.keys.GetValueAt(value, frame, false);
        KeyFrame& out = result.keys[static_cast<size_t>(p)];
        out = *chosen;
        out.value = value.GetValue();
        result.flags[static_cast<size_t>(p)] = 0;
    }
    result.frame = frame;
    return result;
}

void CEdgeParamStore::ClearKeyParamTransition(int32_t edge, const std::string& transition)
{
    EdgeTransitionMap* transitions = TransitionsOf(edge);
    if (!transitions) {
        return;
    }
    for (auto it = transitions->begin(); it != transitions->end();) {
        it = EqualIgnoringCase(it->first, transition) ? transitions->erase(it) : std::next(it);
    }
}

void CEdgeParamStore::ClearAllKeyParams(int32_t edge)
{
    if (CEdgeEntry* entry = GetEdge(edge)) {
        entry->transitions.reset();
    }
}

void CEdgeParamStore::DestroyEdges()
{
    m_edges.clear();
}
