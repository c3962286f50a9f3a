// The playlist body's file form: storing and loading the lines.

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveBytes.h"
#include "playlist/lines/PlayListBody.h"
#include "playlist/lines/PlayListGroupManager.h"

#include <cstdio>
#include <cstdlib>

namespace orvia::playlist {

namespace {

constexpr const char* kPreloadControl = "Preload";
constexpr const char* kSkipControl = "Skip";
constexpr const char* kTimecodeControl = "Timecode";
constexpr const char* kGpiControl = "GPI";
constexpr const char* kGpiInputMark = " - Input";
constexpr const char* kZeroTimeCode = "00:00:00:00";
constexpr std::size_t kEffectBlockBytes = CPlayListField::kEffectWords * sizeof(uint32_t);

// A text line's "%d", 0 when it holds no number.
int32_t BodyNumberOf(const std::string& text)
{
    int value = 0;
    return std::sscanf(text.c_str(), "%d", &value) == 1 ? value : 0;
}

void StoreEffectBlock(CArchive& ar, const CPlayListField::EffectBlock& block)
{
    for (uint32_t word : block)
        ar << word;
}

void LoadEffectBlock(CArchive& ar, CPlayListField::EffectBlock* block)
{
    uint8_t bytes[kEffectBlockBytes];
    if (!ReadArchiveExact(ar, bytes, sizeof bytes))
        ThrowArchiveException(ar, CArchiveException::badSchema);
    for (std::size_t i = 0; i < block->size(); ++i) {
        const uint8_t* word = bytes + i * sizeof(uint32_t);
        (*block)[i] = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
    }
}

// A named cut-effect record with its name as a narrow archive string (the
// ANSI form the playlist file has always held): the header word (the
// drawn-last flag shifted left by 16, or 1), the name, the parameters.
void StoreBodyTransitionRecord(CArchive& ar, const CCutEffectParams& params)
{
    constexpr uint32_t kNamedTag = 1;
    constexpr int kDrawnLastShift = 16;
    ar << ((static_cast<uint32_t>(params.m_bPrimary ? 1 : 0) << kDrawnLastShift) | kNamedTag);
    ar << params.GetKind().toStdString();
    params.Clone()->Serialize(ar);
}

std::string ReadBodyLine(CArchive& ar)
{
    std::string text;
    if (!ar.ReadString(text))
        ThrowArchiveException(ar, CArchiveException::badSchema);
    return text;
}

} // namespace

void CPlayListBody::Store(CArchive& ar) const
{
    ar << static_cast<int32_t>(kVersion);
    ar.WriteString(std::to_string(LineCount()) + "\n");
    for (const std::unique_ptr<CPlayListLine>& line : m_lines) {
        for (int32_t index = 0; index < ColumnCount(); ++index) {
            const CPlayListField* cell = line->Field(index);
            ar.WriteString(cell ? cell->text : std::string());
            ar.WriteString(std::string_view("\n"));
            if (index == field::kEffect)
                StoreEffectBlock(ar, cell ? cell->effectBlock : CPlayListField::FreshEffectBlock());
        }
        if (line->Text(field::kEffect).find('/') != std::string::npos)
            StoreTransitionRecords(ar, *line);
    }
    ar.WriteString(CPlayListGroupManager::StoredRecord());
}

// One record per side whose name has parameters, so that the reader, which
// expects exactly those, keeps step: the line's own parameters when they
// are of that kind, else the kind's defaults.
void CPlayListBody::StoreTransitionRecords(CArchive& ar, const CPlayListLine& line) const
{
    std::string in;
    std::string out;
    CPlayListLine::SplitPair(CPlayListLine::WithoutLineEffectMarks(line.Text(field::kEffect)), &in, &out);
    const auto store = [&ar](const std::string& name, const CCutEffectParams* own, bool outSide) {
        if (name.empty() || name == "None")
            return;
        const QString kind = QString::fromStdString(name);
        if (own && own->GetKind() == kind) {
            StoreBodyTransitionRecord(ar, *own);
            return;
        }
        std::unique_ptr<CCutEffectParams> defaults = CCutEffectParams::CreateParams(kind);
        if (!defaults)
            return;
        defaults->m_bPrimary = outSide;
        StoreBodyTransitionRecord(ar, *defaults);
    };
    store(in, line.InParams(), false);
    store(out, line.OutParams(), true);
}

void CPlayListBody::Load(CArchive& ar, bool oldFormat)
{
    int32_t version = kOldFormatVersion;
    if (!oldFormat) {
        ar >> version;
        if (version > kVersion)
            ThrowArchiveException(ar, CArchiveException::badIndex);
    }
    const int32_t count = BodyNumberOf(ReadBodyLine(ar));
    ClearLines();
    // The count comes from the file: a line takes at least a line feed per
    // field, so no more lines than the bytes left can hold are made room for.
    const uint64_t lineBytes = static_cast<uint64_t>(std::max(ColumnCount(), 1));
    const uint64_t room = ar.BytesLeft() / lineBytes;
    m_lines.reserve(static_cast<std::size_t>(std::min<uint64_t>(static_cast<uint64_t>(std::max(count, 0)), room)));
    for (int32_t row = 0; row < count; ++row) {
        CPlayListLine& line = AppendLine();
        LoadLine(ar, version, line);
        const std::string effect = CPlayListLine::WithoutLineEffectMarks(line.Text(field::kEffect));
        const bool squeeze = IsSqueezeEffect(effect);
        if (line.ParseTransitionPair(effect))
            LoadTransitionRecords(ar, line);
        ApplyLoadRules(line, row, squeeze);
    }
    RefreshGroupMarks();
    SkipGroupRecord(ar);
}

void CPlayListBody::LoadLine(CArchive& ar, int32_t version, CPlayListLine& line)
{
    for (int32_t index = 0; index < ColumnCount(); ++index) {
        line.SetFieldText(index, ReadBodyLine(ar));
        // Compared as the cell keeps it (without line breaks), so that a
        // stored "Preload" reads back as the "Skip" it became.
        if (line.Text(index) == kPreloadControl)
            line.SetFieldText(index, kSkipControl);
        if (index == field::kEffect && version >= 2)
            LoadEffectBlock(ar, &line.Field(index)->effectBlock);
    }
}

void CPlayListBody::LoadTransitionRecords(CArchive& ar, CPlayListLine& line)
{
    const bool hasIn = line.InParams() != nullptr;
    const bool hasOut = line.OutParams() != nullptr;
    if (hasIn)
        line.SetInParams(LoadNamedCutEffect(ar, nullptr));
    if (hasOut)
        line.SetOutParams(LoadNamedCutEffect(ar, nullptr));
    if (hasIn && hasOut && line.InParams()->m_bPrimary == line.OutParams()->m_bPrimary) {
        line.InParams()->m_bPrimary = false;
        line.OutParams()->m_bPrimary = true;
    }
}

void CPlayListBody::ApplyLoadRules(CPlayListLine& line, int32_t row, bool squeeze)
{
    const std::string control = line.Text(field::kControl);
    if (control == kTimecodeControl) {
        const std::string parameter = line.Text(field::kParameter);
        if (parameter.empty() || parameter == kZeroTimeCode) {
            // A line without an in time takes the zero time code, so that the
            // line reads back as it was stored.
            const std::string inTime = line.Text(field::kInTime);
            line.SetFieldText(field::kParameter, inTime.empty() ? kZeroTimeCode : inTime);
        }
        line.SetFieldText(field::kInTime, kZeroTimeCode);
    }
    const std::string parameter = line.Text(field::kParameter);
    const std::size_t input = parameter.find(kGpiInputMark);
    if (control.find(kGpiControl) != std::string::npos && input != std::string::npos) {
        const int32_t gpi = std::atoi(parameter.substr(0, input).c_str());
        if (isGlobalGpi && isGlobalGpi(gpi) && onGpiConflict)
            onGpiConflict(gpi, row + 1);
    }
    line.SetEnabled(field::kEffect, true);
    line.SetEnabled(field::kSpeed, squeeze);
    if (!squeeze)
        line.SetFieldText(field::kSpeed, std::string());
}

// The group record: a group count, then per group its element count and
// indices, each a text line; reading stops at the first missing line.
// Groups are not kept yet: every line stays a group of its own.
void CPlayListBody::SkipGroupRecord(CArchive& ar)
{
    std::string text;
    if (!ar.ReadString(text))
        return;
    const int32_t groups = BodyNumberOf(text);
    for (int32_t group = 0; group < groups; ++group) {
        if (!ar.ReadString(text))
            return;
        const int32_t elements = BodyNumberOf(text);
        for (int32_t element = 0; element < elements; ++element) {
            if (!ar.ReadString(text))
                return;
        }
    }
}

} // namespace orvia::playlist
