// Every include arrow between top-level folders points down: no folder reaches, directly or
// through others, a folder that reaches it back. Every source and header of the tree counts,
// tests, benchmarks, fuzz targets and tools included, since a test that includes a bench header
// ties the two folders as firmly as the product code does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One include line from a file of one top-level folder into another.
struct Arrow {
    std::string from, to, where;  // where: "file:line: text" of the first such line
    int count = 0;
};

using Graph = std::map<std::pair<std::string, std::string>, Arrow>;

// The groups of two or more folders that reach each other (Tarjan's strongly connected
// components), each sorted, in a stable order.
std::vector<std::vector<std::string>> Circles(const Graph& graph) {
    std::map<std::string, std::vector<std::string>> next;
    for (const auto& [edge, arrow] : graph) {
        next[edge.first].push_back(edge.second);
        next[edge.second];
    }
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::vector<std::string>> found;
    int counter = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : next[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        std::vector<std::string> group;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            group.push_back(w);
        } while (w != v);
        if (group.size() > 1) {
            std::sort(group.begin(), group.end());
            found.push_back(group);
        }
    };
    for (const auto& [v, unused] : next)
        if (!index.count(v)) visit(v);
    std::sort(found.begin(), found.end());
    return found;
}

// The first path component of a line's quoted include ("panel" for #include "panel/frmPanel.h"),
// or "" when the line is no such include.
std::string IncludedFolder(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return "";
    const size_t slash = line.find_first_of("/\"", i + 1);
    if (slash == std::string::npos || line[slash] != '/') return "";
    return line.substr(i + 1, slash - i - 1);
}

bool IsSource(const fs::path& p) {
    static const std::set<std::string> kinds = {".cpp", ".cc", ".c", ".h", ".hpp", ".inc", ".ipp"};
    return kinds.count(p.extension().string()) > 0;
}

// The top-level folders of the source tree: not hidden, not a build folder.
std::set<std::string> TopFolders(const fs::path& root) {
    const fs::path build = fs::weakly_canonical(SKYREND_BUILD_ROOT);
    std::set<std::string> folders;
    for (const fs::directory_entry& e : fs::directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (!e.is_directory() || name.empty() || name[0] == '.' || name == "build") continue;
        const fs::path here = fs::weakly_canonical(e.path());
        auto [mismatch, unused] = std::mismatch(here.begin(), here.end(), build.begin(), build.end());
        if (mismatch == here.end()) continue;  // the build folder lies in it
        folders.insert(name);
    }
    return folders;
}

Graph ScanTree(const fs::path& root, int& files) {
    const std::set<std::string> folders = TopFolders(root);
    Graph graph;
    files = 0;
    for (const std::string& folder : folders) {
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file() || !IsSource(e.path())) continue;
            ++files;
            std::ifstream in(e.path());
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                const std::string to = IncludedFolder(line);
                if (to.empty() || to == folder || !folders.count(to)) continue;
                Arrow& a = graph[{folder, to}];
                if (a.count++ == 0) {
                    a.from = folder;
                    a.to = to;
                    a.where = fs::relative(e.path(), root).string() + ":" +
                              std::to_string(number) + ": " + line;
                }
            }
        }
    }
    return graph;
}

Graph FromTable(const std::vector<std::pair<std::string, std::string>>& edges) {
    Graph g;
    for (const auto& [from, to] : edges) g[{from, to}] = Arrow{from, to, "", 1};
    return g;
}

TEST(FolderLayers, IncludeLinesNameTheirFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"#include \"panel/frmPanel.h\"", "panel"},
        {"  #  include  \"shell/modMain.h\" // why", "shell"},
        {"#include \"platform/vb/Basic.h\"", "platform"},
        {"#include \"Local.h\"", ""},
        {"#include <gtest/gtest.h>", ""},
        {"// #include \"panel/frmPanel.h\"", ""},
        {"#define X \"panel/a.h\"", ""},
    };
    for (const auto& [line, folder] : cases) EXPECT_EQ(IncludedFolder(line), folder) << line;
}

TEST(FolderLayers, CirclesAreFoundWhateverTheirLength) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edges;
        std::vector<std::vector<std::string>> circles;
    };
    const Case cases[] = {
        {"layers", {{"panel", "shell"}, {"shell", "platform"}, {"panel", "platform"}}, {}},
        {"two folders", {{"panel", "shell"}, {"shell", "panel"}, {"shell", "platform"}},
         {{"panel", "shell"}}},
        {"three folders",
         {{"fms", "panel"}, {"panel", "shell"}, {"shell", "fms"}, {"fms", "platform"}},
         {{"fms", "panel", "shell"}}},
        {"two apart",
         {{"a", "b"}, {"b", "a"}, {"b", "c"}, {"c", "d"}, {"d", "c"}},
         {{"a", "b"}, {"c", "d"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Circles(FromTable(c.edges)), c.circles) << c.name;
}

TEST(FolderLayers, NoIncludeCircleBetweenTopLevelFolders) {
    const fs::path root = SKYREND_SOURCE_DIR;
    int files = 0;
    const Graph graph = ScanTree(root, files);
    // The scan saw the tree: a wrong root would pass with nothing to look at.
    ASSERT_GT(files, 100);
    ASSERT_TRUE(graph.count({"shell", "platform"}));

    for (const std::vector<std::string>& circle : Circles(graph)) {
        std::string text = "these folders include each other:";
        for (const std::string& f : circle) text += " " + f;
        text += "\nthe arrows between them (count, first line):";
        const std::set<std::string> members(circle.begin(), circle.end());
        for (const auto& [edge, arrow] : graph)
            if (members.count(edge.first) && members.count(edge.second))
                text += "\n  " + arrow.from + " -> " + arrow.to + " (" +
                        std::to_string(arrow.count) + "): " + arrow.where;
        ADD_FAILURE() << text;
    }
}

}  // namespace
