#pragma once

// CCustomPrimitive: a custom object, a primitive whose behaviour comes from
// the plug-in that registered its class. It carries the name of its class
// ("???" until one is given) and the id its message's custom-object array
// gave it, answers its class's id as its type id (the id the registry of
// object classes gives the name; 25, a custom object, while the name is not
// registered or there is no plug-in host), and is stored with the message:
// version 2 and the class name, then the primitive base's record. A
// version-1 record holds two words and a text instead of the class name and
// loads as an "ITVHotSpot"; any other version is read as version 2.
//
// Its custom properties (their container under its property key) live in
// the application's current property manager, the canvas document's current
// scene's, as it belongs to no scene: its record stores the key, and the
// message's property block the container, beside the scene objects' ones.
//
// Its events go to the plug-in method bound to them through the plug-in
// host (ICustomPrimitiveHost): FireCreated and FireUpdate when asked, and
// the destroyed event from the destructor, once, while the object is still
// whole. Automation proxies that outlive the object see it gone through its
// liveness token. User-interface thread only.

#include "scene/primitive/Primitive.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace orvia {
class LivenessToken;
}

class CCustomPrimitive : public CPrimitive
{
public:
    // The class of an object made without one.
    static constexpr const char* kUnnamedClass = "???";
    // The class of the objects of version-1 records and of older messages' hot spots.
    static constexpr const char* kHotSpotClass = "ITVHotSpot";
    static constexpr uint32_t kStoredVersion = 2;
    static constexpr uint32_t kHotSpotVersion = 1;

    explicit CCustomPrimitive(QString className = QString::fromLatin1(kUnnamedClass));
    ~CCustomPrimitive() override;
    CCustomPrimitive(const CCustomPrimitive&) = delete;
    CCustomPrimitive& operator=(const CCustomPrimitive&) = delete;

    void Serialize(CArchive& ar) override;
    int32_t GetTypeId() const override;

    const QString& GetClassName() const { return m_className; }
    int32_t GetId() const { return m_id; }
    void SetId(int32_t id) { m_id = id; }
    const std::shared_ptr<orvia::LivenessToken>& Liveness() const { return m_alive; }

    // The created (1) and update (2) events of the object's class.
    void FireCreated();
    // The registered custom properties of the object's class that it lacks,
    // with their defaults (through the plug-in host); values it has stay.
    void ApplyPropertyDefaults();
    void FireUpdate();

private:
    QString m_className;
    int32_t m_id = 0;
    std::shared_ptr<orvia::LivenessToken> m_alive;
};
