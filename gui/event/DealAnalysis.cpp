/*
 * Runs the solver on a worker thread while a local event loop keeps the window alive, then returns
 * the tables or rethrows the worker's exception here.
 */
#include "gui/event/DealAnalysis.h"

#include "base/BrixError.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <exception>
#include <memory>

std::vector<DdTable> AnalyseOffTheWindow(QWidget *parent, const std::vector<Deal> &deals)
{
    std::vector<DdTable> tables;
    std::exception_ptr failure;
    const int total = int(deals.size());

    std::unique_ptr<QProgressDialog> progress;
    if (total > DealsPerSolverCall()) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Analiza rozdań na widne karty..."), QString(), 0,
                                                     total, parent);
        progress->setObjectName(QStringLiteral("AnalysisProgress"));
        progress->setWindowTitle(QStringLiteral("Rozdania"));
        progress->setWindowModality(Qt::WindowModal);
        // With no minimum duration, setValue(0) below shows the dialog at once.
        progress->setMinimumDuration(0);
        progress->setCancelButton(nullptr);
        progress->setValue(0);
    }
    QEventLoop loop;
    QProgressDialog *shown = progress.get(); // lives until the worker is done
    QThread *worker = QThread::create([&] {
        try {
            tables = AnalyseDeals(deals, [&](int n, int) {
                if (shown)
                    QMetaObject::invokeMethod(shown, [shown, n] { shown->setValue(n); }, Qt::QueuedConnection);
            });
        } catch (...) {
            // An exception that left the thread's function would end the program, so it is carried
            // over.
            failure = std::current_exception();
        }
    });
    // The loop belongs to this thread, so quit() is queued and still ends exec() if the worker
    // finishes first.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // The lambda holds references to locals, so the thread must be over before they are read or
    // destroyed.
    worker->wait();
    delete worker;
    if (failure)
        std::rethrow_exception(failure);
    return tables;
}
