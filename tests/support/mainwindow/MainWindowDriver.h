#pragma once

// What the tests of the main window share: driving it as a director does
// (its controls by object name, its dialogs answered through their seams)
// and reading what it shows. Header only: the tests that include it link
// brix_mainwindow.

#include "event/StatusGrid.h"
#include "gui/common/DialogSeam.h"
#include "gui/common/FileDialog.h"
#include "gui/common/MessageDialog.h"
#include "gui/event/StatusGridView.h"
#include "gui/main/TcollForm.h"
#include "tests/support/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace mainwindow {

template <class T = QWidget>
T *child(const QWidget &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

inline void click(const QWidget &w, const char *name)
{
    auto *b = child<QAbstractButton>(w, name);
    if (!b)
        throw std::logic_error(std::string("no button ") + name);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline QString status(const TcollForm &form) { return child<QLabel>(form, "Label3")->text(); }

// The folder of an example tournament in the source tree.
inline QString exampleDir(const QString &name)
{
    return QDir(testDataPath(QStringLiteral("../../examples/") + name)).absolutePath();
}

// Copies the files of an example into `dir`.
inline void copyExample(const QString &name, const QString &dir)
{
    const QDir from(exampleDir(name));
    for (const QString &file : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(file), QDir(dir).filePath(file)))
            throw std::runtime_error("cannot copy " + file.toStdString());
}

// Every message dialog shown, in order, with the answer it got.
struct Messages
{
    QStringList texts;
    QList<int> kinds;

    // The next message dialog is answered `answer` (its text recorded).
    void answerNext(DialogResult answer)
    {
        DialogSeam<TMyDlgForm>::setNextAnswer([this, answer](TMyDlgForm &d) {
            texts << d.messageLabel()->text();
            kinds << (d.windowTitle() == QStringLiteral("BŁĄD!") ? 1 : 0);
            return int(answer);
        });
    }
};

// The colour a data cell is painted in, read from `painted`, a grab of the
// view's viewport: a pixel of the cell's background, clear of the centred
// text. 0 for a cell scrolled away.
inline QRgb cellColourIn(const QImage &painted, const StatusGridView &view, int column, int row)
{
    const QRect r = view.cellRect(column, row);
    if (r.isEmpty())
        return 0;
    return painted.pixel(r.left() + 1, r.bottom() - 1) & 0xFFFFFF;
}

// The same from what the view paints now.
inline QRgb paintedCellColour(StatusGridView &view, int column, int row)
{
    return cellColourIn(view.viewport()->grab().toImage(), view, column, row);
}

// Opens the context menu of the grid at a cell as a right click does, and
// returns the menu, shown.
inline QMenu *rightClickCell(TcollForm &form, int column, int row)
{
    StatusGridView *view = form.gridView();
    const QPoint at = view->cellRect(column, row).center();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &menuEvent);
    return form.popupMenu();
}

// Chooses an item of the open menu with the mouse.
inline void chooseMenuItem(QMenu *menu, const char *name)
{
    for (QAction *a : menu->actions())
        if (a->objectName() == QLatin1String(name)) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            return;
        }
    throw std::logic_error(std::string("no menu item ") + name);
}

} // namespace mainwindow
