// Results sent to the world table, from the game over or later from their rows in the local
// table. A row's result goes with the replay its row keeps, and once it went the replays index
// remembers it (ReplayIndex.h), so no row offers a send twice. The player is told either way.
#pragma once

#include "publisher/Online.h"

class TForm1;

// Whether row 1..10 still offers a send: it keeps a replay, and its result has not gone.
bool RowOffersSend(int row);
// Sends row 1..10 with its replay, as the game over's send does. False, and nothing sent, when
// the row offers no send or another send is running.
bool SendTableRow(int row);
// Main thread, with the outcome of a send taken from the result sender: a result that went is
// noted on its row and said; one that did not is said too.
void TakeSendOutcome(TForm1& form, const publisher::SubmitOutcome& outcome);
