// The replay runner's command line (replay_main.cpp), beside the game's own entry.
#pragma once

// The command line (argv[1] is an option, "--replay" among them). Exit code 0 when every game
// was played (with --send-result: and every result was taken), 2 for bad arguments or a damaged
// or missing file, 1 when no window or device could be made or the game's data failed, 3 when
// the service did not take a result.
int ReplayMain(int argc, char** argv);
