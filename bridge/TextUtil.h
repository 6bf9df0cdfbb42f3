/*
 * Converts text between UTF-8 and UTF-16, with helpers for lowering case and formatting a number.
 * Both converters pass through a code point and put U+FFFD where they detect a broken sequence
 * instead of failing, so a caller has no error to check. Nothing here keeps state between calls.
 */
#pragma once

// Small text helpers of the bridge: its texts are UTF-16 throughout, as the
// wide ODBC functions take them.

#include <cstdint>
#include <string>
#include <string_view>

namespace bridge {

// Works on its own copy. Letters outside A to Z, such as Ł, stay as they are.
inline std::u16string lowerAscii(std::u16string s)
{
    for (char16_t &c : s)
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c - u'A' + u'a');
    return s;
}

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
inline std::u16string fromUtf8(std::string_view in)
{
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        const auto b = uint8_t(in[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > in.size()) {
                len = 1;
            } else {
                // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for a
                // length of 2, 3 or 4. For C3 A9 this gives 3, and the loop makes (3 << 6) | 0x29
                // = 0xE9.
                cp = b & (0x7F >> len);
                for (size_t k = 1; k < len; ++k) {
                    const auto c = uint8_t(in[i + k]);
                    if ((c & 0xC0) != 0x80) {
                        cp = 0xFFFD;
                        // Skips the bytes accepted so far; the one that broke the sequence is read
                        // again as a possible start.
                        len = k;
                        break;
                    }
                    cp = (cp << 6) | (c & 0x3F);
                }
            }
        }
        i += len;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, which becomes D83D and DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp > 0x10FFFF ? 0xFFFD : cp));
        }
    }
    return out;
}

// UTF-16 to UTF-8, for the few places that need narrow text (a driver's
// library path on Linux).
inline std::string toUtf8(std::u16string_view in)
{
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        uint32_t cp = in[i];
        // A high surrogate needs a low one right after it; a lone half falls to the next branch
        // and becomes U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

inline std::u16string number(long long n)
{
    return fromUtf8(std::to_string(n));
}

} // namespace bridge
