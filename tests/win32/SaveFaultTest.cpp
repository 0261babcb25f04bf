// Saves that meet a fault: a read-only folder, a read-only file, a full file system, a write
// error half-way, a failed rename. Each save must fail, say why, and leave the stored file
// byte for byte as it was, with no scratch file left beside it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "TempDir.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ProfileDocument.h"

namespace {

bool Superuser() {
    return ::geteuid() == 0;
}

// A settings file long enough that a write stopped half-way cuts it mid-line.
std::string StoredSettings() {
    std::string text = "; kept as written\r\n[Avionel]\r\n";
    for (int i = 0; i < 200; ++i)
        text += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
    return text + "[Other]\r\nLast=kept\r\n";
}

// Whatever stands in for a fault while it is armed; disarming puts everything back.
class Armed {
  public:
    virtual ~Armed() = default;
};

class SeamFault : public Armed {
  public:
    explicit SeamFault(const win32::FileFaults& f) : scope_(f) {}

  private:
    win32::FileFaultScope scope_;
};

class ModeFault : public Armed {
  public:
    ModeFault(std::string path, mode_t mode) : path_(std::move(path)) {
        struct stat st;
        ::stat(path_.c_str(), &st);
        old_ = st.st_mode & 07777;
        ::chmod(path_.c_str(), mode);
    }
    ~ModeFault() override { ::chmod(path_.c_str(), old_); }

  private:
    std::string path_;
    mode_t old_ = 0;
};

struct FaultCase {
    const char* name;
    int error;  // what the file layer reports
    std::function<std::unique_ptr<Armed>(const std::string& folder, const std::string& file,
                                         std::size_t size)>
        arm;
};

std::unique_ptr<Armed> Seam(win32::FileFaults f) {
    return std::make_unique<SeamFault>(f);
}

const std::vector<FaultCase>& Faults() {
    static const std::vector<FaultCase> cases = {
        {"read-only folder", EACCES,
         [](const std::string& folder, const std::string&, std::size_t) -> std::unique_ptr<Armed> {
             // The superuser writes into any folder: there the seam refuses the scratch file.
             if (Superuser()) {
                 win32::FileFaults f;
                 f.createError = EACCES;
                 return Seam(f);
             }
             return std::make_unique<ModeFault>(folder, 0555);
         }},
        {"read-only file", EACCES,
         [](const std::string&, const std::string& file, std::size_t) -> std::unique_ptr<Armed> {
             return std::make_unique<ModeFault>(file, 0444);
         }},
        {"full file system", ENOSPC,
         [](const std::string&, const std::string&, std::size_t) {
             win32::FileFaults f;
             f.writeLimit = 0;
             f.writeError = ENOSPC;
             return Seam(f);
         }},
        {"full file system half-way", ENOSPC,
         [](const std::string&, const std::string&, std::size_t size) {
             win32::FileFaults f;
             f.writeLimit = size / 2;
             return Seam(f);
         }},
        {"write error half-way", EIO,
         [](const std::string&, const std::string&, std::size_t size) {
             win32::FileFaults f;
             f.writeLimit = size / 2 + 7;
             f.writeError = EIO;
             return Seam(f);
         }},
        {"sync refused", EIO,
         [](const std::string&, const std::string&, std::size_t) {
             win32::FileFaults f;
             f.syncError = EIO;
             return Seam(f);
         }},
        {"rename refused", EXDEV,
         [](const std::string&, const std::string&, std::size_t) {
             win32::FileFaults f;
             f.renameError = EXDEV;
             return Seam(f);
         }},
    };
    return cases;
}

struct Saver {
    const char* name;
    std::function<bool(const std::string& file)> save;
};

const std::vector<Saver>& Savers() {
    static const std::vector<Saver> savers = {
        {"key write",
         [](const std::string& file) {
             return win32::WritePrivateProfileString("Avionel", "Key7", "changed", file);
         }},
        {"new key",
         [](const std::string& file) {
             return win32::WritePrivateProfileString("New", "Key", "added", file);
         }},
        {"section write",
         [](const std::string& file) {
             return win32::WritePrivateProfileSection("Other", std::string("A=1\0B=2\0", 8), file);
         }},
        {"whole document",
         [](const std::string& file) {
             win32::ProfileDocument doc(StoredSettings());
             doc.Put("Avionel", "Key1", "changed");
             return doc.Replace(file);
         }},
    };
    return savers;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    return names;
}

TEST(SaveFaults, AFailedSaveSaysWhyAndKeepsTheStoredFileWhole) {
    if (Superuser())
        std::cout << "[   NOTE   ] running as the superuser: permissions stop no write, so the "
                     "read-only folder is the file layer's seam\n";
    for (const FaultCase& fault : Faults()) {
        for (const Saver& saver : Savers()) {
            SCOPED_TRACE(std::string(fault.name) + ", " + saver.name);
            TempDir dir;
            const std::string file = dir / "Avionel.ini";
            const std::string stored = StoredSettings();
            dir.Write("Avionel.ini", stored);
            win32::FlushPrivateProfileCache();
            {
                auto armed = fault.arm(dir.Path(), file, stored.size());
                win32::SetLastFileError(0);
                EXPECT_FALSE(saver.save(file));
                EXPECT_EQ(win32::LastFileError(), fault.error)
                    << win32::FileErrorText(win32::LastFileError());
            }
            EXPECT_EQ(dir.Read("Avionel.ini"), stored);
            EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"Avionel.ini"});
            win32::FlushPrivateProfileCache();
            EXPECT_EQ(win32::GetPrivateProfileString("Other", "Last", "", file), "kept");
            EXPECT_EQ(win32::GetPrivateProfileString("Avionel", "Key199", "", file), "value 199");
            // Once the fault has gone the same save goes through.
            EXPECT_TRUE(saver.save(file));
            EXPECT_EQ(win32::LastFileError(), 0);
        }
    }
}

// Every save syncs its folder after the rename; a save of many files in a batch syncs each
// folder once, when the outermost batch ends, and each file reads new at once all the same.
TEST(SaveFaults, ABatchOfSavesSyncsEachFolderOnceAtItsEnd) {
    TempDir dir;
    std::filesystem::create_directories(dir / "gauges");
    std::vector<std::string> synced;
    win32::FileFaults f;
    f.folderSynced = [&](const std::string& folder) { synced.push_back(folder); };
    win32::FileFaultScope scope(f);
    const std::string files[] = {dir / "panel.cfg", dir / "gauges/a.cfg", dir / "gauges/b.cfg"};
    for (const std::string& file : files) ASSERT_EQ(win32::ReplaceFileContent(file, "one"), 0);
    EXPECT_EQ(synced, (std::vector<std::string>{dir.Path(), dir / "gauges", dir / "gauges"}));
    synced.clear();
    {
        win32::SaveBatch batch;
        {
            win32::SaveBatch inner;
            for (const std::string& file : files) {
                ASSERT_EQ(win32::ReplaceFileContent(file, "two"), 0);
                EXPECT_EQ(TempDir::ReadFile(file), "two");
            }
        }
        EXPECT_TRUE(synced.empty()) << "not before the outermost batch ends";
    }
    std::sort(synced.begin(), synced.end());
    EXPECT_EQ(synced, (std::vector<std::string>{dir.Path(), dir / "gauges"}));
}

TEST(SaveFaults, TheWriteLoopMeetsARealFullDevice) {
    int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full on this machine: the seam's full disk stands alone";
    errno = 0;
    EXPECT_FALSE(win32::WriteAllTo(fd, std::string(10000, 'x')));
    EXPECT_EQ(errno, ENOSPC);
    ::close(fd);
}

// A tmpfs of its own at a folder, where the machine lets the test mount one (the superuser,
// outside a locked-down container); gone with the object.
class SmallFileSystem {
  public:
    SmallFileSystem(const std::string& at, const std::string& options) : at_(at) {
        mounted_ = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

  private:
    std::string at_;
    bool mounted_ = false;
};

// Fills the file system with a file of its own until the disk is full.
void Fill(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

TEST(SaveFaults, ARealFullFileSystemKeepsTheStoredFileWhole) {
    // No room for the new content; no room for the scratch file at all (no inode left), where
    // the old writer rewrote the file in place and cut it mid-line.
    for (const char* options : {"size=64k", "size=1m,nr_inodes=3"}) {
        SCOPED_TRACE(options);
        TempDir dir;
        dir.MakeDirs("fs");
        SmallFileSystem fs(dir / "fs", options);
        if (!fs.Mounted()) {
            GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno)
                         << "): the seam's full disk stands in";
        }
        const std::string file = dir / "fs/Avionel.ini";
        const std::string stored = StoredSettings();
        dir.Write("fs/Avionel.ini", stored);
        Fill(dir / "fs/filler");
        if (std::string(options).find("nr_inodes") != std::string::npos) {
            ASSERT_LT(::open((dir / "fs/probe").c_str(), O_WRONLY | O_CREAT, 0644), 0);
        }
        win32::FlushPrivateProfileCache();
        EXPECT_FALSE(
            win32::WritePrivateProfileString("Avionel", "Key7", std::string(5000, 'x'), file));
        EXPECT_EQ(win32::LastFileError(), ENOSPC);
        EXPECT_EQ(dir.Read("fs/Avionel.ini"), stored);
        std::vector<std::string> names = Entries(dir / "fs");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Avionel.ini", "filler"}));
    }
}

TEST(SaveFaults, WhatIsNotAFileIsNeverWritten) {
    TempDir dir;
    dir.MakeDirs("folder.ini");
    EXPECT_EQ(win32::ReplaceFileContent(dir / "folder.ini", "x"), EISDIR);
    EXPECT_EQ(win32::ReplaceFileContent(dir / "missing/new.ini", "x"), ENOENT);
    EXPECT_EQ(win32::ReplaceFileContent("", "x"), EINVAL);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"folder.ini"});
}

TEST(SaveFaults, ANewFileGetsTheUsualPermissionsAndAnOldOneKeepsItsOwn) {
    TempDir dir;
    mode_t mask = ::umask(022);
    EXPECT_EQ(win32::ReplaceFileContent(dir / "new.ini", "a"), 0);
    dir.Write("old.ini", "old");
    ::chmod((dir / "old.ini").c_str(), 0640);
    EXPECT_EQ(win32::ReplaceFileContent(dir / "old.ini", "new"), 0);
    ::umask(mask);
    struct stat st;
    ::stat((dir / "new.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ::stat((dir / "old.ini").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.Read("old.ini"), "new");
}

}  // namespace
