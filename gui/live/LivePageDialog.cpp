/*
 * Lets the user switch a results web page on and off, and shows its address as text and as a QR
 * code, with a smaller code for the director. The widgets only hold choices: toggle() copies them
 * into the LiveResults object and starts or stops it, and showState() then redraws the dialog from
 * that object's state. A timer repeats showState(), so the dialog also follows changes made
 * elsewhere. The LiveResults object is held by reference and must outlive the dialog. Address,
 * port and scoring are kept in the user settings between uses.
 */
#include "gui/live/LivePageDialog.h"

#include "base/UserSettings.h"
#include "gui/common/Guarded.h"
#include "webui/Addresses.h"
#include "webui/LiveResults.h"
#include "webui/QrCode.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int QuietZone = 4; // modules of white a reader needs around the code
constexpr int QrPixels = 300; // about the size drawn: readable from a projector's screen
constexpr int DirectorQrPixels = 130; // the director's: scanned from near, not seen across the room
} // namespace

// The fields are filled before their signals are connected, so loading the stored values neither
// changes the live options nor writes the settings back. The closing showState() call sets the
// texts and enabled states that depend on whether the page is running.
LivePageDialog::LivePageDialog(LiveResults &live, int roundCount, QWidget *parent) : QDialog(parent), m_live(live)
{
    setObjectName(QStringLiteral("frmLive"));
    setWindowTitle(QStringLiteral("Wyniki na żywo"));

    m_address = new QComboBox(this);
    m_address->setObjectName(QStringLiteral("LiveAddress"));
    // The visible text may carry the interface name, but the item's data is the bare address.
    // Starting the server, storing the choice and finding it again all use the data.
    for (const LocalAddress &a : LocalAddresses())
        m_address->addItem(a.interfaceName.isEmpty() ? a.address.toString()
                                                     : QStringLiteral("%1 (%2)").arg(a.address.toString(), a.interfaceName),
                           a.address.toString());
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("LivePort"));
    // The spin box clamps to this range, so a stored port of 80 would come back as 1024, and the
    // cast to quint16 in toggle() can't overflow.
    m_port->setRange(1024, 65535);
    m_mp = new QRadioButton(QStringLiteral("maksy (%)"), this);
    m_mp->setObjectName(QStringLiteral("LiveMp"));
    m_imp = new QRadioButton(QStringLiteral("IMP"), this);
    m_imp->setObjectName(QStringLiteral("LiveImp"));
    m_closedRound = new QSpinBox(this);
    m_closedRound->setObjectName(QStringLiteral("LiveClosedRound"));
    m_closedRound->setRange(0, std::max(0, roundCount));
    // The special text replaces the minimum value, so 0 reads as no closed round.
    m_closedRound->setSpecialValueText(QStringLiteral("żadna"));
    m_closedRound->setToolTip(QStringLiteral("Rozdania tych rund pokazujemy, choć przy jakimś stole brak wyniku"));

    UserSettings settings(QStringLiteral("QVX"), QStringLiteral("brix"));
    // findData() gives -1 when the stored address is no longer among this computer's addresses;
    // the first one listed is then chosen.
    const int stored = m_address->findData(settings.value(QStringLiteral("Live/Address")).toString());
    m_address->setCurrentIndex(stored >= 0 ? stored : 0);
    m_port->setValue(settings.value(QStringLiteral("Live/Port"), 8080).toInt());
    // While the page runs, its own options alone decide the scoring. While it is off, a stored
    // "imp" also selects IMP, but this reaches the live options only when the page is started or
    // an option is changed.
    const bool imps = live.options().scoring == Scoring::Imps
        || (!live.running() && settings.value(QStringLiteral("Live/Scoring")).toString() == QLatin1String("imp"));
    (imps ? m_imp : m_mp)->setChecked(true);
    m_closedRound->setValue(live.options().closedRound);

    auto *scoring = new QHBoxLayout;
    scoring->addWidget(m_mp);
    scoring->addWidget(m_imp);
    scoring->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Adres:"), m_address);
    form->addRow(QStringLiteral("Port:"), m_port);
    form->addRow(QStringLiteral("Punktacja:"), scoring);
    form->addRow(QStringLiteral("Rundy zamknięte do:"), m_closedRound);

    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("btnLiveToggle"));
    // Wide enough for the longer of its two texts, with room on both sides:
    // it keeps its size when the page goes on and off.
    m_toggle->setText(QStringLiteral("Wyłącz stronę"));
    m_toggle->setMinimumWidth(m_toggle->sizeHint().width() + 2 * m_toggle->fontMetrics().averageCharWidth());
    m_url = new QLabel(this);
    m_url->setObjectName(QStringLiteral("LiveUrl"));
    m_url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_url->setAlignment(Qt::AlignCenter);
    QFont big = m_url->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    m_url->setFont(big);
    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("LiveQr"));
    m_qr->setAlignment(Qt::AlignCenter);
    m_qr->setMinimumSize(QrPixels, QrPixels);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LiveStatus"));
    m_status->setWordWrap(true);
    // The director's own page: a small code, for his phone alone, beside the
    // status (the address itself, token and all, is never printed).
    m_directorQr = new QLabel(this);
    m_directorQr->setObjectName(QStringLiteral("LiveDirectorQr"));
    m_directorQr->setAlignment(Qt::AlignCenter);
    m_directorQr->setFixedSize(DirectorQrPixels, DirectorQrPixels);
    m_directorLabel = new QLabel(QStringLiteral("tylko dla sędziego"), this);
    m_directorLabel->setObjectName(QStringLiteral("LiveDirectorLabel"));
    m_directorLabel->setAlignment(Qt::AlignCenter);
    // Their place kept while the page is off: the dialog keeps its size.
    for (QLabel *label : {m_directorQr, m_directorLabel}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("btnClose"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_toggle);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_url);
    layout->addWidget(m_qr, 1);
    auto *director = new QVBoxLayout;
    director->setSpacing(2);
    director->addWidget(m_directorQr);
    director->addWidget(m_directorLabel);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addLayout(director);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    connect(m_toggle, &QPushButton::clicked, this, guarded([this] { toggle(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Starts from the current options so that fields without a widget here keep their values. It
    // works while the page is running too, so scoring and closed rounds can change without a
    // restart.
    const auto optionsChanged = [this] {
        LiveOptions o = m_live.options();
        o.scoring = m_imp->isChecked() ? Scoring::Imps : Scoring::Matchpoints;
        o.closedRound = m_closedRound->value();
        m_live.setOptions(o);
        storeChoices();
    };
    // The two radio buttons exclude each other, so each switch toggles this one exactly once, in
    // either direction. Connecting the other as well would run the handler twice.
    connect(m_imp, &QRadioButton::toggled, this, guarded(optionsChanged));
    connect(m_closedRound, &QSpinBox::valueChanged, this, guarded(optionsChanged));
    m_refresh = new QTimer(this);
    m_refresh->setObjectName(QStringLiteral("LiveRefresh"));
    m_refresh->setInterval(2000);
    connect(m_refresh, &QTimer::timeout, this, [this] { showState(); });
    m_refresh->start();
    showState();
}

void LivePageDialog::toggle()
{
    if (m_live.running()) {
        m_live.stop();
    } else {
        LiveOptions o = m_live.options();
        o.scoring = m_imp->isChecked() ? Scoring::Imps : Scoring::Matchpoints;
        o.closedRound = m_closedRound->value();
        m_live.setOptions(o);
        LiveServer::Options server;
        server.address = QHostAddress(m_address->currentData().toString());
        server.port = quint16(m_port->value());
        // Stored before the start is tried, so the choices are kept even if it fails.
        storeChoices();
        try {
            m_live.start(server);
        } catch (...) {
            // A failed start still redraws the dialog from the real state; the exception then goes
            // on to the guarded click handler.
            showState();
            throw;
        }
    }
    showState();
}

// Runs on every timer tick, so the QR codes are redrawn only when their address differs from the
// one last shown.
void LivePageDialog::showState()
{
    const bool on = m_live.running();
    m_toggle->setText(on ? QStringLiteral("Wyłącz stronę") : QStringLiteral("Włącz stronę"));
    // Address and port are read only at the start, so they are locked while the page is on.
    m_address->setEnabled(!on);
    m_port->setEnabled(!on);
    m_directorQr->setVisible(on);
    m_directorLabel->setVisible(on);
    if (!on) {
        // Forgetting the last address makes the code be drawn again at the next start, even if the
        // address is the same.
        m_directorShown.clear();
        m_directorQr->setPixmap(QPixmap());
        m_url->setText(QString());
        m_qr->setPixmap(QPixmap());
        // A QLabel holds either text or a pixmap, so this message vanishes when the code is set.
        m_qr->setText(QStringLiteral("Strona wyników jest wyłączona."));
        m_status->setText(QStringLiteral("Po włączeniu gracze otworzą wyniki w telefonach: adres i kod QR pojawią się tutaj. "
                                         "Komputer i telefony muszą być w tej samej sieci."));
        return;
    }
    const QString url = m_live.url();
    // The label's own text serves as the record of what the code shows.
    if (m_url->text() != url) {
        m_url->setText(url);
        const QByteArray text = url.toUtf8();
        // For a code 29 modules wide, 29 + 8 = 37, and 300 / 37 gives 8 pixels a module, an image
        // of 296 pixels. Long addresses make denser codes, but a module never gets smaller than 3
        // pixels.
        const int modules = MakeQrCode(text).size + 2 * QuietZone;
        m_qr->setPixmap(QPixmap::fromImage(drawQrCode(text, std::max(3, QrPixels / modules))));
    }
    const QString director = m_live.directorUrl();
    // This address has no label to compare with, so a member remembers it.
    if (m_directorShown != director) {
        m_directorShown = director;
        const QByteArray text = director.toUtf8();
        const int modules = MakeQrCode(text).size + 2 * QuietZone;
        m_directorQr->setPixmap(QPixmap::fromImage(drawQrCode(text, std::max(2, DirectorQrPixels / modules))));
    }
    const LiveServer::Counts counts = m_live.server().counts();
    m_status->setText(QStringLiteral("Strona włączona. Otwartych stron: %1.").arg(counts.waiting));
}

// The scale is a whole number of pixels per module, which keeps the edges sharp. The white fill
// supplies the quiet zone, so only dark modules are painted: at scale 8, module (0, 0) starts at
// pixel (32, 32).
QImage LivePageDialog::drawQrCode(const QByteArray &text, int scale)
{
    const QrCode qr = MakeQrCode(text);
    const int side = (qr.size + 2 * QuietZone) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < qr.size; ++y)
        for (int x = 0; x < qr.size; ++x)
            if (qr.at(x, y))
                p.fillRect((x + QuietZone) * scale, (y + QuietZone) * scale, scale, scale, Qt::black);
    return image;
}

// The closed round is left out: the constructor takes it from the live options instead.
void LivePageDialog::storeChoices()
{
    UserSettings settings(QStringLiteral("QVX"), QStringLiteral("brix"));
    settings.setValue(QStringLiteral("Live/Address"), m_address->currentData().toString());
    settings.setValue(QStringLiteral("Live/Port"), m_port->value());
    settings.setValue(QStringLiteral("Live/Scoring"), m_imp->isChecked() ? QStringLiteral("imp") : QStringLiteral("mp"));
}
