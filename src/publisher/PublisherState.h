// The publisher layer keeps no state of its own that a new game would start afresh: the result
// sender's thread (Online.cpp) outlives any one game and is joined when the process ends.
// ResetPublisherState() gives the layers it stands on (the player's language) a new process's
// values; the program calls it before each game it plays afresh, and every test fixture calls it.
#pragma once

namespace publisher {

void ResetPublisherState();

}  // namespace publisher
