/*
 * Encodes text with libqrencode and copies the modules into a QrCode.
 */
#include "webui/QrCode.h"

#include "base/BrixError.h"

#include <qrencode.h>

QrCode MakeQrCode(const QByteArray &text)
{
    QRcode *code = QRcode_encodeString(text.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code)
        brixFail(QStringLiteral("Nie można utworzyć kodu QR dla \"%1\"").arg(QString::fromUtf8(text)));
    QrCode qr;
    qr.size = code->width;
    qr.dark.resize(size_t(code->width) * size_t(code->width));
    // Only the lowest bit of a module's byte says dark; libqrencode keeps other flags above it.
    for (size_t i = 0; i < qr.dark.size(); ++i)
        qr.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return qr;
}
