#include "gui/tournament/SectorCheckDialog.h"

#include "base/MessageTexts.h"
#include "files/tournament/SectorCheck.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FormFont.h"
#include "gui/common/FormFrame.h"
#include "gui/common/Guarded.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

const QColor FixedColor(170, 255, 170);
const int GridLeft = 16;
const int GridTop = 54;

QPushButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap picture, const QRect &place,
                           int pictureSize, const QString &hint = {})
{
    auto *b = new QPushButton(parent->style()->standardIcon(picture), QString(), parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setIconSize(QSize(pictureSize, pictureSize));
    b->setToolTip(hint);
    return b;
}

} // namespace

// The grid of one board set: a header row and two columns of pairs that the
// cursor never enters, and the table and round cells, whose editor is always
// open on the current cell, also while another control has the focus.
class SectorGrid : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;

    // Closes the cell editor without taking its text: the cells shown next
    // come from the session's grid, which already holds every typed text.
    void endEdit()
    {
        if (QWidget *editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    void editCurrent()
    {
        if (!indexWidget(currentIndex()))
            edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
    }

    QLineEdit *cellEditor() const { return qobject_cast<QLineEdit *>(indexWidget(currentIndex())); }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QTableWidget::focusInEvent(event);
        editCurrent();
        if (QWidget *editor = indexWidget(currentIndex()))
            editor->setFocus(event->reason());
    }
};

// Typing in a cell runs the auto-fill on every change of the text; Enter,
// Esc and Tab act on the window as they would outside the grid.
class SectorCellDelegate : public QStyledItemDelegate
{
public:
    explicit SectorCellDelegate(TfrmNietyp *form)
        : QStyledItemDelegate(form)
        , m_form(form)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        const int column = index.column();
        const int row = index.row() + 1;
        QObject::connect(editor, &QLineEdit::textEdited, m_form,
                         [form = m_form, column, row](const QString &text) {
                             form->StringGrid1SetEditText(column, row, text);
                         });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cell under the editor is shown again after every keystroke;
        // the same text must leave the cursor where the director is typing.
        auto *line = static_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text)
            line->setText(text);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_form->pressDefault();
                return true;
            case Qt::Key_Escape:
                m_form->pressCancel();
                return true;
            case Qt::Key_Tab:
                m_form->leaveGrid(true);
                return true;
            case Qt::Key_Backtab:
                m_form->leaveGrid(false);
                return true;
            default:
                break;
            }
        }
        // The editor stays open when the focus goes elsewhere.
        if (event->type() == QEvent::FocusOut)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TfrmNietyp *m_form;
};

TfrmNietyp::TfrmNietyp(SectorCheckSession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    const SectorCheckGrid &grid = session.grid();
    setObjectName(QStringLiteral("frmNietyp"));
    setWindowTitle(QStringLiteral("Sektor nietypowy - sprawdzenie"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(dialogFont());

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(64, 4, 75, 24);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(formFont(QStringLiteral("MS Sans Serif"), 14, true));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(64, 28, 75, 20);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(formFont(QStringLiteral("MS Sans Serif"), 12, true));

    BitBtn1 = pictureButton(this, "BitBtn1", QStyle::SP_ArrowLeft, QRect(20, 6, 41, 41), 24);
    BitBtn2 = pictureButton(this, "BitBtn2", QStyle::SP_ArrowRight, QRect(142, 6, 41, 41), 24);
    BitBtn3 = pictureButton(this, "BitBtn3", QStyle::SP_DialogApplyButton, QRect(212, 62, 75, 25), 16);
    BitBtn4 = pictureButton(this, "BitBtn4", QStyle::SP_BrowserStop, QRect(212, 92, 75, 25), 16);

    StringGrid1 = new SectorGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setItemDelegate(new SectorCellDelegate(this));
    StringGrid1->setColumnCount(SectorCheckGrid::ColumnCount);
    StringGrid1->setRowCount(grid.entryCount);
    StringGrid1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StringGrid1->setLineWidth(1);
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setCornerButtonEnabled(false);
    StringGrid1->setWordWrap(false);
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Each cell is its default size plus the grid line, as the sizes of the
    // grid are counted.
    const int columnPitch = SectorCheckGrid::DefaultColumnWidth + 1;
    const int rowPitch = SectorCheckGrid::DefaultRowHeight + 1;
    QHeaderView *top = StringGrid1->horizontalHeader();
    top->setMinimumSectionSize(4);
    top->setDefaultSectionSize(columnPitch);
    top->setSectionResizeMode(QHeaderView::Interactive);
    top->setSectionsClickable(false);
    top->setHighlightSections(false);
    top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->setFixedHeight(rowPitch);
    QStyleOption lineOption;
    lineOption.initFrom(StringGrid1);
    const QColor line = QColor::fromRgba(
        QRgb(StringGrid1->style()->styleHint(QStyle::SH_Table_GridLineColor, &lineOption, StringGrid1)));
    top->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: black; border: none;"
                                      " border-right: 1px solid %2; border-bottom: 1px solid %2;"
                                      " padding-left: 1px; }")
                           .arg(FixedColor.name(), line.name()));
    QHeaderView *side = StringGrid1->verticalHeader();
    side->hide();
    side->setMinimumSectionSize(4);
    side->setDefaultSectionSize(rowPitch);
    side->setSectionResizeMode(QHeaderView::Fixed);
    for (int row = 0; row < grid.entryCount; ++row) {
        for (int column = 0; column < SectorCheckGrid::ColumnCount; ++column) {
            auto *item = new QTableWidgetItem;
            if (column < 2) {
                // The pairs: fixed cells, never entered by the cursor.
                item->setFlags(Qt::NoItemFlags);
                item->setBackground(FixedColor);
                item->setForeground(Qt::black);
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            }
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            StringGrid1->setItem(row, column, item);
        }
    }

    pomocCB = new QCheckBox(QStringLiteral("Pomagaj"), this);
    pomocCB->setObjectName(QStringLiteral("pomocCB"));
    pomocCB->setGeometry(212, 128, pomocCB->sizeHint().width(), 17);
    BitBtn5 = pictureButton(this, "BitBtn5", QStyle::SP_DialogOpenButton, QRect(212, 10, 35, 25), 16,
                            QStringLiteral("Użyj wzorca"));
    BitBtn6 = pictureButton(this, "BitBtn6", QStyle::SP_DialogSaveButton, QRect(248, 10, 35, 25), 16,
                            QStringLiteral("Zapisz jako wzorzec"));

    QWidget::setTabOrder(StringGrid1, BitBtn1);
    QWidget::setTabOrder(BitBtn1, BitBtn2);
    QWidget::setTabOrder(BitBtn2, BitBtn3);
    QWidget::setTabOrder(BitBtn3, BitBtn4);
    QWidget::setTabOrder(BitBtn4, pomocCB);
    QWidget::setTabOrder(pomocCB, BitBtn5);
    QWidget::setTabOrder(BitBtn5, BitBtn6);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmNietyp::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmNietyp::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmNietyp::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TfrmNietyp::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TfrmNietyp::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TfrmNietyp::BitBtn6Click);
    connect(pomocCB, &QCheckBox::toggled, this, [this](bool on) { m_session.grid().helpChecked = on; });

    // The grid's size for its number of rows; the window, frame included, is
    // 310 wide and the grid plus 100 pixels high, and keeps the grid's
    // distance to its bottom edge when the director resizes it.
    StringGrid1->setGeometry(GridLeft, GridTop, grid.gridWidth, grid.gridHeight);
    QSize client = clientSizeForOuter(QSize(310, grid.formHeight));
    // A sector of one or two tables would leave "Pomagaj" under the bottom
    // edge: the window is then as high as the controls beside the grid need.
    client.setHeight(std::max(client.height(), pomocCB->geometry().bottom() + 1 + 8));
    m_gridBottomGap = client.height() - GridTop - grid.gridHeight;
    setMinimumSize(client.width(), GridTop + 2 * rowPitch + 3 + m_gridBottomGap);
    resize(client);

    showBoardSet();
}

void TfrmNietyp::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    StringGrid1->resize(StringGrid1->width(), std::max(0, height() - GridTop - m_gridBottomGap));
}

void TfrmNietyp::showCells()
{
    const SectorCheckGrid &grid = m_session.grid();
    for (int row = 1; row <= grid.entryCount; ++row) {
        for (int column = 0; column < SectorCheckGrid::ColumnCount; ++column) {
            QTableWidgetItem *item = StringGrid1->item(row - 1, column);
            if (item->text() != grid.cell(column, row))
                item->setText(grid.cell(column, row));
        }
    }
}

void TfrmNietyp::showBoardSet()
{
    const SectorCheckGrid &grid = m_session.grid();
    StringGrid1->endEdit();
    // "Kpl.100" and "298-300" in the fallback face are wider than the
    // labels' 75 pixels: the face shrinks, the labels keep their place.
    Label1->setFont(fittedFont(formFont(QStringLiteral("MS Sans Serif"), 14, true), {grid.label1}, Label1->width()));
    Label2->setFont(fittedFont(formFont(QStringLiteral("MS Sans Serif"), 12, true), {grid.label2}, Label2->width()));
    Label1->setText(grid.label1);
    Label2->setText(grid.label2);
    BitBtn1->setEnabled(grid.previousEnabled);
    BitBtn2->setEnabled(grid.nextEnabled);
    // The default button is drawn as such: "next" while there is a next set.
    (grid.nextEnabled ? BitBtn2 : BitBtn3)->setDefault(true);
    pomocCB->setChecked(grid.helpChecked);
    QStringList header;
    for (int column = 0; column < SectorCheckGrid::ColumnCount; ++column)
        header << grid.cell(column, 0);
    StringGrid1->setHorizontalHeaderLabels(header);
    showCells();
    if (grid.entryCount > 0) {
        StringGrid1->setCurrentCell(grid.currentRow - 1, grid.currentColumn);
        StringGrid1->editCurrent();
    }
}

void TfrmNietyp::StringGrid1SetEditText(int column, int row, const QString &text)
{
    RunGuarded([&] { ::StringGrid1SetEditText(m_session.grid(), column, row, text); });
    showCells();
}

void TfrmNietyp::runCommand(bool (SectorCheckSession::*command)())
{
    if (!(m_session.*command)()) {
        // The session keeps the error for the caller, once the window is closed.
        done(int(DialogResult::Cancel));
        return;
    }
    showBoardSet();
}

void TfrmNietyp::BitBtn1Click() { runCommand(&SectorCheckSession::previous); }
void TfrmNietyp::BitBtn2Click() { runCommand(&SectorCheckSession::next); }
void TfrmNietyp::BitBtn5Click() { runCommand(&SectorCheckSession::loadPattern); }
void TfrmNietyp::BitBtn6Click() { runCommand(&SectorCheckSession::savePattern); }
void TfrmNietyp::BitBtn3Click() { done(int(DialogResult::Ok)); }
void TfrmNietyp::BitBtn4Click() { done(int(DialogResult::Cancel)); }

void TfrmNietyp::reject() { done(int(DialogResult::Cancel)); }

void TfrmNietyp::pressDefault()
{
    for (QPushButton *b : {BitBtn2, BitBtn3}) {
        if (b->isEnabled()) {
            b->click();
            return;
        }
    }
}

void TfrmNietyp::pressCancel()
{
    for (QPushButton *b : {BitBtn1, BitBtn4}) {
        if (b->isEnabled()) {
            b->click();
            return;
        }
    }
}

void TfrmNietyp::leaveGrid(bool forward)
{
    const QList<QWidget *> order = {StringGrid1, BitBtn1, BitBtn2, BitBtn3, BitBtn4, pomocCB, BitBtn5, BitBtn6};
    const qsizetype n = order.size();
    for (qsizetype step = 1; step < n; ++step) {
        QWidget *w = order.at(forward ? step : n - step);
        if (w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TfrmNietyp::keyPressEvent(QKeyEvent *event)
{
    // A focused button takes Enter itself; anywhere else Enter and Esc go to
    // the first usable default or cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressDefault();
        return;
    case Qt::Key_Escape:
        pressCancel();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int ShowSectorCheckDialog(SectorCheckSession &session, QWidget *parent)
{
    TfrmNietyp dialog(session, parent);
    return execModal(dialog);
}
