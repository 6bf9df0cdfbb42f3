#pragma once

#include "base/BrixError.h"

#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

// Numbers read from Tarn's files go through these: arithmetic that would
// overflow a 32-bit integer, and an index outside a list, become a clear
// error instead of undefined behaviour. `what` names the file or the list.
namespace checked {

inline int32_t narrow(int64_t v, const QString &what)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        brixFail(QStringLiteral("%1: liczba poza zakresem (%2)").arg(what).arg(v));
    return static_cast<int32_t>(v);
}

inline int32_t add(int32_t a, int32_t b, const QString &what) { return narrow(int64_t(a) + b, what); }
inline int32_t sub(int32_t a, int32_t b, const QString &what) { return narrow(int64_t(a) - b, what); }
inline int32_t mul(int32_t a, int32_t b, const QString &what) { return narrow(int64_t(a) * b, what); }

template <typename T>
T &at(std::vector<T> &v, int64_t i, const QString &what)
{
    if (i < 0 || i >= int64_t(v.size()))
        brixFail(QStringLiteral("%1: indeks %2 poza zakresem 0..%3").arg(what).arg(i).arg(int64_t(v.size()) - 1));
    return v[size_t(i)];
}

template <typename T>
const T &at(const std::vector<T> &v, int64_t i, const QString &what)
{
    if (i < 0 || i >= int64_t(v.size()))
        brixFail(QStringLiteral("%1: indeks %2 poza zakresem 0..%3").arg(what).arg(i).arg(int64_t(v.size()) - 1));
    return v[size_t(i)];
}

// The same, with the list's name built only when the index is wrong: for
// the hot loops of the movement readers, which check millions of indices.
template <typename T, typename NameFn>
T &atNamed(std::vector<T> &v, int64_t i, NameFn &&what)
{
    if (i < 0 || i >= int64_t(v.size()))
        return at(v, i, what());
    return v[size_t(i)];
}

template <typename T, typename NameFn>
const T &atNamed(const std::vector<T> &v, int64_t i, NameFn &&what)
{
    if (i < 0 || i >= int64_t(v.size()))
        return at(v, i, what());
    return v[size_t(i)];
}

} // namespace checked
