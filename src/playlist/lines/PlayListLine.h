#pragma once

// CPlayListLine: one line of a playlist: a cell per column of its playlist,
// its group marks, the Effect and Speed it keeps while its Channel is
// cleared, its colours, the words the executor writes while it runs, and
// the parameters of the cut transitions its Effect names ("In/Out": the
// in side before the first "/", the out side after it).
//
// Field operations take the field index: at or past the field count they
// do nothing and answer false; a negative index throws std::invalid_argument.
// Texts set into a cell lose their carriage returns and line feeds: a cell
// is one text line of the playlist file, and a line break in it would shift
// every later field when the file is read back.

#include "effects/cuts/CutEffectParams.h"
#include "playlist/lines/PlayListField.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvia::playlist {

class CPlayListLine
{
public:
    // The cells start with their columns' default texts; a hidden column's
    // cell starts disabled.
    explicit CPlayListLine(const std::vector<ColumnInfo>& columns);
    ~CPlayListLine();
    CPlayListLine(const CPlayListLine&) = delete;
    CPlayListLine& operator=(const CPlayListLine&) = delete;

    int32_t FieldCount() const { return static_cast<int32_t>(m_fields.size()); }
    // Null past the end; throws for a negative index.
    CPlayListField* Field(int32_t index);
    const CPlayListField* Field(int32_t index) const;

    bool GetFieldText(int32_t index, std::string* text) const;
    // The text (or empty past the end).
    std::string Text(int32_t index) const;
    bool SetFieldText(int32_t index, const std::string& text);
    bool SetEnabled(int32_t index, bool enabled);
    bool IsEnabled(int32_t index) const;
    void SelectAll(bool selected);
    // Every text empty.
    void Clear();
    // Every text its column's default, every cell unselected.
    void Reset();
    // No enabled cell of a shown column from index 1 on holds text.
    bool IsBlank() const;
    // Any of Control, Effect or File Name holds text.
    bool IsFilled() const;

    // Makes the parameters of the sides the Effect text names ("None" and
    // names without parameters make none); the pair name becomes the text
    // when one was made. Answers whether the text holds "/".
    bool ParseTransitionPair(const std::string& effect);
    // The in and out names of an Effect text, split at the first "/".
    static void SplitPair(const std::string& effect, std::string* in, std::string* out);
    // The Effect text without its "(LE)" marks.
    static std::string WithoutLineEffectMarks(const std::string& effect);

    // The Channel rule (after the Channel cell changed): a line that kept
    // its Effect and Speed takes them back; clearing the Channel keeps them,
    // empties and disables both.
    void ApplyChannelRule(const std::string& channel);

    const QString& TransitionPairName() const { return m_pairName; }
    CCutEffectParams* InParams() const { return m_inParams.get(); }
    CCutEffectParams* OutParams() const { return m_outParams.get(); }
    void SetInParams(std::unique_ptr<CCutEffectParams> params) { m_inParams = std::move(params); }
    void SetOutParams(std::unique_ptr<CCutEffectParams> params) { m_outParams = std::move(params); }
    // The line's own effects as its effect editor left them (null:
    // "None"); the pair name becomes "In/Out", empty without either.
    // Answers that name.
    std::string SetTransitionPair(std::unique_ptr<CCutEffectParams> in, std::unique_ptr<CCutEffectParams> out);

    int32_t groupNumber = 0;
    bool firstOfGroup = true;
    uint32_t textColour = 0x000000;
    uint32_t backColour = 0xFFFFFF;
    // Written by the executor while it runs the playlist.
    bool takePending = true;
    int32_t takeTime = -1;
    int32_t waitWord = 0;

private:
    const std::vector<ColumnInfo>& m_columns;
    std::vector<CPlayListField> m_fields;
    std::string m_savedEffect;
    std::string m_savedSpeed;
    bool m_saved = false;
    QString m_pairName;
    std::unique_ptr<CCutEffectParams> m_inParams;
    std::unique_ptr<CCutEffectParams> m_outParams;
};

} // namespace orvia::playlist
