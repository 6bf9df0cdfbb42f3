#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// brixset's one window: where TARN.INI and BMPro.exe lie, stored for brix
// (StoredPaths.h). Caption "Programowe otoczenie Tarna Vornika", outer size
// 472 x 198, not resizable, system menu and minimise box.
//
// Its parts, by object name (left, top, size):
//   "Label1"  (38, 34)   "Lokalizacja Tarn.INI"
//   "Edit1"   (36, 48)   311 x 21  the TARN.INI path
//   "BitBtn1" (347, 48)  21 x 21   browse for TARN.INI
//   "Label2"  (38, 84)   "Lokalizacja BMPro.exe"
//   "Edit2"   (36, 98)   311 x 21  the BMPro.exe path
//   "BitBtn2" (347, 98)  21 x 21   browse for BMPro.exe
//   "BitBtn4" (388, 34)  47 x 47   accept and store; the default button
//   "BitBtn5" (388, 84)  47 x 47   close without storing; Esc
//   "BitBtn3" (388, 4)   47 x 28   the About box
// Tab order: BitBtn4, BitBtn5, Edit1, BitBtn1, Edit2, BitBtn2, BitBtn3.
//
// The window closes (finished()) when the paths are stored or abandoned;
// the program ends with it.
class TForm1 : public QDialog
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // Handlers, run guarded (Guarded.h).
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();

private:
    void browse(QLineEdit *box, const QString &filter);

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
};
