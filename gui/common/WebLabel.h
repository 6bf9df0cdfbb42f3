#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QUrl>

#include <functional>

// A label that opens a web page or an e-mail when clicked. Its text is
// underlined and takes one of three colours: ColorNormal while the pointer is
// elsewhere, ColorMoveOver while it is over the label, ColorClick while a
// mouse button is held on it. Over the label the pointer is a hand.
//
// A click opens URL, or the caption when URL is empty, and only a click that
// is released on the label: pressing, moving off and releasing opens nothing
// and leaves the text in ColorNormal.
//
// A new label reads "Kliknij!" in blue; its URL is the maker's web page of
// the About settings (AboutTexts.h).
class TWebLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor ColorNormal READ colorNormal WRITE setColorNormal)
    Q_PROPERTY(QColor ColorMoveOver READ colorMoveOver WRITE setColorMoveOver)
    Q_PROPERTY(QColor ColorClick READ colorClick WRITE setColorClick)
    Q_PROPERTY(QString URL READ url WRITE setUrl)

public:
    explicit TWebLabel(QWidget *parent = nullptr);

    QColor colorNormal() const { return m_colorNormal; }
    void setColorNormal(const QColor &colour);
    QColor colorMoveOver() const { return m_colorMoveOver; }
    void setColorMoveOver(const QColor &colour);
    QColor colorClick() const { return m_colorClick; }
    void setColorClick(const QColor &colour);
    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }

    // The colour the text is painted in now.
    QColor textColour() const;
    bool isPressed() const { return m_pressed; }
    // What a click opens: URL, or the caption when URL is empty.
    QUrl target() const;

    // Test seam: what opens an address (QDesktopServices::openUrl unless
    // set). A test sets one to see what would be opened without opening it;
    // an empty function restores the desktop's. A failure to open is
    // ignored, as a link that leads nowhere is no error of the program.
    using Opener = std::function<void(const QUrl &)>;
    static void setOpener(Opener opener);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    enum class Shown { Normal, MoveOver, Click };
    void showAs(Shown shown);


    QColor m_colorNormal{0, 0, 255};
    QColor m_colorMoveOver{0, 0, 255};
    QColor m_colorClick{255, 0, 0};
    QString m_url;
    bool m_pressed = false;
    Shown m_shown = Shown::Normal;
};
