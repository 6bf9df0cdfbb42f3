/*
 * Runs a handler and turns whatever it throws into an error box and a false result. The exception
 * is kept and shown only after its catch block has ended.
 */
#include "gui/common/Guarded.h"

#include "base/BrixError.h"
#include "gui/common/MessageDialog.h"

#include <exception>

void ShowError(const QString &text)
{
    ShowMessageDialog(text, MessageKind::Error, MessageButton::Ok);
}

namespace {

QString textOf(std::exception_ptr error)
{
    try {
        // Rethrowing is how the type behind an exception_ptr is found.
        std::rethrow_exception(error);
    } catch (const BrixError &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Nieznany błąd");
    }
}

} // namespace

bool RunGuarded(const std::function<void()> &handler)
{
    std::exception_ptr error;
    try {
        handler();
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    const QString text = textOf(error);
    // Showing the box can itself throw, for instance when tests require an answer and none is set;
    // both texts then go to the log.
    try {
        ShowError(text);
    } catch (...) {
        qCritical("the error box could not be shown (%s); the error was: %s",
                  qPrintable(textOf(std::current_exception())), qPrintable(text));
    }
    return false;
}
