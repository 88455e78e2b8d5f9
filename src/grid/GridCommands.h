#pragma once

namespace Vantor {

/// The grid's console commands:
///   grid           every slot in grid order: id, lock state, team id (or null) and its point on the screen
///                  (1080x1920 reference pixels, origin top-left, as press/move/release take them);
///   drag FROM TO   carries the team on slot FROM to slot TO through the real pointer path (press over FROM,
///                  moves over the slots in between, release over TO, one event a frame) and answers what
///                  happened: moved, swapped, merged into N, sent home, or nothing picked up.
class GridCommands {
public:
    static void Register();
};

}  // namespace Vantor
