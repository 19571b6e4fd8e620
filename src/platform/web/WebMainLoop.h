// The browser drives the frames: the game's loop runs once per animation frame instead of
// sleeping until the next frame is due, and still counts 120 ticks a second.
#pragma once

namespace platform {

class Application;

// Runs `app` until it terminates, one step per 120th of a second of the page's time, the steps
// due run at each animation frame. Returns when the loop ends, as Application::Run does.
void RunBrowserFrames(Application& app);

// Whether the frame drawn in this step is the one the page shows: of the steps due at one
// animation frame only the last is drawn (the others would be painted over unseen), and only the
// last takes the page's input. Logic runs in every step alike.
bool WebFrameShown();

}  // namespace platform
