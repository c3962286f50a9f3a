#pragma once

// CCutEffectParams: the parameters every cut effect shares (its length in
// frames, whether it is drawn last, the interpolation and ease length of
// its progress keys, the picture size) with their three stored forms: the
// archive record (version 2: frames, width, height, interpolation, ease
// length; version 1 ends after the height), the registry values of the
// "CutEffects" key ("FRAMES %s", "PRIMARY %s", "INTERP %s",
// "EASELENGTH %s", the suffix "IN" or "OUT" in place of %s) and, for the
// kinds with a direction, a description text. The kinds with own fields
// (Push, Wipe, Hinge, Page Turn) derive from it; Dissolve and Static use
// it as it is.
//
// The named form of a scene's or playlist line's effect: a header word
// (the primary flag shifted left by 16, OR 1), the kind name and the record.

#include <QString>

#include <cstdint>
#include <memory>

class CArchive;

namespace orvia {

class RegKey;

class CCutEffectParams
{
public:
    static constexpr int32_t kRecordVersion = 2;
    static constexpr int32_t kDefaultFrames = 15;
    static constexpr int32_t kLongestFrames = 1000;
    static constexpr int32_t kLongestEase = 1000;
    static constexpr int32_t kHighestInterp = 6;

    // The six kind names, compared case-sensitively; "None" makes nothing.
    static bool IsKindName(const QString& name);
    // A default record of the kind of that name; null for any other name.
    static std::unique_ptr<CCutEffectParams> CreateParams(const QString& name);

    explicit CCutEffectParams(QString kind);
    virtual ~CCutEffectParams();
    CCutEffectParams(const CCutEffectParams&) = default;
    CCutEffectParams& operator=(const CCutEffectParams&) = default;

    const QString& GetKind() const { return m_kind; }
    virtual std::unique_ptr<CCutEffectParams> Clone() const;
    // The six base fields; a kind copies its own too when the source is of
    // the same kind.
    virtual void CopyFrom(const CCutEffectParams& source);

    // The kind's own parameters as text (empty for the base).
    virtual QString GetDescription() const { return {}; }
    // Sets them from such a text; false (nothing changed) when it names none.
    virtual bool ParseDescription(const QString& text)
    {
        (void)text;
        return false;
    }
    virtual bool HasDirection() const { return false; }
    virtual void SetFade(bool fade) { (void)fade; }
    virtual bool GetFade() const { return false; }

    // The archive record: the base fields, then the kind's own version and fields.
    virtual void Serialize(CArchive& ar);
    // The registry values under `key` with the suffix for %s. Loading
    // takes only DWORD values; a value out of range takes the field's
    // replacement, an absent one keeps the field (PRIMARY and FADE become
    // false).
    virtual void LoadSettings(const RegKey& key, const QString& suffix);
    virtual void StoreSettings(RegKey& key, const QString& suffix) const;

    // The length in frames as drawn: the stored count when its magnitude
    // is under 1000, else 15.
    int32_t GetFrames() const;

    int32_t m_nFrames = kDefaultFrames;
    bool m_bPrimary = true; // "Render Last": drawn over the other effect of the cut
    int32_t m_nInterp = 0;
    int32_t m_nEaseLength = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;

protected:
    // A DWORD value of the key, or nothing (absent or of another type).
    static bool ReadDword(const RegKey& key, const QString& format, const QString& suffix, int32_t* value);
    static void WriteDword(RegKey& key, const QString& format, const QString& suffix, int32_t value);
    // The kind's own record after the base record (nothing for the base).
    virtual void SerializeOwn(CArchive& ar) { (void)ar; }

private:
    QString m_kind;
};

// Reads a named effect record; the record made for the stored kind name,
// its primary flag from the header. An unknown name throws the archive's
// bad-index exception.
std::unique_ptr<CCutEffectParams> LoadNamedCutEffect(CArchive& ar, QString* name);
void StoreNamedCutEffect(CArchive& ar, const CCutEffectParams& params);

} // namespace orvia
