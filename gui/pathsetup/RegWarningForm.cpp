/*
 * Lays out a warning of fixed size: one label over the whole window and one button that accepts.
 * The constructor takes warningText() twice, to show it and to measure its lines for the font, so
 * both uses agree.
 */
#include "gui/pathsetup/RegWarningForm.h"

#include "gui/common/FormFont.h"

#include <QLabel>
#include <QPushButton>

// The leading line break and the six spaces on each line serve as top and left margins.
QString TRegForm::warningText()
{
    return QStringLiteral("\n      Ścieżka do pliku TARN.INI powinna być taka, z jaką używa jej Tarn,"
                          "\n      standardowo X:\\EXE\\TARN.INI. Jeśli tak jest, ale widzisz ten komunikat,"
                          "\n      to uruchom Tarna, a potem ponownie kliknij OK");
}

TRegForm::TRegForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("RegForm"));
    setWindowTitle(QStringLiteral("UWAGA !!!"));
    setFont(dialogFont());
    setFixedSize(709, 288);

    // Created before the button, so the button is stacked above this label, which covers the
    // window.
    auto *text = new QLabel(warningText(), this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Needs the size fixed above. With a label margin of 0 the lines get 709 - 12 = 697 pixels.
    text->setGeometry(rect());
    // The lines as they stand (their leading spaces too) within the window,
    // a few pixels short of its right edge, in whatever face stands in.
    text->setFont(fittedFont(formFontPixels(QStringLiteral("MS Sans Serif"), 19), warningText().split(QLatin1Char('\n')),
                             width() - 2 * text->margin() - 12));
    QPalette cream = text->palette();
    cream.setColor(QPalette::Window, QColor(255, 251, 240));
    text->setPalette(cream);
    text->setAutoFillBackground(true);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(316, 222, 75, 25);
    ok->setDefault(true);
    ok->setFocus(Qt::OtherFocusReason);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
