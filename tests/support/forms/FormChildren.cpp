#include "tests/support/forms/FormChildren.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

QStringList tabChain(QWidget *first)
{
    QStringList names;
    QWidget *const form = first->parentWidget();
    QWidget *w = first;
    do {
        if (w->parentWidget() == form && (w->focusPolicy() & Qt::TabFocus))
            names << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    return names;
}

QStringList layoutFaults(QWidget &form)
{
    QStringList faults;
    const QList<QWidget *> controls = form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget *a = controls.at(i);
        if (a->isWindow())
            continue;
        if (!form.rect().contains(a->geometry()))
            faults << a->objectName() + QStringLiteral(" leaves the window");
        const auto *label = qobject_cast<QLabel *>(a);
        // An empty label cuts nothing; its size hint is no measure of that
        // (Qt gives an empty label in Windows' bold "MS Sans Serif" one of
        // 611 pixels).
        const bool blank = label && label->text().isEmpty() && label->pixmap().isNull();
        if (label && !blank && label->wordWrap()) {
            if (a->height() < a->heightForWidth(a->width()))
                faults << a->objectName() + QStringLiteral(" cuts its last lines");
        } else if (!blank && (label || qobject_cast<QAbstractButton *>(a)) && !qobject_cast<QPushButton *>(a)
                   && a->width() < a->sizeHint().width()) {
            faults << a->objectName() + QStringLiteral(" cuts its text");
        }
        for (qsizetype k = i + 1; k < controls.size(); ++k) {
            QWidget *b = controls.at(k);
            if (!b->isWindow() && a->geometry().intersects(b->geometry()))
                faults << a->objectName() + QStringLiteral(" overlaps ") + b->objectName();
        }
    }
    return faults;
}
