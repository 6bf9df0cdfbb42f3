#pragma once

#include <QByteArray>
#include <vector>

// A QR code as modules: `size` by `size`, dark or light, without the quiet
// zone around it (4 modules a reader needs, which whoever draws it adds).
struct QrCode
{
    int size = 0;
    std::vector<bool> dark; // row by row

    bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

// The QR code of `text` (an address), error correction level M, the smallest
// version that holds it. Throws BrixError when the text does not fit one.
QrCode MakeQrCode(const QByteArray &text);
