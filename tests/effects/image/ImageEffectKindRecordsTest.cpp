// The stored records of the kinds that break up, wrap or wave the picture,
// read and written through the effect the application's maker makes: each
// kind's fields in their order, what a record does not carry, counts kept
// within what the dialogs offer, the Flipboard's back picture and the
// Bulge's stored fields.

#include "effects/image/AssembleParams.h"
#include "effects/image/BulgeEffect.h"
#include "effects/image/CrumbleParams.h"
#include "effects/image/CurtainParams.h"
#include "effects/image/DetonateParams.h"
#include "effects/image/ExplosionParams.h"
#include "effects/image/FlipboardParams.h"
#include "effects/image/GlobeParams.h"
#include "effects/image/ImageEffect.h"
#include "effects/image/ImageEffectMaker.h"
#include "effects/image/MatrixParams.h"
#include "effects/image/RippleParams.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace {

using orvia::CImageEffect;
using Record = std::vector<uint8_t>;

Record StoreEffect(CImageEffect& effect)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        effect.Serialize(ar);
        ar.Close();
    }
    const auto data = file.GetData();
    return {data.begin(), data.end()};
}

void LoadEffect(CImageEffect& effect, const Record& bytes)
{
    CMemFile file{std::span<const uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    effect.Serialize(ar);
}

std::unique_ptr<CImageEffect> Make(int32_t kind)
{
    orvia::CImageEffectMaker maker;
    std::unique_ptr<orvia::IImageEffect> made = maker.Create(kind);
    auto* effect = dynamic_cast<CImageEffect*>(made.get());
    if (!effect)
        return nullptr;
    made.release();
    return std::unique_ptr<CImageEffect>(effect);
}

// The record of a kind with its own fields replaced by `words`.
Record WithOwnWords(int32_t kind, const std::vector<int32_t>& words)
{
    std::unique_ptr<CImageEffect> effect = Make(kind);
    Record base;
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        ar << CImageEffect::kRecordVersion << kind << int32_t{0};
        orvia::CEffectParams2D().Serialize(ar);
        ar.Close();
        const auto data = file.GetData();
        base.assign(data.begin(), data.end());
    }
    for (const int32_t word : words) {
        uint8_t b[4];
        std::memcpy(b, &word, 4);
        base.insert(base.end(), b, b + 4);
    }
    return base;
}

TEST(ImageEffectKindRecords, EachKindStoresARecordThatReadsBackTheSame)
{
    for (const int32_t kind : {2, 3, 4, 5, 10, 12, 14, 15, 16, 17, 18, 19, 21}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<CImageEffect> effect = Make(kind);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetKind(), kind);
        effect->Params().m_nEndFrame = 44;
        const Record once = StoreEffect(*effect);
        std::unique_ptr<CImageEffect> again = Make(kind);
        LoadEffect(*again, once);
        EXPECT_EQ(again->Params().m_nEndFrame, 44);
        EXPECT_EQ(StoreEffect(*again), once);
    }
}

TEST(ImageEffectKindRecords, TheKindsDefaults)
{
    EXPECT_TRUE(Make(2)->Params().m_bFade) << "Explosion";
    EXPECT_TRUE(Make(18)->Params().m_bFade) << "every Detonate made has fade on";
    orvia::CDetonateParams off;
    off.m_bFade = false;
    EXPECT_TRUE(orvia::CDetonateParams(off).m_bFade) << "a copy of the defaults has fade on";
    EXPECT_FALSE(off.Clone()->m_bFade) << "a working copy is faithful";
    const std::unique_ptr<CImageEffect> crumble = Make(15);
    EXPECT_TRUE(crumble->Params().m_bFade);
    EXPECT_EQ(crumble->Params().m_nEaseType, 4);
    EXPECT_EQ(crumble->Params().m_nEaseTime, 9);
    EXPECT_FALSE(Make(17)->InvertsPercent()) << "Assemble runs its progress up";
    EXPECT_FALSE(Make(21)->InvertsPercent()) << "Bulge runs its progress up";
    EXPECT_TRUE(Make(5)->Params().m_bFade) << "Ripple";
    EXPECT_FALSE(Make(19)->Params().m_bFade) << "Flag";
}

// What a record does not carry stays what the effect was made with.
TEST(ImageEffectKindRecords, CurtainCyclesGlobeDirectionAndMatrixSpeedAreNotStored)
{
    std::unique_ptr<CImageEffect> curtain = Make(12);
    static_cast<orvia::CCurtainParams&>(curtain->Params()).m_nCycles = 9;
    std::unique_ptr<CImageEffect> globe = Make(14);
    static_cast<orvia::CGlobeParams&>(globe->Params()).m_bClockwise = true;
    std::unique_ptr<CImageEffect> matrix = Make(4);
    static_cast<orvia::CMatrixParams&>(matrix->Params()).m_nSpeed = 90;
    std::unique_ptr<CImageEffect> readCurtain = Make(12);
    LoadEffect(*readCurtain, StoreEffect(*curtain));
    EXPECT_EQ(static_cast<orvia::CCurtainParams&>(readCurtain->Params()).m_nCycles, 4);
    std::unique_ptr<CImageEffect> readGlobe = Make(14);
    LoadEffect(*readGlobe, StoreEffect(*globe));
    EXPECT_FALSE(static_cast<orvia::CGlobeParams&>(readGlobe->Params()).m_bClockwise);
    std::unique_ptr<CImageEffect> readMatrix = Make(4);
    LoadEffect(*readMatrix, StoreEffect(*matrix));
    EXPECT_EQ(static_cast<orvia::CMatrixParams&>(readMatrix->Params()).m_nSpeed, 50);

    // A Ripple record of version 1 has no cycles: the effect's stay.
    std::unique_ptr<CImageEffect> ripple = Make(5);
    static_cast<orvia::CRippleParams&>(ripple->Params()).m_nCycles = 7;
    LoadEffect(*ripple, WithOwnWords(5, {1, 10, 10, 3, 40}));
    const auto& rp = static_cast<orvia::CRippleParams&>(ripple->Params());
    EXPECT_EQ(rp.m_nCycles, 7);
    EXPECT_EQ(rp.m_nAmplitude, 3);
    EXPECT_EQ(rp.m_nSpeed, 40);
    LoadEffect(*ripple, WithOwnWords(5, {2, 10, 10, 3, 40, 12}));
    EXPECT_EQ(rp.m_nCycles, 12);
}

TEST(ImageEffectKindRecords, StoredGridsAreKeptWithinWhatTheDialogsOffer)
{
    struct Case
    {
        int32_t kind;
        std::vector<int32_t> words; // own version and fields
        std::function<std::pair<int32_t, int32_t>(CImageEffect&)> counts;
        std::pair<int32_t, int32_t> expected;
    };
    const int32_t huge = 2000000000;
    const Case cases[] = {
        {2, {1, huge, huge, 5, 5},
         [](CImageEffect& e) {
             auto& p = static_cast<orvia::CExplosionParams&>(e.Params());
             return std::make_pair(p.m_nLayers, p.m_nSections);
         },
         {50, 50}},
        {2, {1, -4, 0, 5, 5},
         [](CImageEffect& e) {
             auto& p = static_cast<orvia::CExplosionParams&>(e.Params());
             return std::make_pair(p.m_nLayers, p.m_nSections);
         },
         {1, 5}},
        {18, {1, huge, -1},
         [](CImageEffect& e) {
             auto& p = static_cast<orvia::CDetonateParams&>(e.Params());
             return std::make_pair(p.m_nRows, p.m_nColumns);
         },
         {60, 1}},
        {15, {1, huge, 0, 1, 1},
         [](CImageEffect& e) {
             auto& p = static_cast<orvia::CCrumbleParams&>(e.Params());
             return std::make_pair(p.m_nRows, p.m_nColumns);
         },
         {60, 1}},
        {17, {1, huge, huge, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 2, 2},
         [](CImageEffect& e) {
             auto& p = static_cast<orvia::CAssembleParams&>(e.Params());
             return std::make_pair(p.m_nRows, p.m_nColumns);
         },
         {60, 60}},
        {12, {1, 5, 20, 6, 50, 0},
         [](CImageEffect& e) {
             auto& p = static_cast<orvia::CCurtainParams&>(e.Params());
             return std::make_pair(p.m_nRows, p.m_nColumns);
         },
         {5, 20}},
        {12, {1, huge, 0, 6, 50, 0},
         [](CImageEffect& e) {
             auto& p = static_cast<orvia::CCurtainParams&>(e.Params());
             return std::make_pair(p.m_nRows, p.m_nColumns);
         },
         {60, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CImageEffect> effect = Make(c.kind);
        LoadEffect(*effect, WithOwnWords(c.kind, c.words));
        EXPECT_EQ(c.counts(*effect), c.expected);
    }
    // Matrix and Flipboard have their own limits.
    Record matrix = WithOwnWords(4, {1, huge, 0});
    matrix.push_back(1);
    matrix.push_back(0);
    std::unique_ptr<CImageEffect> m = Make(4);
    LoadEffect(*m, matrix);
    EXPECT_EQ(static_cast<orvia::CMatrixParams&>(m->Params()).m_nRows, 20);
    EXPECT_EQ(static_cast<orvia::CMatrixParams&>(m->Params()).m_nColumns, 1);
    EXPECT_TRUE(static_cast<orvia::CMatrixParams&>(m->Params()).m_bAddRotation);
}

orvia::CEffectPicture Picture(int32_t width, int32_t height, int32_t bytes)
{
    orvia::CEffectPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width * height * bytes));
    for (size_t k = 0; k < picture.pixels.size(); ++k)
        picture.pixels[k] = static_cast<uint8_t>(k * 7);
    return picture;
}

TEST(ImageEffectKindRecords, AFlipboardBackPictureOfThreeBytesSurvivesCopiesAndTheRecord)
{
    std::unique_ptr<CImageEffect> effect = Make(16);
    auto& params = static_cast<orvia::CFlipboardParams&>(effect->Params());
    params.m_nBackImage = orvia::CFlipboardParams::kBackGraphic;
    params.m_nBackComponents = 3;
    params.m_nBackFormat = orvia::CFlipboardParams::kFormatBGR;
    params.m_strBackSource = QStringLiteral("back.png");
    const orvia::CEffectPicture picture = Picture(5, 3, 3);
    params.SetPicture(&picture);
    ASSERT_TRUE(params.HasValidPicture());

    orvia::CFlipboardParams copy(params);
    orvia::CFlipboardParams working;
    working.CopyFrom(copy);
    std::unique_ptr<orvia::CEffectParams2D> clone = working.Clone();
    const auto& last = static_cast<const orvia::CFlipboardParams&>(*clone);
    ASSERT_NE(last.m_pBackPicture, nullptr);
    EXPECT_EQ(last.m_pBackPicture->pixels, picture.pixels);
    EXPECT_TRUE(last.HasValidPicture());
    EXPECT_NE(last.m_pBackPicture.get(), params.m_pBackPicture.get()) << "a deep copy";

    std::unique_ptr<CImageEffect> read = Make(16);
    LoadEffect(*read, StoreEffect(*effect));
    const auto& back = static_cast<const orvia::CFlipboardParams&>(read->Params());
    ASSERT_NE(back.m_pBackPicture, nullptr);
    EXPECT_EQ(back.m_pBackPicture->width, 5);
    EXPECT_EQ(back.m_pBackPicture->pixels, picture.pixels);
    EXPECT_EQ(back.m_strBackSource, QStringLiteral("back.png"));
    EXPECT_EQ(back.m_bBackFromObject, 0);
}

TEST(ImageEffectKindRecords, AFlipboardPictureTheRecordCannotHoldIsRefused)
{
    std::unique_ptr<CImageEffect> effect = Make(16);
    auto& params = static_cast<orvia::CFlipboardParams&>(effect->Params());
    params.m_nBackImage = orvia::CFlipboardParams::kBackObject;
    params.m_nBackComponents = 4;
    params.m_nBackFormat = orvia::CFlipboardParams::kFormatRGBA;
    const orvia::CEffectPicture picture = Picture(4, 4, 4);
    params.SetPicture(&picture);
    Record stored = StoreEffect(*effect);
    // Width and height stand before the last 64 pixel bytes.
    const size_t sizeAt = stored.size() - 64 - 8;
    struct Case
    {
        int32_t width;
        int32_t height;
    };
    for (const Case c : {Case{100000, 100000}, Case{-4, 4}, Case{4, 5}}) {
        SCOPED_TRACE(c.width);
        Record bad = stored;
        std::memcpy(bad.data() + sizeAt, &c.width, 4);
        std::memcpy(bad.data() + sizeAt + 4, &c.height, 4);
        std::unique_ptr<CImageEffect> read = Make(16);
        EXPECT_THROW(LoadEffect(*read, bad), CArchiveException);
    }
    std::unique_ptr<CImageEffect> read = Make(16);
    LoadEffect(*read, stored);
    EXPECT_EQ(static_cast<orvia::CFlipboardParams&>(read->Params()).m_bBackFromObject, 1)
        << "an object's picture is grabbed again";
}

TEST(ImageEffectKindRecords, BulgeStoredFieldsAreReadOnlyWhenTheRecordHoldsThem)
{
    std::unique_ptr<CImageEffect> made = Make(21);
    auto* bulge = dynamic_cast<orvia::CBulgeEffect*>(made.get());
    ASSERT_NE(bulge, nullptr);
    // Without Embed Effect Data the record ends with a 0 flag.
    const Record plain = StoreEffect(*bulge);
    std::unique_ptr<CImageEffect> readPlain = Make(21);
    LoadEffect(*readPlain, plain);
    EXPECT_FALSE(static_cast<orvia::CBulgeEffect&>(*readPlain).StoresFields());

    bulge->SetStoreFields(true);
    const Record empty = StoreEffect(*bulge);
    EXPECT_EQ(empty.size(), plain.size() + 16) << "version, rows, columns, no fields";
    std::unique_ptr<CImageEffect> readEmpty = Make(21);
    LoadEffect(*readEmpty, empty);
    EXPECT_TRUE(static_cast<orvia::CBulgeEffect&>(*readEmpty).StoresFields());
    EXPECT_EQ(StoreEffect(*readEmpty), empty) << "no fields read, none stored";

    // Counts that promise more fields than the record holds are refused
    // before anything is allocated for them.
    Record promise = empty;
    const int32_t rows = 20, columns = 40;
    const uint32_t fields = 4000000;
    std::memcpy(promise.data() + promise.size() - 12, &rows, 4);
    std::memcpy(promise.data() + promise.size() - 8, &columns, 4);
    std::memcpy(promise.data() + promise.size() - 4, &fields, 4);
    std::unique_ptr<CImageEffect> readPromise = Make(21);
    EXPECT_THROW(LoadEffect(*readPromise, promise), CArchiveException);
    const int32_t negative = -3;
    std::memcpy(promise.data() + promise.size() - 12, &negative, 4);
    EXPECT_THROW(LoadEffect(*readPromise, promise), CArchiveException);
}

} // namespace
