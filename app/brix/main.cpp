#include "app/brix/ProgramStart.h"
#include "gui/main/TcollForm.h"

#include <QApplication>

// brix: the director's window. One optional argument, 1 to 4, chooses the
// processed-mark column of this copy (Processed1..Processed4). Closing the
// window ends the program.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QVX"));
    QApplication::setApplicationName(QStringLiteral("brix"));
    const std::unique_ptr<TcollForm> form = StartBrix(QApplication::arguments());
    form->show();
    return app.exec();
}
