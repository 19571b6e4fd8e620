// The main form and the program-wide game state.
#pragma once

int RunZvezdolom();
