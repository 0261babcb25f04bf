// The sample gauges' pictures and the map symbols.
#pragma once

#include <functional>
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

}  // namespace gaugeart
