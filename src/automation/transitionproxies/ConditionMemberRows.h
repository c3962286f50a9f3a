#pragma once

// The member rows the three condition proxies share: a setting of the
// wrapped condition read and written as a long, a BOOL or a text, each in
// the automation method frame with its log lines ("Class::GetX(this:%p)",
// the setter with its argument). A proxy without a live condition reads
// 0, FALSE or an empty text and ignores writes.

#include "automation/AutomationMember.h"
#include "automation/appproxies/MemberTable.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <string>

namespace orvia::automation {

inline constexpr int32_t kConditionAnyLow = std::numeric_limits<int32_t>::min();
inline constexpr int32_t kConditionAnyHigh = std::numeric_limits<int32_t>::max();

template <class Proxy, class Condition>
class ConditionMemberRows
{
public:
    ConditionMemberRows(CDispatchMap& map, const char* className) : m_map(map), m_class(className) {}

    // A long setting; a written value outside low..high is ignored. With
    // `recheck` the condition re-applies its network limits after a write.
    void Long(const char* name, const char* getLog, const char* setLog, const char* argName,
              int32_t (Condition::*get)() const, void (Condition::*set)(int32_t), int32_t low, int32_t high,
              bool recheck = false)
    {
        const std::string getName = Full(getLog);
        const std::string setName = Full(setLog);
        const std::string arg = argName;
        AddProperty<Proxy>(
            m_map, name, VT_I4,
            [getName, get](Proxy& p) {
                return Variant::FromI4(RunMember(&p, getName.c_str(), EntryLine(getName.c_str(), &p), [&] {
                    int32_t value = 0;
                    p.template Reach<Condition>([&](Condition& c) { value = (c.*get)(); });
                    return value;
                }));
            },
            [setName, arg, set, low, high, recheck](Proxy& p, const Variant& v) {
                const auto value = static_cast<int32_t>(v.Int64());
                RunMember(&p, setName.c_str(),
                          EntryLine(setName.c_str(), &p, QString::asprintf(",%s=%d", arg.c_str(), value)), [&] {
                              if (value < low || value > high)
                                  return;
                              p.template Reach<Condition>([&](Condition& c) {
                                  (c.*set)(value);
                                  if (recheck)
                                      c.ApplyNetworkLimits();
                              });
                          });
            });
    }

    void Bool(const char* name, const char* getLog, const char* setLog, bool (Condition::*get)() const,
              void (Condition::*set)(bool))
    {
        const std::string getName = Full(getLog);
        const std::string setName = Full(setLog);
        AddProperty<Proxy>(
            m_map, name, VT_BOOL,
            [getName, get](Proxy& p) {
                return Variant::FromBool(RunMember(&p, getName.c_str(), EntryLine(getName.c_str(), &p), [&] {
                    bool value = false;
                    p.template Reach<Condition>([&](Condition& c) { value = (c.*get)(); });
                    return value;
                }));
            },
            [setName, set](Proxy& p, const Variant& v) {
                const bool on = v.Int64() != 0;
                RunMember(&p, setName.c_str(),
                          EntryLine(setName.c_str(), &p, on ? QStringLiteral(",bEnabled=TRUE") : QStringLiteral(",bEnabled=FALSE")),
                          [&] { p.template Reach<Condition>([&](Condition& c) { (c.*set)(on); }); });
            });
    }

    // A text setting; a written text is stored trimmed at both ends.
    void Text(const char* name, const char* getLog, const char* setLog, const char* argName,
              const std::string& (Condition::*get)() const, void (Condition::*set)(const std::string&))
    {
        const std::string getName = Full(getLog);
        const std::string setName = Full(setLog);
        const std::string arg = argName;
        AddProperty<Proxy>(
            m_map, name, VT_BSTR,
            [getName, get](Proxy& p) {
                return Variant::FromString(RunMember(&p, getName.c_str(), EntryLine(getName.c_str(), &p), [&] {
                    QString text;
                    p.template Reach<Condition>([&](Condition& c) { text = QString::fromLocal8Bit((c.*get)()); });
                    return text;
                }));
            },
            [setName, arg, set](Proxy& p, const Variant& v) {
                const QString text = v.String();
                RunMember(&p, setName.c_str(),
                          EntryLine(setName.c_str(), &p, QStringLiteral(",%1=\"%2\"").arg(QString::fromLatin1(arg.c_str()), text)),
                          [&] {
                              const std::string stored = text.trimmed().toLocal8Bit().toStdString();
                              p.template Reach<Condition>([&](Condition& c) { (c.*set)(stored); });
                          });
            });
    }

private:
    std::string Full(const char* member) const { return std::string(m_class) + "::" + member; }

    CDispatchMap& m_map;
    const char* m_class;
};

} // namespace orvia::automation
