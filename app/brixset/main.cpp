#include "gui/pathsetup/PathSetupForm.h"

#include <QApplication>

// brixset has one window and no command line: it ends when the window closes.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TForm1 form;
    QObject::connect(&form, &QDialog::finished, &app, &QCoreApplication::quit);
    form.show();
    return app.exec();
}
