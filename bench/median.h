#pragma once

// The median of a benchmark's samples (the mean of the two middle ones for an
// even count), 0 for none.
#include <algorithm>
#include <cstddef>
#include <vector>

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
