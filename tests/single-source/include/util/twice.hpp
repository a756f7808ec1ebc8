#pragma once

// Included from three places: must appear once in the joined file.
constexpr int twice(int x) {
    return 2 * x;
}
