#pragma once
// How the processes of one run are held together, so that every one of them ends with the run and
// their memory and number are limited together: a control group per run where the machine lets
// us make one (cgroup v2, or the v1 memory and pids hierarchies), and elsewhere the runner as the
// child subreaper of everything it starts, watching each run's processes in /proc.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dravochk::run {

enum class Mode : std::uint8_t {
    cgroup_v2, // a cgroup per run under a cgroup of ours in the unified hierarchy
    cgroup_v1, // a cgroup per run in the v1 memory and pids hierarchies
    subreaper, // no cgroup: orphans come to us, and each run's processes are watched in /proc
};

// "cgroup v2", "cgroup v1" or "subreaper".
const char* mode_name(Mode mode);

// The environment variable that forces the subreaper (its value `subreaper`), for tests and for
// machines whose cgroups should be left alone.
inline constexpr const char* containment_variable = "DRAVOCHK_RUN_CONTAINMENT";
// The environment variable that names a v2 cgroup, prepared as isolate's is, whose
// cgroup.subtree_control holds memory and pids: the runner's cgroup is made under it. Without
// it, under the top of the v2 hierarchy when that passes memory and pids on.
inline constexpr const char* cgroup_variable = "DRAVOCHK_RUN_CGROUP";

// The machine's means, found once: where the runner's own cgroups are, under which each run gets
// one. Removes the cgroups it made when it ends.
class Container {
  public:
    // Looks at /proc/self/cgroup and /proc/self/mounts, and makes a cgroup of ours to hold the
    // runs' cgroups; the subreaper when that cannot be done or is not wanted.
    Container();
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    Container(Container&&) = delete;
    Container& operator=(Container&&) = delete;

    [[nodiscard]] Mode mode() const { return mode_; }
    // The folders under which each run's cgroup is made: one in v2, one per hierarchy in v1.
    [[nodiscard]] const std::vector<std::string>& bases() const { return bases_; }

  private:
    Mode mode_ = Mode::subreaper;
    std::vector<std::string> bases_;
    std::vector<std::string> made_; // the bases this one made, which it removes
};

// The limits a run's processes share.
struct Shared {
    std::uint64_t memory = 0;    // bytes, all of them together; 0: none
    std::uint64_t processes = 0; // processes (and threads, in a cgroup) at once; 0: none
};

// What became of a run's processes together.
struct SharedUse {
    std::uint64_t peak_bytes = 0; // the most memory they held at once, where known
    bool out_of_memory = false;   // the memory limit killed one, or was hit
    bool too_many = false;        // the process limit was reached
};

// One run's cgroups (none with the subreaper). Made before the run starts; the child joins them
// before exec by writing "0" into each of `join_files`, which is safe after fork.
class RunGroup {
  public:
    RunGroup() = default;
    ~RunGroup();
    RunGroup(const RunGroup&) = delete;
    RunGroup& operator=(const RunGroup&) = delete;
    RunGroup(RunGroup&& other) noexcept;
    RunGroup& operator=(RunGroup&& other) noexcept;

    // Makes the run's cgroups with `limits`; false, with `error`, when that failed.
    bool make(const Container& container, const std::string& name, const Shared& limits,
              std::string& error);
    [[nodiscard]] const std::vector<std::string>& join_files() const { return join_; }
    // Kills every process in the cgroups, until none is left.
    void kill_all() const;
    [[nodiscard]] SharedUse use() const;
    // Kills what is left and removes the cgroups.
    void remove();

  private:
    Mode mode_ = Mode::subreaper;
    std::vector<std::string> folders_;
    std::vector<std::string> join_;
};

// A process as /proc/PID/stat shows it.
struct ProcessSeen {
    pid_t pid = 0;
    pid_t parent = 0;
    std::uint64_t started = 0;  // its start time, in clock ticks after boot: with the pid, who
    std::uint64_t resident = 0; // bytes
    bool zombie = false;
};

// Every process of the machine (of our pid namespace), as far as /proc lets us see them.
std::vector<ProcessSeen> processes_now();

// The subreaper's watch of one run: the processes found below its first, remembered once seen so
// that one that left for another session and lost its parent is still the run's.
class Watch {
  public:
    // Adds every process below `leader` (and below those seen before) to the run, and gives the
    // run's memory and number of processes now.
    struct Now {
        std::uint64_t resident = 0;
        std::uint64_t count = 0;
    };
    Now look(pid_t leader, const std::vector<ProcessSeen>& all);
    // Whether `process` has been seen as the run's.
    [[nodiscard]] bool holds(const ProcessSeen& process) const;
    // Kills every process of the run that still lives, as `all` shows them.
    void kill_all(const std::vector<ProcessSeen>& all) const;

  private:
    struct Known {
        pid_t pid;
        std::uint64_t started;
    };
    std::vector<Known> known_;
};

// Makes the runner the subreaper of everything it starts: what a run leaves behind, whatever
// session it moved to, becomes our child when its parent ends.
bool become_subreaper();

} // namespace dravochk::run
