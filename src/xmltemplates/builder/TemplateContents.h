#pragma once

// The contents of a node of an XML template description: a 2D image, a
// movie, a 2D text window, crawl or roll with its templates and font, or
// activation events at a frame. GetType tells the builder which applier a
// content goes to; 4, 11 and 27 are also the primitive type ids that the
// running object must have.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CWindow2D;

namespace orvia::xmltemplates {

struct CTempNode;
struct CTemp2dText;
struct CTempText;

inline constexpr int32_t kTempNoContent = 0;
inline constexpr int32_t kTempImage = 4;
inline constexpr int32_t kTempTextWindow = 11;
inline constexpr int32_t kTempTemplate = 17;
inline constexpr int32_t kTempMovie = 27;
inline constexpr int32_t kTempEvent = 28;
inline constexpr int32_t kTempCrawl = 1024;
inline constexpr int32_t kTempRoll = 1025;

// The face colour of the owning window's or template's font.
struct CTempFont
{
    CTempText* m_pOwner = nullptr;
    uint32_t m_nColor = 0xFFFFFFFFu;
    bool m_bHasColor = false;
    // The running font record the colour goes to (second pass).
    void* m_pTarget = nullptr;
};

struct CTempPrimitive
{
    bool m_bFromXML = false;
    CTempNode* m_pNode = nullptr;

    virtual ~CTempPrimitive() = default;
    virtual int32_t GetType() const { return kTempNoContent; }
};

struct CTempImage : CTempPrimitive
{
    QString m_strFileName;
    bool m_bSameSize = false;
    int32_t GetType() const override { return kTempImage; }
};

struct CTempMovie : CTempPrimitive
{
    QString m_strFileName;
    bool m_bSameSize = true;
    bool m_bLoop = false;
    int32_t GetType() const override { return kTempMovie; }
};

struct CTempText : CTempPrimitive
{
    QString m_strText;
    std::unique_ptr<CTempFont> m_pFont;
};

struct CTemp2dTemplate : CTempText
{
    int32_t m_nNumber = -1;
    QString m_strName;
    CTemp2dText* m_pWindow = nullptr;
    int32_t GetType() const override { return kTempTemplate; }
};

struct CTemp2dText : CTempText
{
    std::vector<std::unique_ptr<CTemp2dTemplate>> m_Templates;
    CWindow2D* m_pWindow2D = nullptr;
    int32_t GetType() const override { return kTempTextWindow; }
    // The kind of window to insert: 0 a text window, 1 a crawl, 2 a roll.
    virtual int32_t GetWindowKind() const { return 0; }
};

struct CTempAnimatedText : CTemp2dText
{
    // The text attribute read as a number; kept, not used.
    int32_t m_nTextNumber = -1;
    int32_t GetType() const override { return kTempNoContent; }
};

struct CTempCrawl : CTempAnimatedText
{
    int32_t GetType() const override { return kTempCrawl; }
    int32_t GetWindowKind() const override { return 1; }
};

struct CTempRoll : CTempAnimatedText
{
    int32_t GetType() const override { return kTempRoll; }
    int32_t GetWindowKind() const override { return 2; }
};

// Parameters for one playback event kind at the event's frame.
struct CTempEventParams
{
    virtual ~CTempEventParams() = default;
    virtual int32_t GetType() const { return 0; }
};

inline constexpr int32_t kTempActivationEvent = 1;

struct CTempEventActivation : CTempEventParams
{
    QStringList m_Names;
    bool m_bReplace = false;
    int32_t GetType() const override { return kTempActivationEvent; }
};

struct CTempEvent : CTempPrimitive
{
    int32_t m_nFrame = -1;
    std::vector<std::unique_ptr<CTempEventParams>> m_Params;
    int32_t GetType() const override { return kTempEvent; }
};

} // namespace orvia::xmltemplates
