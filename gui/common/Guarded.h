#pragma once

#include <QString>

#include <functional>
#include <utility>

// The edge of every handler of a form. An error that ends a handler (a
// BrixError, any other std::exception, or anything else thrown) is shown to
// the director in the message dialog with the kind Error and the one button
// OK, and the window goes on from the state reached. Nothing is thrown
// through the Qt event loop.
//
// Connect handlers through guarded():
//     connect(button, &QPushButton::clicked, this, guarded([this] { Otwrz1Click(); }));
// and wrap the body of an event override (mouse, key, timer) in RunGuarded():
//     void TcollForm::mousePressEvent(QMouseEvent *e) { RunGuarded([&] { ... }); }

// Shows `text` as an error: kind Error, button OK.
void ShowError(const QString &text);

// Runs `handler`; returns true when it ran to its end, false when it threw
// (the error has then been shown). Should showing the error fail as well
// (a test that left the dialog unanswered), both are written to the log as
// critical messages and nothing is thrown.
bool RunGuarded(const std::function<void()> &handler);

// `handler` as a slot that runs guarded; the signal's arguments are dropped.
template <class Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)]() { RunGuarded(handler); };
}
