/*
 * Runs the chosen names route as one session command, handing it the command's own state, database
 * and names base path; either route asks through the same prompts.
 */
#include "event/ReadIdentifiers.h"

#include "base/RunSettings.h"
#include "event/EventSession.h"

NamesRun ReadIdentifiers(EventSession &session, NamesSource source, MessagePrompts &prompts)
{
    return session.command(
        [&](EventSession::Command &c) {
            return source == NamesSource::PlayerDatabase
                ? ResolveFromPlayerDatabase(c.state, c.db, c.settings.namesBasePath, prompts)
                : ResolveFromNamesBase(c.state, c.db, c.settings.namesBasePath, prompts);
        },
        EventSession::Patience::Wait);
}
