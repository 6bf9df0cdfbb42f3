#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class LiveResults;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

// "Wyniki na żywo": the live results page for the room turned on and off;
// the address it listens at (one of this computer's, the first offered), the
// port, matchpoints or IMPs, the rounds the director closed; and, while it is
// on, its address in large print with a QR code a phone scans from across the
// room, and a small code of the director's own page, "tylko dla sędziego".
// Not modal: the director goes on working, and the page goes on serving when
// the dialog is closed. The choices are remembered.
class LivePageDialog : public QDialog
{
    Q_OBJECT

public:
    LivePageDialog(LiveResults &live, int roundCount, QWidget *parent = nullptr);

    // "Włącz stronę" / "Wyłącz stronę". Turning on throws BrixError when the
    // page cannot listen there (shown by the caller's guard).
    void toggle();
    // The texts and the QR code as the page stands now; what the dialog's
    // timer does every two seconds (the count of open pages).
    void showState();

    // The QR code as drawn: dark modules, the quiet zone around them, each
    // module `scale` pixels.
    static QImage drawQrCode(const QByteArray &text, int scale);

private:
    void storeChoices();

    LiveResults &m_live;
    QComboBox *m_address = nullptr;
    QSpinBox *m_port = nullptr;
    QRadioButton *m_mp = nullptr;
    QRadioButton *m_imp = nullptr;
    QSpinBox *m_closedRound = nullptr;
    QPushButton *m_toggle = nullptr;
    QLabel *m_url = nullptr;
    QLabel *m_qr = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_directorQr = nullptr;
    QLabel *m_directorLabel = nullptr;
    QString m_directorShown; // the director's address its code holds
    QTimer *m_refresh = nullptr;
};
