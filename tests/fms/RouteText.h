#pragma once

// Routes and legs written as short texts for the tables of the tests: items separated by
// blanks, each an ident with "/AIRWAY" when its VIA is not DIRECT, "!" when a discontinuity
// follows it and "+" when it is modified ("AAA CCC/UA1! DDD+").
#include <sstream>
#include <string>
#include <vector>

#include "planning/FlightplanLeg.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"

namespace fmstest {

template <typename T>
std::string Item(const T& x, const std::string& id) {
    std::string s = id;
    if (!x.Via.empty() && x.Via != "DIRECT") s += "/" + x.Via;
    if (x.IsDisc) s += "!";
    if (x.IsMod) s += "+";
    return s;
}

inline std::string Describe(const std::vector<RouteEntry>& route) {
    std::string out;
    for (size_t i = 1; i < route.size(); ++i)
        out += (i > 1 ? " " : "") + Item(route[i], route[i].ID);
    return out;
}

// Legs 1.. (leg 0 is the start point), the trailing empty leg left out.
inline std::string DescribeLegs(const std::vector<FlightplanLeg>& legs) {
    std::string out;
    for (size_t i = 1; i < legs.size(); ++i) {
        const std::string id = vb::Trim(legs[i].ID);
        if (id.empty() && i + 1 == legs.size()) break;
        out += (i > 1 ? " " : "") + Item(legs[i], id);
    }
    return out;
}

// Items from the text; each at its own position (latitude = its place in the text).
inline std::vector<RouteEntry> Route(const std::string& text) {
    std::vector<RouteEntry> route(1);
    std::istringstream in(text);
    for (std::string item; in >> item;) {
        RouteEntry e;
        e.Via = "DIRECT";
        while (!item.empty() && (item.back() == '!' || item.back() == '+')) {
            (item.back() == '!' ? e.IsDisc : e.IsMod) = true;
            item.pop_back();
        }
        const size_t slash = item.find('/');
        if (slash != std::string::npos) {
            e.Via = item.substr(slash + 1);
            item.resize(slash);
        }
        e.ID = item;
        e.Type = "VOR";
        e.Lat = static_cast<float>(route.size());
        e.Lon = 1.0f;
        route.push_back(e);
    }
    return route;
}

// Legs from the same text, behind a start leg "ORIG" and before a runway leg "32".
inline std::vector<FlightplanLeg> Legs(const std::string& text) {
    std::vector<FlightplanLeg> legs;
    FlightplanLeg start;
    start.SetID("ORIG");
    start.Type = kTypeRunway;
    legs.push_back(start);
    for (const RouteEntry& e : Route(text)) {
        if (e.ID.empty()) continue;
        FlightplanLeg g;
        g.SetID(e.ID);
        g.Via = e.Via;
        g.IsDisc = e.IsDisc;
        g.IsMod = e.IsMod;
        g.Type = e.Type;
        g.Lat = e.Lat;
        g.Lon = e.Lon;
        legs.push_back(g);
    }
    FlightplanLeg runway;
    runway.SetID("32");
    runway.Type = kTypeRunway;
    legs.push_back(runway);
    legs.emplace_back();
    return legs;
}

}  // namespace fmstest
