// How the program runs when it is not the game in its window: replays play on the headless back
// end (no window, no sound, no pixels), or on SDL's offscreen video driver when pictures of the
// frames are wanted. The mode must be chosen before anything else of the platform layer runs.
#pragma once

namespace platform {

enum class RunMode { Window, Headless, Offscreen };

void ChooseRunMode(RunMode mode);

// Forgets what the headless device has recorded so far: a long run would otherwise keep every
// quad it ever drew. Does nothing on the other back ends.
void ForgetRecordedDrawing();

// SDL's offscreen video driver with dummy audio and batched rendering (used by ChooseRunMode).
void UseOffscreenVideo();

}  // namespace platform
