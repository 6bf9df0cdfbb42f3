#pragma once

#include "event/PlayerIdentifiers.h"

class EventSession;
class MessagePrompts;

enum class NamesSource { PlayerDatabase, NamesBase };

// "Czytaj identyfikatory": the identifiers typed on the terminals, read from
// the event's .bws through the session's connection, become Tarn's names
// files by the route chosen (see ResolveFromPlayerDatabase,
// ResolveFromNamesBase), with the names base of this run's settings. The
// connection waits for a lock as connections do: the director is asked on
// the way, which must not happen twice.
NamesRun ReadIdentifiers(EventSession &session, NamesSource source, MessagePrompts &prompts);
