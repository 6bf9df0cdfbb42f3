#pragma once

#include <QString>
#include <cstdint>
#include <map>

struct TournamentState;

// The names of the players as Tarn's names files give them, by Tarn's pair
// number ("J Kowalski – A Nowak") or, in an individual event, player number
// ("J Kowalski"). A number whose names are not known is left out; so is
// everything while the tournament has no names files. The record file holds
// the names in the order of the tournament's player slots, which the
// tournament file gives. Throws BrixError when a file is there but cannot be
// read.
std::map<int32_t, QString> ReadPlayerNames(const TournamentState &state);
