#pragma once

#include "base/MessageTexts.h"

#include <QString>

// Where the logic has to ask the director something half-way through a
// command. The main window answers with the real dialogs; tests, brixcli,
// the benchmarks and the fuzz targets answer from a script
// (event/ScriptedPrompts). Every call is synchronous.
//
// Each layer declares the questions it asks, on top of the layer below:
// every layer may ask a message (MessagePrompts, here); reading a tournament
// also asks about a non-typical sector (TournamentPrompts); opening an event
// asks for the terminal settings (EventPrompts). A routine takes the
// narrowest kind it needs.
class MessagePrompts
{
public:
    virtual ~MessagePrompts() = default;

    // The program's message dialog.
    virtual DialogResult askMessage(const QString &text, MessageKind kind, unsigned buttons) = 0;
    void showInfo(const QString &text) { askMessage(text, MessageKind::Information, MessageButton::Ok); }
};
