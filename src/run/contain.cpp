#include "run/contain.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string_view>

namespace dravochk::run {
namespace {

// The whole of a small file, such as the kernel's files under /proc and /sys; empty when it
// cannot be read.
std::string small_file(const std::string& path) {
    std::string text;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return text;
    }
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = read(descriptor, buffer.data(), buffer.size());
        if (got <= 0 || text.size() > 1048576) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    close(descriptor);
    return text;
}

// What one read gives: the whole of a file the kernel writes at once, such as /proc/PID/stat.
std::string first_read(const std::string& path) {
    std::array<char, 2048> buffer{};
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    const ssize_t got = read(descriptor, buffer.data(), buffer.size());
    close(descriptor);
    return got > 0 ? std::string(buffer.data(), static_cast<std::size_t>(got)) : std::string();
}

bool put(const std::string& path, std::string_view text) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const ssize_t written = write(descriptor, text.data(), text.size());
    close(descriptor);
    return written == static_cast<ssize_t>(text.size());
}

// The system's words for errno.
std::string reason() {
    return std::strerror(errno); // NOLINT(concurrency-mt-unsafe): one thread
}

bool exists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// Digits only, as the kernel writes its numbers; 0 for anything else.
std::uint64_t number(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > UINT64_MAX / 10 - 9) {
            return 0;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// The number after `key ` on a line of a file of "key value" lines (memory.events, pids.events,
// memory.oom_control).
std::uint64_t keyed(const std::string& path, std::string_view key) {
    const std::string text = small_file(path);
    const std::vector<std::string_view> lines = split(text, '\n');
    const auto line = std::find_if(lines.begin(), lines.end(), [key](std::string_view each) {
        return each.size() > key.size() && each.substr(0, key.size()) == key &&
               each[key.size()] == ' ';
    });
    return line == lines.end() ? 0 : number(line->substr(key.size() + 1));
}

std::uint64_t first_number(const std::string& path) {
    const std::string text = small_file(path);
    return number(text.substr(0, text.find_first_not_of("0123456789")));
}

// The processes in a cgroup.
std::vector<pid_t> members(const std::string& folder) {
    std::vector<pid_t> pids;
    const std::string text = small_file(folder + "/cgroup.procs");
    for (const std::string_view line : split(text, '\n')) {
        if (const std::uint64_t pid = number(line); pid > 0 && pid <= INT32_MAX) {
            pids.push_back(static_cast<pid_t>(pid));
        }
    }
    return pids;
}

void pause_ms(long ms) {
    const timespec pause{0, ms * 1000000L};
    (void)nanosleep(&pause, nullptr);
}

// Where each hierarchy is mounted, and where in it we are.
struct Hierarchies {
    std::string v2_mount;
    std::string v2_path;
    std::map<std::string, std::string> v1_mount; // by controller
    std::map<std::string, std::string> v1_path;
};

Hierarchies hierarchies() {
    Hierarchies found;
    const std::string mounts = small_file("/proc/self/mounts");
    for (const std::string_view line : split(mounts, '\n')) {
        const std::vector<std::string_view> fields = split(line, ' ');
        if (fields.size() < 4) {
            continue;
        }
        if (fields[2] == "cgroup2" && found.v2_mount.empty()) {
            found.v2_mount = std::string(fields[1]);
        } else if (fields[2] == "cgroup") {
            for (const std::string_view option : split(fields[3], ',')) {
                if (option == "memory" || option == "pids") {
                    found.v1_mount.emplace(std::string(option), std::string(fields[1]));
                }
            }
        }
    }
    const std::string cgroups = small_file("/proc/self/cgroup");
    for (const std::string_view line : split(cgroups, '\n')) {
        const std::vector<std::string_view> fields = split(line, ':');
        if (fields.size() < 3) {
            continue;
        }
        if (fields[0] == "0" && fields[1].empty()) {
            found.v2_path = std::string(fields[2]);
        }
        for (const std::string_view controller : split(fields[1], ',')) {
            if (controller == "memory" || controller == "pids") {
                found.v1_path.emplace(std::string(controller), std::string(fields[2]));
            }
        }
    }
    return found;
}

bool lists(const std::string& path, std::string_view word) {
    const std::string text = small_file(path);
    const std::vector<std::string_view> lines = split(text, '\n');
    return std::any_of(lines.begin(), lines.end(), [word](std::string_view line) {
        const std::vector<std::string_view> items = split(line, ' ');
        return std::find(items.begin(), items.end(), word) != items.end();
    });
}

// Makes a cgroup, noted in `made`, or takes the one of that name that is there already: another
// Container of this process's, or one that a runner with our pid, killed before it could remove
// it, left behind.
bool make_folder(const std::string& path, std::vector<std::string>& made) {
    if (mkdir(path.c_str(), 0755) == 0) {
        made.push_back(path);
        return true;
    }
    return errno == EEXIST && exists(path + "/cgroup.procs");
}

// Removes the cgroups in `made`, the last made first.
void remove_made(std::vector<std::string>& made) {
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        (void)rmdir(it->c_str());
    }
    made.clear();
}

std::string joined(const std::string& mount, const std::string& path) {
    return path.empty() || path == "/" ? mount : mount + path;
}

} // namespace

const char* mode_name(Mode mode) {
    switch (mode) {
    case Mode::cgroup_v2:
        return "cgroup v2";
    case Mode::cgroup_v1:
        return "cgroup v1";
    case Mode::subreaper:
        break;
    }
    return "subreaper";
}

Container::Container() {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): one thread, and nothing changes the environment
    const char* wanted = std::getenv(containment_variable);
    if (wanted != nullptr && std::string_view(wanted) == "subreaper") {
        (void)become_subreaper();
        return;
    }
    const Hierarchies found = hierarchies();
    const std::string name = "/dravochk-run-" + std::to_string(getpid());
    // v2: a cgroup of ours under one that gives memory and pids to its children (the top, or
    // the one named by cgroup_variable); the runner itself stays where it is, so that ours holds
    // no process and may pass them on.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): as above
    const char* named = std::getenv(cgroup_variable);
    const std::string parent =
        named != nullptr && *named != '\0' ? std::string(named) : found.v2_mount;
    if (!parent.empty() && lists(parent + "/cgroup.subtree_control", "memory") &&
        lists(parent + "/cgroup.subtree_control", "pids")) {
        const std::string base = parent + name;
        if (make_folder(base, made_)) {
            if (put(base + "/cgroup.subtree_control", "+memory +pids")) {
                mode_ = Mode::cgroup_v2;
                bases_ = {base};
                return;
            }
            remove_made(made_);
        }
    }
    // v1: one cgroup of ours below our own in each of the memory and pids hierarchies.
    std::vector<std::string> made;
    for (const char* controller : {"memory", "pids"}) {
        const auto mount = found.v1_mount.find(controller);
        const auto path = found.v1_path.find(controller);
        if (mount == found.v1_mount.end() || path == found.v1_path.end()) {
            break;
        }
        const std::string base = joined(mount->second, path->second) + name;
        if (!make_folder(base, made_)) {
            break;
        }
        made.push_back(base);
    }
    if (made.size() == 2 && exists(made[0] + "/memory.limit_in_bytes") &&
        exists(made[1] + "/pids.max")) {
        mode_ = Mode::cgroup_v1;
        bases_ = made;
        return;
    }
    remove_made(made_);
    (void)become_subreaper();
}

Container::~Container() {
    remove_made(made_);
}

RunGroup::~RunGroup() {
    remove();
}

RunGroup::RunGroup(RunGroup&& other) noexcept
    : mode_(other.mode_), folders_(std::move(other.folders_)), join_(std::move(other.join_)) {
    other.folders_.clear();
    other.join_.clear();
}

RunGroup& RunGroup::operator=(RunGroup&& other) noexcept {
    if (this != &other) {
        remove();
        mode_ = other.mode_;
        folders_ = std::move(other.folders_);
        join_ = std::move(other.join_);
        other.folders_.clear();
        other.join_.clear();
    }
    return *this;
}

bool RunGroup::make(const Container& container, const std::string& name, const Shared& limits,
                    std::string& error) {
    remove();
    mode_ = container.mode();
    if (mode_ == Mode::subreaper) {
        return true;
    }
    for (const std::string& base : container.bases()) {
        const std::string folder = std::string(base).append("/").append(name);
        std::vector<std::string> made; // removed with the run in any case
        if (!make_folder(folder, made)) {
            error = "cannot make the control group " + folder + ": " + reason();
            remove();
            return false;
        }
        folders_.push_back(folder);
        join_.push_back(folder + "/cgroup.procs");
    }
    kill_all(); // whatever a cgroup taken over still held
    const std::string memory = std::to_string(limits.memory);
    const std::string processes = std::to_string(limits.processes);
    bool set = true;
    if (mode_ == Mode::cgroup_v2) {
        const std::string& folder = folders_.front();
        if (limits.memory > 0) {
            set = put(folder + "/memory.max", memory);
            (void)put(folder + "/memory.swap.max", "0"); // absent without swap accounting
        }
        if (limits.processes > 0) {
            set = set && put(folder + "/pids.max", processes);
        }
    } else {
        if (limits.memory > 0) {
            // memory + swap may not be below memory alone: lowering, memsw goes second; raising
            // a cgroup taken over, first.
            const std::string& folder = folders_[0];
            set = put(folder + "/memory.limit_in_bytes", memory);
            (void)put(folder + "/memory.memsw.limit_in_bytes", memory); // absent without swap
            if (!set) {
                set = put(folder + "/memory.limit_in_bytes", memory);
            }
        }
        if (limits.processes > 0) {
            set = set && put(folders_[1] + "/pids.max", processes);
        }
    }
    if (!set) {
        error = "cannot set the limits of the control group " + folders_.front() + ": " + reason();
        remove();
        return false;
    }
    return true;
}

void RunGroup::kill_all() const {
    if (folders_.empty()) {
        return;
    }
    if (mode_ == Mode::cgroup_v2) {
        (void)put(folders_.front() + "/cgroup.kill", "1"); // since Linux 5.14
    }
    // A process may fork while we kill, but not past the process limit: a few rounds end it.
    for (int round = 0; round < 5000; ++round) {
        bool any = false;
        for (const std::string& folder : folders_) {
            for (const pid_t pid : members(folder)) {
                any = true;
                (void)kill(pid, SIGKILL);
            }
        }
        if (!any) {
            return;
        }
        pause_ms(1);
    }
}

SharedUse RunGroup::use() const {
    SharedUse use;
    if (folders_.empty()) {
        return use;
    }
    if (mode_ == Mode::cgroup_v2) {
        const std::string& folder = folders_.front();
        use.peak_bytes = first_number(folder + "/memory.peak"); // since Linux 5.19
        use.out_of_memory = keyed(folder + "/memory.events", "oom_kill") > 0;
        use.too_many = keyed(folder + "/pids.events", "max") > 0;
    } else {
        use.peak_bytes = first_number(folders_[0] + "/memory.max_usage_in_bytes");
        use.out_of_memory = keyed(folders_[0] + "/memory.oom_control", "oom_kill") > 0;
        use.too_many = keyed(folders_[1] + "/pids.events", "max") > 0;
    }
    return use;
}

void RunGroup::remove() {
    kill_all();
    for (const std::string& folder : folders_) {
        // A cgroup whose last process has just ended may be busy for a moment.
        for (int attempt = 0; attempt < 1000 && rmdir(folder.c_str()) != 0 && errno == EBUSY;
             ++attempt) {
            pause_ms(1);
        }
    }
    folders_.clear();
    join_.clear();
}

std::vector<ProcessSeen> processes_now() {
    std::vector<ProcessSeen> seen;
    std::error_code error;
    std::filesystem::directory_iterator proc("/proc", error);
    if (error) {
        return seen;
    }
    const long page = sysconf(_SC_PAGESIZE);
    for (; proc != std::filesystem::directory_iterator(); proc.increment(error)) {
        const std::string name = proc->path().filename().string();
        const std::uint64_t pid = number(name);
        if (pid == 0 || pid > INT32_MAX) {
            continue;
        }
        const std::string stat = first_read(proc->path().string() + "/stat");
        // "pid (name) state ppid ...": the name may hold anything, so read from its last ')'.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 2 > stat.size()) {
            continue;
        }
        const std::vector<std::string_view> fields =
            split(std::string_view(stat).substr(close + 2), ' ');
        // The fields from the state on: state, ppid, ... starttime is the 20th, rss the 22nd.
        if (fields.size() < 22) {
            continue;
        }
        ProcessSeen process;
        process.pid = static_cast<pid_t>(pid);
        process.zombie = fields[0] == "Z" || fields[0] == "X";
        process.parent = static_cast<pid_t>(std::min<std::uint64_t>(number(fields[1]), INT32_MAX));
        process.started = number(fields[19]);
        process.resident = number(fields[21]) * static_cast<std::uint64_t>(page > 0 ? page : 4096);
        seen.push_back(process);
    }
    return seen;
}

Watch::Now Watch::look(pid_t leader, const std::vector<ProcessSeen>& all) {
    std::multimap<pid_t, std::size_t> children;
    for (std::size_t i = 0; i < all.size(); ++i) {
        children.emplace(all[i].parent, i);
    }
    std::vector<std::size_t> pending;
    std::vector<bool> taken(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].pid == leader || holds(all[i])) {
            pending.push_back(i);
            taken[i] = true;
        }
    }
    std::vector<Known> now;
    Now total;
    while (!pending.empty()) {
        const std::size_t i = pending.back();
        pending.pop_back();
        const ProcessSeen& process = all[i];
        now.push_back({process.pid, process.started});
        if (!process.zombie) {
            total.resident += process.resident;
            ++total.count;
        }
        const auto [from, to] = children.equal_range(process.pid);
        for (auto child = from; child != to; ++child) {
            if (!taken[child->second]) {
                taken[child->second] = true;
                pending.push_back(child->second);
            }
        }
    }
    known_ = now;
    return total;
}

bool Watch::holds(const ProcessSeen& process) const {
    return std::any_of(known_.begin(), known_.end(), [&](const Known& known) {
        return known.pid == process.pid && known.started == process.started;
    });
}

void Watch::kill_all(const std::vector<ProcessSeen>& all) const {
    for (const ProcessSeen& process : all) {
        if (!process.zombie && holds(process)) {
            (void)kill(process.pid, SIGKILL);
        }
    }
}

bool become_subreaper() {
    return prctl(PR_SET_CHILD_SUBREAPER, 1L, 0L, 0L, 0L) == 0;
}

} // namespace dravochk::run
