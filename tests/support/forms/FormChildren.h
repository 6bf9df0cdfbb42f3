#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// Finding a form's controls the way the tests of forms do: by object name.

// The child of `form` named `name`; a missing control ends the test program
// at once, naming it, since nothing after could be meaningful.
template <class W = QWidget>
W *namedChild(QWidget &form, const char *name)
{
    W *w = form.findChild<W *>(QLatin1String(name));
    if (!w)
        qFatal("no %s named %s in %s", W::staticMetaObject.className(), name, qPrintable(form.objectName()));
    return w;
}

// The names of the form's own controls that Tab reaches, in the order Tab
// goes, starting at `first` (disabled controls included: the order is what
// the form sets, whatever is enabled at the moment).
QStringList tabChain(QWidget *first);

// What is wrong with the layout of the form's own controls, one line each:
// a control leaving the window, two controls overlapping, a caption cut off
// (a label, check box or radio button narrower than its text, a word-wrapped
// label shorter than its lines). Empty when the form is clean.
QStringList layoutFaults(QWidget &form);
