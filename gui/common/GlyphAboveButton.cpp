/*
 * Paints a push button in two passes: the style draws the empty button, then the glyph and the
 * caption are placed one above the other in the middle of the contents area. Size, state and
 * colours come from the style option, the style and the palette, so the button follows the
 * platform's look.
 */
#include "gui/common/GlyphAboveButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

GlyphAboveButton::GlyphAboveButton(const QIcon &glyph, const QString &caption, QWidget *parent)
    : QPushButton(glyph, caption, parent)
{
}

void GlyphAboveButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Taken out before the option is emptied below; otherwise the style would draw its own glyph
    // and caption as well.
    const QIcon glyph = option.icon;
    const QString caption = option.text;
    const QSize glyphSize = option.iconSize;

    // The bevel and focus frame as any push button, without its contents.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // The style moves the contents of a pressed button, and these are drawn by hand, so they are
    // moved here.
    if (isDown() || isChecked())
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    constexpr int Gap = 2;
    const int captionHeight = caption.isEmpty() ? 0 : fontMetrics().height();
    // Glyph, gap and caption are centred as one block: 16 + 2 + 13 = 31 in a height of 61 starts
    // 15 below the top. Without a caption the gap goes too.
    const int total = glyphSize.height() + (caption.isEmpty() ? 0 : Gap + captionHeight);
    const int top = contents.top() + (contents.height() - total) / 2;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    p.drawPixmap(contents.left() + (contents.width() - glyphSize.width()) / 2, top,
                 glyph.pixmap(glyphSize, mode));
    if (!caption.isEmpty())
        p.drawItemText(QRect(contents.left(), top + glyphSize.height() + Gap, contents.width(), captionHeight),
                       Qt::AlignHCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                       QPalette::ButtonText);
}
