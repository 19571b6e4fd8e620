#include "shell/Unit_space.h"

#include "platform/App.h"

int RunZvezdolom() {
  auto& app = platform::Application::Instance();
  app.Initialize();
  app.SetTitle("\xc7\xe2\xe5\xe7\xe4\xee\xeb\xee\xec");
  if (!app.CreateMainWindow(app.Title(), 800, 600)) return 1;
  app.Run();
  return 0;
}
