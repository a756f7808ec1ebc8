// How the setter's programs write what they make: a zip is never put over a file without
// --force, and a folder is claimed for the whole write, so that runs that overlap on one target
// never both succeed and never leave a mix of their files.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/files.hpp"
#include "support/process.hpp"
#include "support/scratch.hpp"
#include "support/spawn.hpp"
#include "write/folder.hpp"

namespace fs = std::filesystem;
using dravochk::test::Ended;
using dravochk::test::read_all;
using dravochk::test::write_all;

namespace {

// The file a run holds locked inside the folder it writes.
constexpr const char* lock_file = ".dravochk-lock";

class Writes : public ::testing::Test {
  protected:
    Ended run(const std::vector<std::string>& argv) { return dravochk::test::spawn(argv, dir_); }

    // name -> content of every entry under `folder`, recursively; folders as "/".
    static std::map<std::string, std::string> tree(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = fs::relative(entry.path(), folder).generic_string();
            files[name] = entry.is_regular_file() ? read_all(entry.path()) : "/";
        }
        return files;
    }

    // The names beside `target` in its folder that are not `target` itself: what a run that
    // wrote there left behind.
    static std::vector<std::string> beside(const fs::path& target) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(target.parent_path())) {
            if (entry.path().filename() != target.filename()) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    dravochk::test::Scratch scratch_;
    const fs::path dir_ = scratch_.run_dir();
};

// Every program and format that writes a folder, on the target `out`.
std::vector<std::vector<std::string>> folder_writers(const fs::path& out) {
    return {{DRAVOCHK_GEN, "--seed", "3", "--out", out.string()},
            {DRAVOCHK_PACKAGE, "kattis", out.string()},
            {DRAVOCHK_PACKAGE, "cms", out.string()},
            {DRAVOCHK_PACKAGE, "dmoj", out.string()},
            {DRAVOCHK_PACKAGE, "hydro", out.string()}};
}

// A run in the middle of writing `folder`, as far as the lock goes: the folder's lock file,
// created and locked as a run holds it, until this is destroyed.
class HeldLock {
  public:
    explicit HeldLock(const fs::path& folder) {
        descriptor_ = open((folder / lock_file).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        locked_ = descriptor_ >= 0 && flock(descriptor_, LOCK_EX | LOCK_NB) == 0;
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    [[nodiscard]] bool locked() const { return locked_; }

  private:
    int descriptor_ = -1;
    bool locked_ = false;
};

// A zip is written where there is nothing; a file, or a link, already there stays as it was
// unless --force is given, and then it is replaced whole.
TEST_F(Writes, ZipReplacesAFileOnlyWithForce) {
    const struct {
        const char* name;
        bool link; // the target is a symbolic link to a file that holds "kept"
    } cases[] = {{"file", false}, {"link", true}};
    for (const auto& c : cases) {
        const fs::path zip = dir_ / (std::string(c.name) + ".zip");
        const fs::path kept = dir_ / (std::string(c.name) + "-kept");
        write_all(kept, "kept");
        if (c.link) {
            fs::create_symlink(kept, zip);
        } else {
            fs::copy_file(kept, zip);
        }
        const Ended refused = run({DRAVOCHK_PACKAGE, "domjudge", zip.string()});
        EXPECT_EQ(refused.status, 1) << c.name;
        EXPECT_NE(refused.err.find(zip.string() + " exists already: --force replaces it"),
                  std::string::npos)
            << c.name << ": " << refused.err;
        EXPECT_TRUE(read_all(zip) == "kept") << c.name << ": the file was replaced";
        EXPECT_TRUE(read_all(kept) == "kept") << c.name << ": the linked file was replaced";

        const Ended forced = run({DRAVOCHK_PACKAGE, "domjudge", zip.string(), "--force"});
        EXPECT_EQ(forced.status, 0) << c.name << ": " << forced.err;
        EXPECT_EQ(read_all(zip).rfind("PK\3\4", 0), 0U) << c.name;
        EXPECT_TRUE(read_all(kept) == "kept") << c.name << ": the link is replaced, not its file";
    }
    const fs::path fresh = dir_ / "fresh.zip";
    EXPECT_EQ(run({DRAVOCHK_PACKAGE, "domjudge", fresh.string()}).status, 0);
    EXPECT_EQ(read_all(fresh).rfind("PK\3\4", 0), 0U);
}

// The write itself refuses a file that appeared after the program looked: the last step gives
// the file its name only while the name is free.
TEST_F(Writes, WholeFileIsNotPutOverAFileThatAppeared) {
    const fs::path target = dir_ / "out.zip";
    const struct {
        const char* name;
        bool there;
        bool replace;
        std::string problem; // expected, "" for success
        std::string content;
    } cases[] = {
        {"absent", false, false, "", "new"},
        {"there, not replaced", true, false, target.string() + " exists already", "old"},
        {"there, replaced", true, true, "", "new"},
    };
    for (const auto& c : cases) {
        fs::remove(target);
        if (c.there) {
            write_all(target, "old");
        }
        EXPECT_EQ(dravochk::write_whole_file(target, "new", c.replace), c.problem) << c.name;
        EXPECT_EQ(read_all(target), c.content) << c.name;
        EXPECT_TRUE(beside(target).empty()) << c.name << ": " << beside(target).front();
    }
}

// While another run holds a folder, every writer of folders fails at once, names the folder and
// says why, and puts nothing into it or beside it. When the lock is let go the same command
// works, and the lock file does not stay in what was written.
TEST_F(Writes, FolderHeldByAnotherRunIsRefused) {
    const fs::path target = dir_ / "out" / "problem";
    for (const auto& argv : folder_writers(target)) {
        const std::string& what = argv[1] == "--seed" ? argv[0] : argv[1];
        fs::create_directories(target);
        {
            const HeldLock held(target);
            ASSERT_TRUE(held.locked());
            const Ended busy = run(argv);
            EXPECT_EQ(busy.status, 1) << what;
            EXPECT_NE(busy.err.find(target.string() + " is being written by another run"),
                      std::string::npos)
                << what << ": " << busy.err;
            EXPECT_EQ(tree(target), (std::map<std::string, std::string>{{lock_file, ""}})) << what;
            EXPECT_TRUE(beside(target).empty()) << what;
        }
        // Let go, as a run that was killed lets go: its lock file is still there.
        const Ended after = run(argv);
        EXPECT_EQ(after.status, 0) << what << ": " << after.err;
        EXPECT_FALSE(fs::exists(target / lock_file)) << what;
        EXPECT_GT(tree(target).size(), 1U) << what;
        EXPECT_TRUE(beside(target).empty()) << what;
        fs::remove_all(target);
    }
}

// A folder that holds something is refused as it is found: no lock file is put into it.
TEST_F(Writes, FolderWithFilesIsLeftAsItWas) {
    const fs::path target = dir_ / "full";
    for (const auto& argv : folder_writers(target)) {
        fs::create_directories(target);
        write_all(target / "mine.txt", "mine");
        const Ended refused = run(argv);
        EXPECT_EQ(refused.status, 1) << argv[1];
        EXPECT_NE(refused.err.find(target.string() + " is not an empty folder"), std::string::npos)
            << argv[1] << ": " << refused.err;
        EXPECT_EQ(tree(target), (std::map<std::string, std::string>{{"mine.txt", "mine"}}))
            << argv[1];
        fs::remove_all(target);
    }
}

// Runs started together, each on a thread of its own that waits until all are ready to start.
std::vector<Ended> together(const std::vector<std::vector<std::string>>& runs,
                            const fs::path& scratch) {
    std::vector<Ended> outcomes(runs.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::size_t waiting = 0;
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        threads.emplace_back([&, i] {
            dravochk::test::Process process;
            process.argv = runs[i];
            process.scratch = scratch / ("run-" + std::to_string(i));
            fs::create_directories(process.scratch);
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++waiting;
                ready.notify_all();
                ready.wait(lock, [&] { return waiting == runs.size(); });
            }
            outcomes[i] = dravochk::test::run_process(process);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return outcomes;
}

// Test sets of different seeds generated at once into one folder, round after round: exactly
// one run succeeds, and the folder holds exactly the set that run writes alone. The others fail
// naming the folder, whether they came while it was written or after.
TEST_F(Writes, OverlappingRunsLeaveOneWholeSet) {
    constexpr int runs = 6;
    std::vector<std::map<std::string, std::string>> alone;
    for (int seed = 1; seed <= runs; ++seed) {
        const fs::path folder = dir_ / ("alone-" + std::to_string(seed));
        ASSERT_EQ(
            run({DRAVOCHK_GEN, "--seed", std::to_string(seed), "--out", folder.string()}).status,
            0);
        alone.push_back(tree(folder));
    }
    const fs::path target = dir_ / "together";
    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<std::string>> argv;
        for (int seed = 1; seed <= runs; ++seed) {
            argv.push_back(
                {DRAVOCHK_GEN, "--seed", std::to_string(seed), "--out", target.string()});
        }
        const std::vector<Ended> outcomes = together(argv, dir_ / ".runs");
        int succeeded = 0;
        int winner = -1;
        for (int i = 0; i < runs; ++i) {
            const Ended& o = outcomes[static_cast<std::size_t>(i)];
            if (o.status == 0) {
                ++succeeded;
                winner = i;
                continue;
            }
            EXPECT_EQ(o.status, 1) << "round " << round << ": " << o.err;
            const bool busy = o.err.find(target.string() + " is being written by another run") !=
                              std::string::npos;
            const bool full =
                o.err.find(target.string() + " is not an empty folder") != std::string::npos;
            EXPECT_TRUE(busy || full) << "round " << round << ": " << o.err;
        }
        ASSERT_EQ(succeeded, 1) << "round " << round;
        EXPECT_EQ(tree(target), alone[static_cast<std::size_t>(winner)]) << "round " << round;
        for (const std::string& name : beside(target)) {
            EXPECT_EQ(name.find(".together"), std::string::npos) << "round " << round;
        }
        fs::remove_all(target);
    }
}

} // namespace
