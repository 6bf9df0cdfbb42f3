#include "gui/common/SplashForm.h"

#include "base/AboutTexts.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormFrame.h"
#include "gui/common/FormPictures.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

QString &word()
{
    static QString w = QStringLiteral("version");
    return w;
}

// A panel in the manner of the classic raised panel: an outer raised bevel
// of one pixel, a border of the panel's colour two pixels wide, an inner
// raised bevel of one pixel, then the panel's colour.
class BevelPanel : public QWidget
{
public:
    BevelPanel(const QColor &colour, QWidget *parent)
        : QWidget(parent), m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QRect r = rect();
        raised(p, r);
        r.adjust(1, 1, -1, -1);
        p.fillRect(r, m_colour);
        r.adjust(2, 2, -2, -2);
        raised(p, r);
    }

private:
    static void raised(QPainter &p, const QRect &r)
    {
        const QColor light(255, 255, 255);
        const QColor shadow(128, 128, 128);
        p.fillRect(r.left(), r.top(), r.width(), 1, light);
        p.fillRect(r.left(), r.top(), 1, r.height(), light);
        p.fillRect(r.left(), r.bottom(), r.width(), 1, shadow);
        p.fillRect(r.right(), r.top(), 1, r.height(), shadow);
    }

    QColor m_colour;
};

} // namespace

void TsplashForm::setVersionWord(const QString &w) { word() = w; }
QString TsplashForm::versionWord() { return word(); }

TsplashForm::TsplashForm(const QString &programName, const std::optional<ExeVersion> &version)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("splashForm"));
    setFixedSize(548, 268);

    auto *panel = new BevelPanel(QColor(0, 255, 0), this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(rect());

    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setScaledContents(true);
    image->setPixmap(splashPicture());
    image->setGeometry(59, 48, 430, 91);

    auto *line = new QLabel(SplashVersionLine(programName, version, word()), panel);
    line->setObjectName(QStringLiteral("Label1"));
    line->setTextFormat(Qt::PlainText);
    line->setFont(formFontPixels(QStringLiteral("Comic Sans MS"), 21));
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As wide as the panel lets it be, and as high as the font's tallest
    // line, so that no stand-in font clips it.
    const QFontMetrics fm(line->font());
    line->setGeometry(28, 208, width() - 28 - 8,
                      std::max(line->sizeHint().height(), fm.boundingRect(line->text()).height() + 1));

    centreOnScreen(this, size());
    splashDelay = 2600;
}
