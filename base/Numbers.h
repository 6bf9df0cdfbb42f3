#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <optional>

// How text becomes a whole number in brix: one place, a few named rules.
// Each reader keeps the rule it always had; two rules are one only where
// they answer alike on every case of the table test.
enum class NumberRule {
    // Decimal digits with an optional sign, white space around them allowed:
    // what a director types into an edit box, a command-line value, a result
    // ("-2") or a number written as text by another program. Qt's own rule.
    Typed,
    // Decimal digits with an optional sign and nothing else: a token of
    // Tarn's text files, a cell of the sector check grid.
    Token,
    // Decimal digits only, no sign, no space: the terminals' settings.
    Digits,
};

// The number, or nothing when the text breaks the rule or the number does
// not fit.
std::optional<int32_t> ToInt32(QStringView text, NumberRule rule);
std::optional<int64_t> ToInt64(QStringView text, NumberRule rule);
std::optional<int32_t> ToInt32(QByteArrayView text, NumberRule rule);
std::optional<int64_t> ToInt64(QByteArrayView text, NumberRule rule);
