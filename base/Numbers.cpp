/*
 * Turns text into a whole number, or into nothing when the text breaks the rule. Typed text goes
 * to Qt's parser, while the two stricter rules share one digit loop. Each 32-bit version runs the
 * 64-bit one and then checks the range, so both widths accept the same spellings.
 */
#include "base/Numbers.h"

#include <QByteArray>
#include <QString>
#include <limits>

namespace {

// Token and Digits: ASCII only, checked character by character, so that no
// locale, space or other script's digit slips through.
template <class Text>
std::optional<int64_t> strict(const Text &text, bool signAllowed)
{
    qsizetype i = 0;
    bool negative = false;
    if (signAllowed && i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text and a lone sign both stop here; otherwise they would come out as 0.
    if (i >= text.size())
        return std::nullopt;
    // Accumulated as a negative number: its range reaches one further.
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        const int c = int(text[i]);
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Tested before the multiplication, since signed overflow is undefined. The division
        // rounds toward zero, so the bound is exact: after -922337203685477580 a digit 8 still
        // fits and gives the minimum, a 9 is refused.
        if (v < (std::numeric_limits<int64_t>::min() + digit) / 10)
            return std::nullopt;
        v = v * 10 - digit;
    }
    if (negative)
        return v;
    // The minimum has no positive counterpart: "-9223372036854775808" has already returned above,
    // and without the minus it is refused here.
    if (v == std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return -v;
}

std::optional<int32_t> narrow(std::optional<int64_t> v)
{
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int32_t(*v);
}

// Gives UTF-16 text the plain character access strict() needs. Units are not narrowed, so a
// character above 0xFF cannot pass for a digit.
struct Latin1Chars
{
    QStringView text;
    qsizetype size() const { return text.size(); }
    char16_t operator[](qsizetype i) const { return text[i].unicode(); }
};

} // namespace

std::optional<int64_t> ToInt64(QStringView text, NumberRule rule)
{
    switch (rule) {
    case NumberRule::Typed: {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        return ok ? std::optional<int64_t>(v) : std::nullopt;
    }
    case NumberRule::Token:
        return strict(Latin1Chars{text}, true);
    case NumberRule::Digits:
        return strict(Latin1Chars{text}, false);
    }
    return std::nullopt;
}

std::optional<int64_t> ToInt64(QByteArrayView text, NumberRule rule)
{
    switch (rule) {
    case NumberRule::Typed:
        return ToInt64(QString::fromLatin1(text), rule);
    case NumberRule::Token:
        return strict(text, true);
    case NumberRule::Digits:
        return strict(text, false);
    }
    return std::nullopt;
}

std::optional<int32_t> ToInt32(QStringView text, NumberRule rule)
{
    return narrow(ToInt64(text, rule));
}

std::optional<int32_t> ToInt32(QByteArrayView text, NumberRule rule)
{
    return narrow(ToInt64(text, rule));
}
