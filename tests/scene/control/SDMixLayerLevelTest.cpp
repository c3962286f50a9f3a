// One mixer layer's level in an SD mix frame record.

#include "scene/control/SDMixLayerLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using orvia::SDMixFieldRecord;

SDMixFieldRecord SampleRecord()
{
    SDMixFieldRecord record;
    const uint32_t words[10] = {1, 0, 1, 0, 0, 200, 0, 30, 0, 0};
    std::copy(std::begin(words), std::end(words), record.words);
    return record;
}

TEST(SDMixLayerLevel, LayersOneToFourTakeTheLevelAndAreOn)
{
    for (uint32_t layer = 1; layer <= 4; ++layer) {
        SDMixFieldRecord record = SampleRecord();
        orvia::SetLayerLevel(layer, record, 128);
        SDMixFieldRecord expected = SampleRecord();
        expected.words[layer] = 1;
        expected.words[5 + layer] = 128;
        EXPECT_TRUE(std::equal(std::begin(record.words), std::end(record.words), std::begin(expected.words)))
            << "layer " << layer;
    }
}

TEST(SDMixLayerLevel, NoLayerOrOneOutsideTheMixerChangesNothing)
{
    for (const uint32_t layer : {0u, 5u, 0xFFFFFFFFu}) {
        SDMixFieldRecord record = SampleRecord();
        orvia::SetLayerLevel(layer, record, 99);
        const SDMixFieldRecord untouched = SampleRecord();
        EXPECT_TRUE(std::equal(std::begin(record.words), std::end(record.words), std::begin(untouched.words)))
            << "layer " << layer;
    }
}

TEST(SDMixLayerLevel, TwoSourcesOnOneLayerKeepTheLastLevel)
{
    SDMixFieldRecord record;
    orvia::SetLayerLevel(3, record, 40);
    orvia::SetLayerLevel(3, record, 210);
    EXPECT_EQ(record.words[8], 210u);
    EXPECT_EQ(record.words[3], 1u);
}

} // namespace
