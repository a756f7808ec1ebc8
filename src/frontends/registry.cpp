#include "frontends/systems.hpp"

namespace dravochk::frontends {

std::vector<const Frontend*> all() {
    return {&testlib, &kattis, &cms, &ejudge};
}

std::vector<cli::Help> every_help() {
    std::vector<cli::Help> helps = cli::all_helps();
    for (const Frontend* frontend : all()) {
        helps.push_back(frontend->help());
    }
    return helps;
}

} // namespace dravochk::frontends
