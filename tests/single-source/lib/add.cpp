#include "add.hpp" // beside this file

#include "util/twice.hpp"

int add_twice(int a, int b) {
    return twice(a) + twice(b);
}
