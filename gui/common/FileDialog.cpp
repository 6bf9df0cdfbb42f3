/*
 * Gets a file name either from a queue that tests fill or from a real QFileDialog. The open and
 * save calls set the direction on a copy of the request and share one function, which records the
 * request, tries the queue, throws if answers are required, and only then shows the dialog. The
 * queue and the last request are static, so they are shared by the whole program and outlast each
 * dialog.
 */
#include "gui/common/FileDialog.h"

#include "gui/common/DialogSeam.h"

#include <QStringList>
#include <stdexcept>

std::deque<QString> &FileDialog::nextNames()
{
    static std::deque<QString> names;
    return names;
}

FileDialog::Request &FileDialog::last()
{
    static Request request;
    return request;
}

void FileDialog::setNextFileName(const QString &fileName) { nextNames().push_back(fileName); }
bool FileDialog::hasNextFileName() { return !nextNames().empty(); }
void FileDialog::clearNextFileNames() { nextNames().clear(); }
const FileDialog::Request &FileDialog::lastRequest() { return last(); }

// Parts go in pairs, name then patterns: "A|*.inf;*.ind|B|*.bws" becomes "A (*.inf *.ind);;B
// (*.bws)". A last part without a partner is dropped.
QString FileDialog::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString FileDialog::answer(QWidget *parent, const Request &request)
{
    // Recorded before anything can return or throw, so a test can read the request whatever the
    // outcome.
    last() = request;
    if (!nextNames().empty()) {
        QString name = nextNames().front();
        nextNames().pop_front();
        return name;
    }
    if (dialogseam::answersRequired())
        throw std::logic_error("a file dialog was shown that no answer was set for");

    QFileDialog dialog(parent, request.caption, request.directory, qtFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
#ifndef Q_OS_WIN
    // Tarn's files come from Windows, where the case of a name does not
    // matter: LIGA.INF must be listed beside liga.inf. Qt's own dialog
    // matches its filters without regard to case; a desktop's may not.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
#endif
    // Cancelling gives an empty name, the same answer a test queues for it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString FileDialog::getOpenFileName(QWidget *parent, const Request &request)
{
    Request r = request;
    r.save = false;
    return answer(parent, r);
}

QString FileDialog::getSaveFileName(QWidget *parent, const Request &request)
{
    Request r = request;
    r.save = true;
    return answer(parent, r);
}
