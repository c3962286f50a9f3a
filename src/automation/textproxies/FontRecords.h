#pragma once

// CFontRecords: the font description (LOGFONT) and effect record a font
// object stands for, shared by the font object and the edge objects it
// hands out, so an edge keeps its records alive. Either copies the holder
// owns (a character's font, every 3D font, a browser record's), or a
// source's own records (a template's default font, a window's current
// font) reached only while the source's liveness token says it lives: once
// the source is gone every use raises "invalid item". A source may ask to
// hear of each use that changed its records, to apply them to its text.

#include "core/types/FontRecords.h"

#include <functional>
#include <memory>

struct C3DFontEffects;
class EFFPAR;

namespace orvia {
class LivenessToken;
}

namespace orvia::automation {

class CFontRecords
{
public:
    static std::shared_ptr<CFontRecords> Copy(const LogFontA& font, const EFFPAR& effects);
    static std::shared_ptr<CFontRecords> Copy3D(const LogFontA& font, const C3DFontEffects& effects);
    // The source's own records, while `alive` lives (null `alive`: never)
    // and, when given, `stillThere` answers true (the part of the source
    // that holds them, a template field of a window, was not removed).
    // `written`, when given, runs after each use that changed the records,
    // while the source is still reached.
    static std::shared_ptr<CFontRecords> Refer(LogFontA* font, EFFPAR* effects, std::shared_ptr<LivenessToken> alive,
                                               std::function<bool()> stillThere = {},
                                               std::function<void()> written = {});
    ~CFontRecords();

    bool Is3D() const { return m_effects3D != nullptr; }
    bool Owns() const { return m_ownedFont != nullptr; }

    // Runs body(font, effects, 3D effects or null) while the records live;
    // raises "invalid item" once their source is gone.
    template <class Body>
    void Reach(Body&& body)
    {
        if (!m_alive) {
            body(*m_font, *m_effects, m_effects3D);
            return;
        }
        if (!TryReach(std::forward<Body>(body)))
            RaiseGone();
    }

    // Reach without the error: false when the source is gone.
    template <class Body>
    bool TryReach(Body&& body)
    {
        if (!m_alive) {
            body(*m_font, *m_effects, m_effects3D);
            return true;
        }
        bool reached = false;
        AccessSource([&] {
            reached = !m_stillThere || m_stillThere();
            if (!reached)
                return;
            if (m_written)
                RememberBeforeUse();
            body(*m_font, *m_effects, m_effects3D);
            if (m_written && ChangedByUse())
                m_written();
        });
        return reached;
    }

    CFontRecords(const CFontRecords&) = delete;
    CFontRecords& operator=(const CFontRecords&) = delete;

private:
    CFontRecords() = default;
    template <class Fn>
    bool AccessSource(Fn&& fn);
    [[noreturn]] static void RaiseGone();
    void RememberBeforeUse();
    bool ChangedByUse() const;

    std::unique_ptr<LogFontA> m_ownedFont;
    std::unique_ptr<EFFPAR> m_ownedEffects;
    std::unique_ptr<C3DFontEffects> m_owned3D;
    LogFontA* m_font = nullptr;
    EFFPAR* m_effects = nullptr;
    C3DFontEffects* m_effects3D = nullptr;
    std::shared_ptr<LivenessToken> m_alive; // null for owned copies
    std::function<bool()> m_stillThere;     // asked under the token's lock
    std::function<void()> m_written;        // run under the token's lock
    std::unique_ptr<LogFontA> m_fontBefore; // the records as a use found them
    std::unique_ptr<EFFPAR> m_effectsBefore;
};

} // namespace orvia::automation

#include "scene/safety/LivenessToken.h"

template <class Fn>
bool orvia::automation::CFontRecords::AccessSource(Fn&& fn)
{
    return m_alive->Access(std::forward<Fn>(fn));
}
