/*
 * Declares the sum of both doubled arguments: add_twice(1, 2) gives 6.
 */
#pragma once

#include "util/twice.hpp"

int add_twice(int a, int b);
