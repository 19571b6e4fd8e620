// Hooks the recorder and the table's replay viewer into the form's input tap and the table.
#pragma once

// Installs the input tap that records and plays back, and the table's replay viewer.
void InstallReplayHooks();
