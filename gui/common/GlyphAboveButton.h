#pragma once

#include <QPushButton>

// A push button that shows its glyph above its caption (the tall buttons of
// brixset). Otherwise a QPushButton: default and cancel behaviour, mnemonics
// and the glyph's disabled look are the toolkit's.
class GlyphAboveButton : public QPushButton
{
    Q_OBJECT

public:
    GlyphAboveButton(const QIcon &glyph, const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
