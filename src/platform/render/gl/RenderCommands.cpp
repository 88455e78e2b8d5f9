/*
 * Connects two console commands to the renderer: one writes the picture to a file, the other
 * reports counters. Both turn a failure into a command error and a success into a JSON object.
 */
#include "platform/render/gl/RenderCommands.h"

#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/Renderer.h"

namespace platform {

void RegisterRenderCommands() {
    CommandRegistry::Register("screenshot", "screenshot FILE  (the current frame as a PNG)",
                              [](const CommandArgs& args) {
                                  if (args.size() != 1) return CommandResult::Error("usage: screenshot FILE");
                                  std::string error;
                                  // Creates a missing parent folder itself and fills in the error
                                  // text when there is no renderer, no frame yet or no way to
                                  // write the file.
                                  if (!Renderer::WriteScreenshot(args[0], error))
                                      return CommandResult::Error("screenshot: " + error);
                                  nlohmann::ordered_json j;
                                  j["file"] = args[0];
                                  // The capture has just taken its size from the same Screen
                                  // values, so these are the PNG's dimensions.
                                  j["width"] = Screen::width();
                                  j["height"] = Screen::height();
                                  return OkJson(j);
                              });
    CommandRegistry::Register(
        "render-stats", "render-stats  (what the last frame drew)", [](const CommandArgs&) {
            if (!Renderer::IsActive())
                return CommandResult::Error("render-stats: nothing is drawn in headless mode");
            // Refers to the renderer's own counters; a screenshot puts them back after its extra
            // drawing, so it does not alter these figures.
            const RenderStats& s = Renderer::stats();
            nlohmann::ordered_json j;
            j["drawCalls"] = s.drawCalls;
            j["instances"] = s.instances;
            j["triangles"] = s.triangles;
            j["worldQuads"] = s.worldQuads;
            j["uiQuads"] = s.uiQuads;
            j["cpuMs"] = s.cpuMilliseconds;
            return OkJson(j);
        });
}

}  // namespace platform
