#pragma once

// Helpers that fill a proxy class's member table from small lambdas on the
// class itself, so each table reads as one row per member in id order.

#include "platform/dispatch/DispatchMap.h"
#include "platform/dispatch/DispatchObject.h"

#include <utility>
#include <vector>

namespace orvia::automation {

template <class Object, class Get>
void AddReadOnly(CDispatchMap& map, const char* name, VARTYPE result, Get get)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = DispatchMemberKind::PropertyGet;
    member.result = result;
    member.get = [get](CDispatchObject& self, DispatchCall&) { return get(static_cast<Object&>(self)); };
    map.Add(std::move(member));
}

template <class Object, class Get, class Put>
void AddProperty(CDispatchMap& map, const char* name, VARTYPE result, Get get, Put put)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = DispatchMemberKind::Property;
    member.result = result;
    member.get = [get](CDispatchObject& self, DispatchCall&) { return get(static_cast<Object&>(self)); };
    member.put = [put](CDispatchObject& self, DispatchCall&, const Variant& value) {
        put(static_cast<Object&>(self), value);
    };
    map.Add(std::move(member));
}

template <class Object, class Body>
void AddMethod(CDispatchMap& map, const char* name, std::vector<VARTYPE> parameters, VARTYPE result, Body body)
{
    DispatchMember member;
    member.name = QString::fromLatin1(name);
    member.kind = DispatchMemberKind::Method;
    member.parameters = std::move(parameters);
    member.result = result;
    member.get = [body](CDispatchObject& self, DispatchCall& call) { return body(static_cast<Object&>(self), call); };
    map.Add(std::move(member));
}

} // namespace orvia::automation
