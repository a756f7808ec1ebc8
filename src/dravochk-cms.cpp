// dravochk-cms: the checker as its judging system calls it; what that is, is the descriptor in
// frontends/cms.cpp.

#include "frontends/systems.hpp"

int main(int argc, char** argv) {
    return dravochk::frontends::run<dravochk::frontends::cms>(argc, argv);
}
