// The folders of the temporary folder that hold a run's copies of the FMC master's data: the
// next start removes those of a run that is gone, and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/MasterShare.h"
#include "tests/shell/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A process id that no process has now: a child that has ended and been waited for.
pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(MasterCopies, AStartRemovesTheCopiesOfARunThatIsGoneAndNothingElse) {
    shelltest::TempFolder tmp;
    const std::string gone = std::to_string(GonePid());
    const std::string root = tmp.Root();
    auto make = [&](const std::string& name) {
        fs::create_directories(root + "/" + name);
        std::ofstream(root + "/" + name + "/temp.mdb") << "copy";
        return root + "/" + name;
    };
    const std::string mirror = make("skyrend-master-" + gone + "-a1B2c3");
    const std::string files = make("skyrend-master-files-" + gone + "-x9Y8z7");
    const std::string kept[] = {
        make("skyrend-master-" + std::to_string(::getpid()) + "-ownRun"),
        make("skyrend-master-" + std::to_string(::getppid()) + "-running"),
        make("skyrend-master-XXabcd"),  // no program named: not ours to judge
        make("skyrend-masterpiece-" + gone + "-a"),
        make("other-" + gone + "-folder"),
    };
    std::ofstream(root + "/skyrend-master-" + gone + "-file") << "a file, not a copy folder";

    const std::vector<std::string> removed = shell::RemoveStaleMasterCopies(root);
    EXPECT_EQ(removed.size(), 2u);
    EXPECT_FALSE(fs::exists(mirror));
    EXPECT_FALSE(fs::exists(files));
    for (const std::string& k : kept) EXPECT_TRUE(fs::exists(k + "/temp.mdb")) << k;
    EXPECT_TRUE(fs::exists(root + "/skyrend-master-" + gone + "-file"));
}

}  // namespace
