// dravochk-testlib: the checker as its judging system calls it; what that is, is the descriptor in
// frontends/testlib.cpp.

#include "frontends/systems.hpp"

int main(int argc, char** argv) {
    return dravochk::frontends::run<dravochk::frontends::testlib>(argc, argv);
}
