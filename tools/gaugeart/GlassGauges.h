// The glass gauges of the sample cockpit: the Boeing-style and Cessna-style primary flight
// displays, the navigation display in its seven modes and the CDU screen, with their element
// numbers taken from the display routines' tables (displays/glass/GlassElements.h), and the
// pictures they need (masks, symbols, bugs, pointers, marker beacons, map symbols).
#pragma once

#include <string>
#include <vector>

#include "tools/gaugeart/CockpitTables.h"
#include "tools/gaugeart/GaugeImages.h"

namespace gaugeart {

// What the sample's glass gauges hold beside the display routines' least counts: the faces of
// the PFD's tapes (annulars), the ND's two anchor tics, and the scales of their drawing passes.
inline constexpr int kSamplePfdExtraAnnulars = 3;
inline constexpr int kSamplePfdScales = 17;
inline constexpr int kSampleNdExtraTics = 2;
inline constexpr int kSampleNdScales = 7;

// The definition file text of a glass gauge row of the cockpit table (Look Pfd, Nd, Cdu).
std::string GlassGaugeText(const cockpit::Gauge3D& gauge);

// Every picture of the glass family and its map symbol tables (MBmp\Boeing, MBmp\Cessna).
std::vector<Artwork> GlassArtwork();
// The map symbol table of the glass family.
std::string GlassSymbolTable();

// The Cessna-style panel (panel2 of the sample cockpit): its panel file and its gauges, as
// path and text pairs relative to the program folder.
struct GlassFile {
    std::string path, text;
};
std::vector<GlassFile> GlassPanelFiles();

}  // namespace gaugeart
