#pragma once

#include <cstdint>
#include <initializer_list>

// The simulator's own random numbers: the same seed gives the same numbers
// with every compiler and standard library (the standard distributions do
// not promise that), so the same seed gives the same rows everywhere.
class SimRandom
{
public:
    // One independent stream per (seed, stream, part), e.g. per round.
    SimRandom(uint64_t seed, uint64_t stream, uint64_t part = 0)
        : m_state(mix(mix(seed ^ 0x6a09e667f3bcc909ULL) ^ mix(stream + 0xbb67ae8584caa73bULL) ^ (part * 0x3c6ef372fe94f82bULL)))
    {
    }

    uint64_t next()
    {
        // SplitMix64.
        m_state += 0x9e3779b97f4a7c15ULL;
        return mix(m_state);
    }

    // 0 .. n - 1 for n >= 1.
    int below(int n)
    {
        if (n <= 1)
            return 0;
        return int(((next() >> 32) * uint64_t(n)) >> 32);
    }

    // True with a chance of `percent` in 100.
    bool percent(int percent) { return below(100) < percent; }

    // An index into `weights`, each chosen in proportion to its weight.
    int weighted(std::initializer_list<int> weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int roll = below(total);
        int i = 0;
        for (int w : weights) {
            if (roll < w)
                return i;
            roll -= w;
            ++i;
        }
        return i - 1;
    }

private:
    static uint64_t mix(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    uint64_t m_state;
};
