#pragma once

// CMetadataRuleLibrary: the metadata browser library as the scenes' XMP
// rules reach it (orvia::IXmpRuleLibrary), over the application's bridge:
// every scene registers with it when it is made and leaves when it goes,
// and runs the rules the library keeps for an element; the surface page
// hands it a texture's image, rules and the scene's update destinations and
// shows its rules dialog. Texts cross as UTF-8, alive for the call. The rule lists the
// library hands out are copied (at most kMaxRules rules of at most
// kMaxArguments texts; a missing rule record stays a null entry) and given
// back to it. Without the library every call answers -1024, as the bridge
// does.
//
// User-interface thread only, like the bridge.

#include "scene/ports/XmpRuleLibrary.h"

namespace orvia {

class CMetadataLibrary;

class CMetadataRuleLibrary : public IXmpRuleLibrary
{
public:
    static constexpr int32_t kMaxRules = 4096;
    static constexpr int32_t kMaxArguments = 64;

    explicit CMetadataRuleLibrary(CMetadataLibrary& library) : m_library(library) {}

    int32_t AddScene() override;
    void DeleteScene(int32_t sceneNumber) override;
    int32_t ParseRules(int32_t sceneNumber, const QString& guid, XmpRuleArray& rules) override;
    int32_t GetRules(int32_t sceneNumber, const QString& guid, XmpRuleArray& rules) override;
    int32_t SetMetaData(int32_t sceneNumber, const QString& imageFile, const QString& key,
                        const QString& name) override;
    int32_t SetRulesXml(int32_t sceneNumber, const QString& key, const QString& rules) override;
    int32_t AddDestination(int32_t sceneNumber, const QString& label, const QString& value, int32_t kind) override;
    int32_t SetRulesDialog(int32_t sceneNumber, const QString& key) override;
    QString GetRulesXml(int32_t sceneNumber, const QString& key) override;
    int32_t DeleteDestination(int32_t sceneNumber, const QString& value) override;

private:
    int32_t ReadRules(bool parsed, int32_t sceneNumber, const QString& guid, XmpRuleArray& rules);

    CMetadataLibrary& m_library;
};

} // namespace orvia
