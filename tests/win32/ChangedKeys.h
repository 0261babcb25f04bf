#pragma once
// The keys a save changed in an ini file, for tests that assert what one user action writes.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/win32/ProfileDocument.h"

namespace profiletest {

// "Section.Key" of every key whose value differs between two texts of an ini file, or that
// only one of them holds.
inline std::set<std::string> ChangedKeys(const std::string& before, const std::string& after) {
    const win32::ProfileDocument a(before), b(after);
    std::map<std::string, std::pair<std::string, std::string>> keys;
    for (const std::string& s : a.SectionNames())
        for (const std::string& k : a.KeyNames(s)) keys[s + "." + k].first = "=" + *a.Value(s, k);
    for (const std::string& s : b.SectionNames())
        for (const std::string& k : b.KeyNames(s))
            keys[s + "." + k].second = "=" + *b.Value(s, k);
    std::set<std::string> changed;
    for (const auto& [key, values] : keys)
        if (values.first != values.second) changed.insert(key);
    return changed;
}

}  // namespace profiletest
