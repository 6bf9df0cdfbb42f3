/*
 * Lets the user name two files and stores both paths together. The constructor builds the widgets
 * and then calls FormCreate(), which fills the two edits from OfferedPaths(). From then on the
 * edits' text is the window's whole state: browse() replaces it, the user may type over it, and
 * BitBtn4Click() reads it back. Both paths must pass ExistingFile() before WriteStoredPaths()
 * runs, so a half-checked pair is not stored.
 */
#include "gui/pathsetup/PathSetupForm.h"

#include "base/StoredPaths.h"
#include "gui/common/AboutBox.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FileDialog.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormFrame.h"
#include "gui/common/FormPictures.h"
#include "gui/common/GlyphAboveButton.h"
#include "gui/common/Guarded.h"
#include "gui/pathsetup/RegWarningForm.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// No layout manages these labels, so adjustSize() gives each the size its text needs in the
// parent's font. The parent's font must therefore be set first, as the constructor does.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(left, top);
    l->adjustSize();
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, int left, int top)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(left, top, 311, 21);
    return e;
}

QPushButton *glyphButton(QWidget *parent, const char *name, const QIcon &glyph, const QRect &geometry)
{
    auto *b = new QPushButton(glyph, QString(), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

// Left edge and size are shared, so the two buttons form a column: tops 34 and 84 with height 47
// leave 3 pixels between them.
QPushButton *tallButton(QWidget *parent, const char *name, const QIcon &glyph, const QString &caption, int top)
{
    auto *b = new GlyphAboveButton(glyph, caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIconSize(QSize(20, 20));
    b->setGeometry(388, top, 47, 47);
    return b;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Programowe otoczenie Tarna Vornika"));
    setFont(dialogFont());
    // Not resizable: the fixed size refuses every resize.
    setFixedOuterSize(this, {472, 198});

    label(this, "Label1", QStringLiteral("Lokalizacja Tarn.INI"), 38, 34);
    Edit1 = edit(this, "Edit1", 36, 48);
    QPushButton *bitBtn1 = glyphButton(this, "BitBtn1", glyphBrowse(), {347, 48, 21, 21});
    label(this, "Label2", QStringLiteral("Lokalizacja BMPro.exe"), 38, 84);
    Edit2 = edit(this, "Edit2", 36, 98);
    QPushButton *bitBtn2 = glyphButton(this, "BitBtn2", glyphBrowse(), {347, 98, 21, 21});
    QPushButton *bitBtn4 = tallButton(this, "BitBtn4", glyphOk(), QStringLiteral("OK"), 34);
    QPushButton *bitBtn5 = tallButton(this, "BitBtn5", glyphNo(), QStringLiteral("Anuluj"), 84);
    QPushButton *bitBtn3 = glyphButton(this, "BitBtn3", glyphAbout(), {388, 4, 47, 28});

    // Enter pressed in a path edit clicks this button, so a typed path can be confirmed from the
    // keyboard.
    bitBtn4->setDefault(true);

    // Each call puts its second widget right after its first, so the calls have to run along the
    // chain from its start.
    setTabOrder(bitBtn4, bitBtn5);
    setTabOrder(bitBtn5, Edit1);
    setTabOrder(Edit1, bitBtn1);
    setTabOrder(bitBtn1, Edit2);
    setTabOrder(Edit2, bitBtn2);
    setTabOrder(bitBtn2, bitBtn3);
    bitBtn4->setFocus(Qt::OtherFocusReason);

    connect(bitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(bitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(bitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(bitBtn4, &QPushButton::clicked, this, guarded([this] { BitBtn4Click(); }));
    connect(bitBtn5, &QPushButton::clicked, this, guarded([this] { BitBtn5Click(); }));

    // Comes last because it writes to Edit1 and Edit2, which are null until created above.
    FormCreate();
}

// The offered paths are shown as they come; whether the files exist is checked when OK is clicked.
void TForm1::FormCreate()
{
    const StoredPaths offered = OfferedPaths();
    Edit1->setText(offered.tarnIni);
    Edit2->setText(offered.bmpro);
}

void TForm1::browse(QLineEdit *box, const QString &filter)
{
    FileDialog::Request request;
    request.caption = QStringLiteral("Otwórz");
    request.directory = box->text(); // the file preset, in its folder
    request.filter = filter;
    const QString chosen = FileDialog::getOpenFileName(this, request);
    // An empty result means nothing was chosen, and the box keeps its text. On Windows a choice
    // such as D:/EXE/TARN.INI is shown as D:\EXE\TARN.INI.
    if (!chosen.isEmpty())
        box->setText(QDir::toNativeSeparators(chosen));
}

void TForm1::BitBtn1Click()
{
    browse(Edit1, QStringLiteral("TARN.INI|TARN.INI|Wszystkie pliki|*.*"));
}

void TForm1::BitBtn2Click()
{
    browse(Edit2, QStringLiteral("BMPro.exe|BMPro.exe|Programy|*.exe"));
}

void TForm1::BitBtn3Click()
{
    ShowAboutBox(this);
}

// Checks TARN.INI first and stops at the first path that fails, leaving the window open with the
// focus in the edit to correct. What is stored is the trimmed text; ExistingFile()'s result serves
// only as the test.
void TForm1::BitBtn4Click()
{
    const QString tarnIni = Edit1->text().trimmed();
    if (ExistingFile(tarnIni).isEmpty()) {
        TRegForm warning(this);
        execModal(warning);
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString bmpro = Edit2->text().trimmed();
    // For this path the move of the focus is the whole answer; TRegForm's text speaks of TARN.INI
    // alone.
    if (ExistingFile(bmpro).isEmpty()) {
        Edit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored also where the key did not exist yet: on a new machine the
    // paths just chosen are what brix needs at its next start.
    WriteStoredPaths({tarnIni, bmpro});
    // Reached only once the write has returned: an exception from it goes to the guard around the
    // handler, and the window stays open.
    accept();
}

void TForm1::BitBtn5Click()
{
    reject();
}
