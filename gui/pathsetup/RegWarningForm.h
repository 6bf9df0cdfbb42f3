#pragma once

#include <QDialog>
#include <QString>

// The warning brixset shows when the TARN.INI it was given does not exist:
// caption "UWAGA !!!", client area 709 x 288, the text in large type on
// cream ("Label1", word-wrapped, the whole window) and the default button
// "OKButton" (75 x 25 at (316, 222)) that closes it.
class TRegForm : public QDialog
{
    Q_OBJECT

public:
    explicit TRegForm(QWidget *owner = nullptr);

    static QString warningText();
};
