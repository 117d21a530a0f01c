// skarrow: the game's executable. For now it boots the framework headless on the game
// scene, runs a number of frames on a virtual clock and reports what it ran.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "framework/controllers.hpp"
#include "framework/event_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/backend/headless_backend.hpp"
#include "platform/log/log.hpp"
#include "scene/game_scene.hpp"

namespace {

int RunHeadless(int frames, bool quiet) {
  engine::HeadlessBackend backend;
  skarrow::scene::RegisterScenes(backend.scene());
  backend.scene().LoadSceneNow(skarrow::scene::kGameSceneIndex);
  backend.StepFrames(frames);
  backend.engine().Quit();

  auto* events = Tarsk::EventController::Instance();
  if (!events || !events->receiversBuilt()) {
    std::fprintf(stderr, "skarrow: the event controller did not start\n");
    return 1;
  }
  if (!quiet)
    std::printf("skarrow: ran %d frames (%.2f s of game time) headless; %zu controllers registered, %zu listeners\n",
                frames, backend.virtualSeconds(), Tarsk::Controllers::Count(), events->listenerCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skarrow: turn-based naval combat"};
  int frames = 600;
  std::string env = "device";
  bool quiet = false;
  app.add_option("--frames", frames, "Frames to run on the virtual clock (60 per second)")
      ->check(CLI::Range(0, 10'000'000));
  app.add_option("--env", env, "Environment: device or development")
      ->check(CLI::IsMember({"device", "development"}));
  app.add_flag("--quiet", quiet, "Print nothing on success");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Bad arguments are a usage error (status 2); --help exits 0.
    const int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }
  engine::Application::set_environment(env == "development" ? engine::Environment::Development
                                                             : engine::Environment::Device);
  return RunHeadless(frames, quiet);
}
