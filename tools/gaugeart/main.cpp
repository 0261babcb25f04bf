// gaugeart <program folder>: draws the sample gauges' pictures, the map symbols and their
// table, and writes the sample gauge definition files, all below the given folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/gaugeart/GaugeFiles.h"
#include "tools/gaugeart/GaugeImages.h"
#include "tools/gaugeart/GlassGauges.h"
#include "tools/gaugeart/TextRenderer.h"

namespace fs = std::filesystem;

namespace {

// Errors in making the folder are not reported here: the file then fails to open and the stream's
// state tells the caller. Binary mode keeps the line ends exactly as the text holds them.
bool writeText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gaugeart <program folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    const std::string dir = "/usr/share/fonts/truetype/";
    // The candidates are tried in this order, so the Liberation faces are preferred and DejaVu is
    // the fallback.
    gaugeart::TextRenderer bold({dir + "liberation2/LiberationSans-Bold.ttf",
                                 dir + "liberation/LiberationSans-Bold.ttf",
                                 dir + "dejavu/DejaVuSans-Bold.ttf"});
    gaugeart::TextRenderer regular({dir + "liberation2/LiberationSans-Regular.ttf",
                                    dir + "liberation/LiberationSans-Regular.ttf",
                                    dir + "dejavu/DejaVuSans.ttf"});
    if (!bold.ok() || !regular.ok()) {
        // Names the bold font's error first; the regular one's shows only when bold opened.
        std::fprintf(stderr, "gaugeart: %s\n", (bold.ok() ? regular : bold).error().c_str());
        return 1;
    }
    // A picture or file that cannot be written is reported and counted, and the run goes on, so
    // one pass names the failures it meets. The exit code is 1 if there was one.
    int failures = 0;
    std::vector<gaugeart::Artwork> artwork = gaugeart::allArtwork();
    for (gaugeart::Artwork& art : gaugeart::GlassArtwork()) artwork.push_back(std::move(art));
    for (const gaugeart::Artwork& art : artwork) {
        const fs::path path = root / art.path;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::string error;
        // Each artwork draws itself with both fonts at hand and returns something that can write
        // itself as a PNG.
        if (!art.draw(bold, regular).writePng(path.string(), error)) {
            std::fprintf(stderr, "gaugeart: %s\n", error.c_str());
            ++failures;
        }
    }
    for (const char* family : {"Generic"}) {
        if (!writeText(root / "MBmp" / family / "symbol.dat", gaugeart::symbolTable())) {
            std::fprintf(stderr, "gaugeart: cannot write symbol.dat\n");
            ++failures;
        }
    }
    // These two families share the glass symbol table, while Generic above has the other one; each
    // folder gets its own copy under the same file name.
    for (const char* family : {"Boeing", "Cessna"}) {
        if (!writeText(root / "MBmp" / family / "symbol.dat", gaugeart::GlassSymbolTable())) {
            std::fprintf(stderr, "gaugeart: cannot write symbol.dat\n");
            ++failures;
        }
    }
    // The definition files carry their own paths relative to the program folder, so writeText()
    // makes whatever folders they need.
    for (const gaugeart::GlassFile& file : gaugeart::GlassPanelFiles()) {
        if (!writeText(root / file.path, file.text)) {
            std::fprintf(stderr, "gaugeart: cannot write %s\n", file.path.c_str());
            ++failures;
        }
    }
    for (const gaugeart::GaugeFile& file : gaugeart::allGaugeFiles()) {
        if (!writeText(root / file.path, file.text)) {
            std::fprintf(stderr, "gaugeart: cannot write %s\n", file.path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
