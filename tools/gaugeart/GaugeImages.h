// The sample gauges' pictures and the map symbols.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/gaugeart/Canvas.h"
#include "tools/gaugeart/TextRenderer.h"

namespace gaugeart {

struct Artwork {
    std::string path;  // relative to the program folder, "/" separated
    std::function<Canvas(TextRenderer& bold, TextRenderer& regular)> draw;
};

// Every picture, in the order they are written.
std::vector<Artwork> allArtwork();

// The map symbol table: nav type and image file name pairs, header first.
std::string symbolTable();

// Drawing helpers the map symbols of both families share.
// The corners of a regular n-gon of radius r, the first at startDeg.
std::vector<Point> regular(int n, double r, double startDeg);
// The corners of a square of half side `half` about the origin.
std::vector<Point> squarePoints(double half);
// Dots of radius `dotRadius` on rings of the given radii, `perUnit` dots a unit of radius.
void dottedRings(Canvas& c, std::initializer_list<double> radii, double perUnit, double dotRadius,
                 Rgba colour);

}  // namespace gaugeart
