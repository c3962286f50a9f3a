#pragma once

// The rules text of one element: the XML form the library hands out
// ("GetRulesXML") and takes back ("SetRulesXML"), read and written through
// the pel XML library:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <rules>
//       <rule type='2' validation='1'>
//           <argument value='dc:title'/>
//           <argument value='Evening News'/>
//       </rule>
//   </rules>
//
// The reader refuses (and changes nothing in `rules`) a text that is not
// well formed, has another root, a rule without a known type, more than the
// limits of MetadataRules.h allow, or elements nested deeper than a rule's
// argument.

#include "metadatalib/MetadataRules.h"

#include <string>

namespace orvia::metadata {

// True and `rules` replaced on success; false with `error` set otherwise.
bool ReadRulesXml(const std::string& text, StoredRules& rules, std::string* error);
// The rules' text, UTF-8.
std::string WriteRulesXml(const StoredRules& rules);
// A text that means "no rules": empty, or "-1" as stored objects carry it.
bool IsNoRulesText(const std::string& text);

} // namespace orvia::metadata
