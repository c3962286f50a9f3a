#include "automation/sceneproxy/NodeStreamBytes.h"

#include "scene/graph/SceneGraph.h"

#include <zlib.h>

namespace orvia::automation {

namespace {

// The bytes one element of a one-dimensional array stands for (0: none).
std::size_t NodeStreamElementBytes(VARTYPE type)
{
    switch (type) {
    case VT_I1:
    case VT_UI1:
    case VT_VARIANT:
        return 1;
    case VT_I2:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return 4;
    case VT_I8:
    case VT_UI8:
        return 8;
    default:
        return 0;
    }
}

uint32_t NodeStreamLength(const std::vector<uint8_t>& array)
{
    uint32_t length = 0;
    for (std::size_t i = 0; i < CNodeStreamBytes::kLengthBytes; ++i)
        length |= static_cast<uint32_t>(array[i]) << (8 * i);
    return length;
}

} // namespace

bool CNodeStreamBytes::BytesOf(const Variant& array, std::vector<uint8_t>* bytes)
{
    if (!array.IsArray() || array.Dimensions() != 1)
        return false;
    const std::size_t elementBytes = NodeStreamElementBytes(array.BaseType());
    if (elementBytes == 0)
        return false;
    const std::vector<Variant>& elements = array.Array();
    bytes->clear();
    bytes->reserve(elements.size() * elementBytes);
    for (const Variant& element : elements) {
        const auto bits = static_cast<uint64_t>(element.Int64());
        for (std::size_t k = 0; k < elementBytes; ++k)
            bytes->push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
    return true;
}

CNodeStreamBytes::Opened CNodeStreamBytes::Open(const std::vector<uint8_t>& array, std::vector<uint8_t>* plain,
                                                uint32_t* stated)
{
    plain->clear();
    *stated = 0;
    if (array.size() < kLengthBytes)
        return Opened::kTooShort;
    *stated = NodeStreamLength(array);
    const std::size_t body = array.size() - kLengthBytes;
    if (*stated == body) {
        if (body > CSceneGraph::kMaxInflatedTreeBytes)
            return Opened::kTooLarge;
        plain->assign(array.begin() + kLengthBytes, array.end());
        return Opened::kRaw;
    }
    if (body > CSceneGraph::kMaxCompressedTreeBytes || *stated > CSceneGraph::kMaxInflatedTreeBytes)
        return Opened::kTooLarge;
    // zlib needs room for at least one byte; an empty stated stream is
    // damage anyway (a node stream holds at least its node count).
    if (*stated == 0)
        return Opened::kFailed;
    plain->resize(*stated);
    uLongf produced = *stated;
    const int result = uncompress(plain->data(), &produced, array.data() + kLengthBytes, static_cast<uLong>(body));
    if (result != Z_OK || produced != *stated) {
        plain->clear();
        return Opened::kFailed;
    }
    return Opened::kInflated;
}

Variant CNodeStreamBytes::ToArray(const std::vector<uint8_t>& block)
{
    std::vector<Variant> elements;
    elements.reserve(block.size());
    for (const uint8_t byte : block)
        elements.push_back(Variant::FromI1(static_cast<int8_t>(byte)));
    return Variant::FromTypedArray(VT_I1, std::move(elements));
}

} // namespace orvia::automation
