// The publisher layer keeps little state of its own: the result sender's and the world table's
// threads outlive any one game and are joined when the process ends; what the high-score
// screen shows of the world (WorldTable.h) is emptied here.
// ResetPublisherState() gives the layers it stands on (the player's language) a new process's
// values; the program calls it before each game it plays afresh, and every test fixture calls it.
#pragma once

namespace publisher {

void ResetPublisherState();

}  // namespace publisher
