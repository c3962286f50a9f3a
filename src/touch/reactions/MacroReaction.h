#pragma once

// CMacroReaction: the reaction that runs a piece of script text (kind 2,
// "Macro"). Running it posts the text to the main frame, which runs it
// through its macro engine on the user-interface thread, in the order the
// texts were posted; the reaction never waits for it. Every
// "{THIS_SCENE_INDEX}" in the text becomes the owner scene's index when the
// scene is a play item.
//
// Stream: a 32-bit version (1), the reserved text and the macro as narrow
// archive strings. Versions above 1 are refused (bad schema).

#include "automation/ports/HotSpots.h"
#include "transitions/reactions/Reaction.h"

#include <QString>

#include <memory>
#include <mutex>

namespace orvia::touch {

class CMacroReaction final : public CReaction, public automation::IMacroReaction
{
public:
    static constexpr int32_t kVersion = 1;
    static constexpr const char* kSceneIndexPlaceholder = "{THIS_SCENE_INDEX}";

    explicit CMacroReaction(CSceneGraph* owner);
    CMacroReaction(const CMacroReaction& other);
    ~CMacroReaction() override;

    // ---- CReaction ----
    void Execute() override { RunMacro(); }
    void Serialize(CArchive& ar) override;
    const char* GetTypeName() const override { return "Macro"; }
    void SetOwner(CSceneGraph* owner) override;
    CSceneGraph* GetOwner() const;

    // Posts the expanded text to the main frame; false (nothing posted)
    // without an owner, its output or a main frame.
    bool RunMacro();
    // The text as it runs on the owner scene now.
    QString ExpandedMacro() const;

    // ---- automation::IMacroReaction ----
    const std::shared_ptr<LivenessToken>& GetLivenessToken() const override { return m_alive; }
    int32_t Kind() const override { return kMacro; }
    std::unique_ptr<automation::IReaction> Clone() const override;
    QString GetMacro() const override;
    void SetMacro(const QString& macro) override;

private:
    mutable std::mutex m_textLock;
    QString m_reserved;     // kept with the reaction and its stream; guarded by m_textLock
    QString m_macro;        // guarded by m_textLock
    CSceneGraph* m_owner;   // not owned; guarded by m_textLock
    std::shared_ptr<LivenessToken> m_alive = LivenessToken::Make();
};

} // namespace orvia::touch
