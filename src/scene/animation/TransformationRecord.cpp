#include "scene/animation/TransformationRecord.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveReads.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/ports/EventChainCodec.h"
#include "scene/ports/LegacyFbxAnimation.h"
#include "scene/ports/TransformationHotSpots.h"

#include <algorithm>

namespace {

using orvia::archive::ReadStrictByteFlag;

// Counts in a record are never used to allocate: the reader takes element
// after element, each at least one byte long, so a count larger than the
// data ends in endOfFile when the stream runs out.

[[noreturn]] void ThrowBad(const CArchive& ar, int cause = CArchiveException::genericException)
{
    throw CArchiveException(cause, ar.m_strFileName);
}

void WriteFlag(CArchive& ar, bool flag)
{
    ar << static_cast<uint8_t>(flag ? 1 : 0);
}

int32_t ReadKind(CArchive& ar)
{
    int32_t kind = 0;
    ar >> kind;
    if (kind != CTransformation::kByName && kind != CTransformation::kByTag) {
        ThrowBad(ar);
    }
    return kind;
}

// Attributes whose keys mark moments (loops, pauses, events, effect
// triggers) rather than values on a curve: a cut never adds keys to them.
bool MarksMoments(int32_t id)
{
    namespace attr = orvia::attr;
    return id == attr::LoopEnabled || (id >= attr::LoopFrames && id <= attr::AoE) || id == attr::PlaybackEvent;
}

// A copy of a track in frames, cut to [first, last] and moved to start at 0.
std::unique_ptr<CKeyTrack> CutTrack(const CKeyTrack& source, bool fieldDoubled, int32_t first, int32_t last,
                                    int32_t lastFrame)
{
    auto track = std::make_unique<CKeyTrack>(source);
    if (fieldDoubled) {
        track->ScaleTime(0.5, false);
    }
    const auto addCutKey = [&track](int32_t frame) {
        if (track->FindKey(frame)) {
            return;
        }
        KeyFrame key;
        if (const KeyFrame* before = track->FindKeyBefore(frame, false)) {
            key.interpolation = before->interpolation;
            key.easeTime = before->easeTime;
        }
        key.value = track->ValueAt(frame);
        track->SetKey(frame, key);
    };
    const auto& keys = track->GetKeys();
    const bool curve = !MarksMoments(track->GetAttributeId());
    if (curve && first > 0 && !keys.empty()) {
        addCutKey(first);
    }
    if (curve && last < lastFrame && keys.upper_bound(last) != keys.end()) {
        addCutKey(last);
    }
    track->TrimAfter(last);
    track->ShiftTime(-first);
    return track;
}

// A key without a chain, or a chain no codec can write.
constexpr double kNoChain = 0.0;

// Records of version 7, written by earlier versions of the system, carry
// after their version a 32-bit flag and, when it is not 0, the FBX
// animation block of their node; the rest is laid out as in version 1.
constexpr uint32_t kLegacyFbxVersion = 7;

// Steps over the legacy FBX block of a version-7 record. The FBX layer reads
// it (nothing of it is kept); without that layer the record cannot be read.
void ReadLegacyFbxBlock(CArchive& ar)
{
    int32_t hasBlock = 0;
    ar >> hasBlock;
    if (hasBlock == 0) {
        return;
    }
    orvia::ILegacyFbxAnimation* reader = orvia::Service<orvia::ILegacyFbxAnimation>();
    if (!reader) {
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName,
                                QStringLiteral("an FBX animation block, which this program cannot read"));
    }
    reader->ReadBlock(ar);
}

// Records of version 1 end with the links: they carry no hot spots.
constexpr uint32_t kFirstVersion = 1;
// The hot-spot section without a touch subsystem to read it: its version
// and a count of 0.
constexpr uint32_t kHotSpotSectionVersion = 1;

void WriteHotSpots(CArchive& ar, const orvia::ITransformationHotSpotSet* set)
{
    if (const auto* codec = orvia::Service<orvia::ITransformationHotSpotCodec>()) {
        codec->Store(ar, set);
        return;
    }
    ar << kHotSpotSectionVersion << uint32_t{0};
}

std::unique_ptr<orvia::ITransformationHotSpotSet> ReadHotSpots(CArchive& ar, CTransformation& t)
{
    if (const auto* codec = orvia::Service<orvia::ITransformationHotSpotCodec>()) {
        return codec->Load(ar, t);
    }
    uint32_t sectionVersion = 0;
    uint32_t count = 0;
    ar >> sectionVersion >> count;
    if (count != 0) {
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                QStringLiteral("touch hot spots, which this program cannot read"));
    }
    return nullptr;
}

} // namespace

void CTransformationRecord::Store(const CTransformation& t, CArchive& ar, CTransformation::FrameRange range,
                                  bool anotherFollows)
{
    std::scoped_lock lock(t.m_definitionLock);
    const CTransformation::Definition& def = t.m_def;
    const int32_t lastFrame = def.length - 1;
    const int32_t first = std::clamp(range.first, 0, lastFrame);
    const int32_t last = range.last < 0
        ? lastFrame
        : static_cast<int32_t>(std::clamp<int64_t>(int64_t{first} + range.last, first, lastFrame));

    ar << kVersion << def.name << static_cast<int32_t>(def.start + first) << static_cast<int32_t>(last - first + 1);
    WriteFlag(ar, def.holdFirst);
    WriteFlag(ar, def.holdLast);
    WriteFlag(ar, def.disabled);
    WriteFlag(ar, def.loop);
    WriteFlag(ar, def.allowSmoothLoop);
    WriteFlag(ar, def.interlaced);
    ar << def.nextName << def.inheritFlags << def.inheritNodeName << def.inheritNodeKind << def.inheritSceneName
       << def.inheritSceneKind;
    ar.WriteCount(def.attributeIds.size());
    for (int32_t id : def.attributeIds) {
        ar << id;
    }
    ar << def.autoFollowFrame;
    WriteFlag(ar, def.autoFollowKeysPending);

    std::vector<std::unique_ptr<CKeyTrack>> tracks;
    for (const auto& [id, track] : t.m_tracks) {
        auto cut = CutTrack(*track, def.fieldDoubled, first, last, lastFrame);
        if (!cut->IsEmpty()) {
            tracks.push_back(std::move(cut));
        }
    }
    // Event keys hold handles of this transformation's chains: the chains
    // are written in their place.
    const auto* codec = orvia::Service<orvia::IEventChainCodec>();
    CKeyTrack::ValueCodec events;
    events.attributeId = orvia::attr::PlaybackEvent;
    events.write = [&t, codec](CArchive& out, double value) {
        const orvia::IEventChain* chain = t.m_eventChains.Find(orvia::EventChainTable::HandleOf(value));
        if (chain && codec) {
            codec->Store(out, *chain);
        } else {
            out << kNoChain;
        }
    };
    ar.WriteCount(tracks.size());
    for (const auto& track : tracks) {
        track->Store(ar, &events);
    }

    std::vector<std::pair<uint32_t, const KeyDBLink*>> links;
    for (const auto& [key, link] : def.dbLinks) {
        const int32_t frame = static_cast<int32_t>(key & 0xFFFFu);
        if (frame >= first && frame <= last) {
            links.emplace_back(key, &link);
        }
    }
    ar.WriteCount(links.size());
    for (const auto& [key, link] : links) {
        ar << static_cast<int32_t>(key >> 16) << static_cast<int32_t>((key & 0xFFFFu) - first);
        ar << link->text1 << link->text2 << link->text3 << link->number1 << link->number2;
    }
    WriteHotSpots(ar, t.m_hotSpots.get());
    WriteFlag(ar, anotherFollows);
}

bool CTransformationRecord::Load(CTransformation& t, CArchive& ar)
{
    uint32_t version = 0;
    ar >> version;
    if (version == kLegacyFbxVersion) {
        ReadLegacyFbxBlock(ar);
    } else if (version != kVersion && version != kFirstVersion) {
        ThrowBad(ar, CArchiveException::badSchema);
    }
    CTransformation::Definition def;
    ar >> def.name >> def.start >> def.length;
    if (def.start < 0 || def.start > CTransformation::kMaxStart || def.length < 1 || def.length > CTransformation::kMaxLength) {
        ThrowBad(ar);
    }
    def.holdFirst = ReadStrictByteFlag(ar);
    def.holdLast = ReadStrictByteFlag(ar);
    def.disabled = ReadStrictByteFlag(ar);
    def.loop = ReadStrictByteFlag(ar);
    def.allowSmoothLoop = ReadStrictByteFlag(ar);
    def.interlaced = ReadStrictByteFlag(ar);
    ar >> def.nextName >> def.inheritFlags >> def.inheritNodeName;
    def.inheritNodeKind = ReadKind(ar);
    ar >> def.inheritSceneName;
    def.inheritSceneKind = ReadKind(ar);
    const uint64_t idCount = ar.ReadCount();
    for (uint64_t i = 0; i < idCount; ++i) {
        // Any id may stand here: the list only selects what is inherited.
        int32_t id = 0;
        ar >> id;
        def.attributeIds.push_back(id);
    }
    ar >> def.autoFollowFrame;
    if (def.autoFollowFrame < -1) {
        ThrowBad(ar);
    }
    def.autoFollowKeysPending = ReadStrictByteFlag(ar);

    // Chains are read into a table of their own, which replaces the
    // transformation's only when the whole record was read.
    orvia::EventChainTable chains;
    const auto* codec = orvia::Service<orvia::IEventChainCodec>();
    CKeyTrack::ValueCodec events;
    events.attributeId = orvia::attr::PlaybackEvent;
    events.read = [&t, &chains, codec](CArchive& in, double marker) {
        if (marker == kNoChain) {
            return kNoChain;
        }
        if (!codec) {
            throw CArchiveException(CArchiveException::genericException, in.m_strFileName,
                                    QStringLiteral("a chain of playback events, which this program cannot read"));
        }
        return static_cast<double>(chains.Adopt(codec->Load(in, t)));
    };
    CKeyTrack::TrackMap tracks;
    const uint64_t trackCount = ar.ReadCount();
    for (uint64_t i = 0; i < trackCount; ++i) {
        // The track's attribute id comes first; only attribute 46 holds chains.
        auto track = CKeyTrack::Load(ar, def.length - 1, &events);
        const int32_t id = track->GetAttributeId();
        if (!tracks.empty() && id <= tracks.rbegin()->first) {
            ThrowBad(ar);
        }
        tracks.emplace(id, std::move(track));
    }

    const uint64_t linkCount = ar.ReadCount();
    for (uint64_t i = 0; i < linkCount; ++i) {
        int32_t attributeId = 0;
        int32_t frame = 0;
        KeyDBLink link;
        ar >> attributeId >> frame >> link.text1 >> link.text2 >> link.text3 >> link.number1 >> link.number2;
        if (attributeId < 0 || attributeId > 0xFFFF || frame < 0 || frame > 0xFFFF || frame >= def.length) {
            ThrowBad(ar);
        }
        const uint32_t key = CTransformation::DBLinkKey(attributeId, frame);
        if (!def.dbLinks.emplace(key, std::move(link)).second) {
            ThrowBad(ar);
        }
    }
    // The hot spots are read into a set of their own, which replaces the
    // transformation's only when the whole record was read.
    std::unique_ptr<orvia::ITransformationHotSpotSet> hotSpots;
    if (version == kVersion) {
        hotSpots = ReadHotSpots(ar, t);
    }
    const bool anotherFollows = ReadStrictByteFlag(ar);

    {
        std::scoped_lock lock(t.m_definitionLock);
        t.m_def = std::move(def);
        t.m_tracks.swap(tracks);
        std::swap(t.m_eventChains, chains);
        std::swap(t.m_hotSpots, hotSpots);
        t.m_inheritedValues.clear();
        t.m_savedStart = -1;
        t.m_savedLength = -1;
    }
    t.m_play.Reset(0);
    return anotherFollows;
}
