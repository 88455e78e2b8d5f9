/*
 * Runs the grid's start-up steps: console commands first, then the collision layers.
 */
#include "grid/GridModule.h"

#include "grid/GridCommands.h"
#include "grid/GridSceneBuilder.h"

namespace Vantor {

void GridModule::Register() {
    GridCommands::Register();
    GridSceneBuilder::ConfigureLayers();
}

}  // namespace Vantor
