// The eight moves scene 9's puzzle cube plays to reassemble its pictures, and the scramble that
// undoes them at load time (the same script walked backwards with quarter turns at speed -1).
// Four parallel tables: move kind, the layer numbers the moves consume in order (a turn one,
// a swap two), speed and lift mode. CPU work only: the cube is moved with update, never drawn.
#pragma once

class PuzzleCube;
class StateSnapshot;

class Scene9Script {
public:
    static constexpr int kSteps = 8;
    static constexpr int kLayerEntries = 11;
    // How many extra cube frames follow the scramble, so that every motion has finished.
    static constexpr int kSettleFrames = 100;

    enum class Move { TurnX, TurnY, TurnZ, SwapX, SwapY, SwapZ };

    // Both cursors at 0.
    Scene9Script() = default;

    // Walks the script backwards from the last move: a turn at speed -1 for one quarter turn,
    // a swap of (current layer, previous layer) at speeds 0.02 and -0.02 with lift mode 1,
    // one cube update after every attempt, accepted or not, until the first move has been
    // accepted; then kSettleFrames updates and both cursors back to 0.
    void scramble(PuzzleCube& cube);

    // Tries the move at the current step (nothing once all eight have been accepted): a turn
    // of the current layer at the step's speed, one quarter turn; a swap of the current and
    // the next layer at the step's speed and its negation with the step's lift mode. True when
    // the cube accepted it; the cursors then advance.
    bool tryNextMove(PuzzleCube& cube);

    int step() const { return step_; }
    int layerCursor() const { return layer_; }
    bool finished() const { return step_ >= kSteps; }

    static Move move(int step);
    static int layer(int entry);
    static float speed(int step);
    static int liftMode(int step);

    // Lists both cursors in snapshot.
    void keepState(StateSnapshot& snapshot);

private:
    int step_ = 0;
    int layer_ = 0;
};
