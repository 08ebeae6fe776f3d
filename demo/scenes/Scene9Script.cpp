/*
 * Drives the picture cube through a fixed table of moves, first in reverse to mix it up, then
 * forwards to put it right. Both directions read the same tables, so a changed move changes its
 * undoing too. Two cursors, one for moves and one for layer numbers, advance only when the cube
 * accepts a move. After scramble has returned them to 0, tryNextMove plays the moves one by one,
 * and its caller must update the cube between attempts.
 */
#include "demo/scenes/Scene9Script.h"

#include "toolkit/StateSnapshot.h"

#include "effects/PuzzleCube.h"

namespace {

using Move = Scene9Script::Move;

constexpr Move kMoves[Scene9Script::kSteps] = {Move::TurnZ, Move::TurnY, Move::TurnX, Move::SwapY,
                                               Move::SwapX, Move::SwapZ, Move::TurnZ, Move::TurnY};
// Turns use one entry and swaps two, so the five turns and three swaps need 5 + 2 * 3 = 11. The
// first swap, step 3, takes entries 3 and 4, which are layers 4 and 0.
constexpr int kLayers[Scene9Script::kLayerEntries] = {1, 2, 3, 4, 0, 9, 3, 3, 5, 7, 6};
constexpr float kSpeeds[Scene9Script::kSteps] = {0.04f, 0.04f, 0.04f, 0.02f,
                                                 0.02f, 0.02f, 0.04f, 0.04f};
constexpr int kLiftModes[Scene9Script::kSteps] = {1, 1, 1, 1, 0, 0, 1, 0};

constexpr float kScrambleTurnSpeed = -1.0f;
constexpr float kScrambleSwapSpeed = 0.02f;
constexpr int kScrambleLiftMode = 1;

bool isSwap(Move move) {
    return move == Move::SwapX || move == Move::SwapY || move == Move::SwapZ;
}

PuzzleCube::Axis axisOf(Move move) {
    switch (move) {
    case Move::TurnX:
    case Move::SwapX:
        return PuzzleCube::Axis::X;
    case Move::TurnY:
    case Move::SwapY:
        return PuzzleCube::Axis::Y;
    case Move::TurnZ:
    case Move::SwapZ:
        break;
    }
    return PuzzleCube::Axis::Z;
}

unsigned layerNumber(int entry) {
    return static_cast<unsigned>(kLayers[entry]);
}

} // namespace

Scene9Script::Move Scene9Script::move(int step) {
    return kMoves[step];
}

int Scene9Script::layer(int entry) {
    return kLayers[entry];
}

float Scene9Script::speed(int step) {
    return kSpeeds[step];
}

int Scene9Script::liftMode(int step) {
    return kLiftModes[step];
}

void Scene9Script::scramble(PuzzleCube& cube) {
    int step = kSteps - 1;
    int entry = kLayerEntries - 1;
    // A refused move leaves both cursors alone and is retried after the update below, so the loop
    // ends only once the cube has accepted all the moves. Step 7 uses entry 10, step 5 entries 8
    // and 7.
    while (step >= 0) {
        const Move m = kMoves[step];
        const PuzzleCube::Axis axis = axisOf(m);
        if (isSwap(m)) {
            if (cube.swapLayers(axis, layerNumber(entry), layerNumber(entry - 1),
                                kScrambleSwapSpeed, -kScrambleSwapSpeed, kScrambleLiftMode)) {
                --step;
                entry -= 2;
            }
        } else if (cube.turnLayer(axis, layerNumber(entry), kScrambleTurnSpeed, 1)) {
            --step;
            --entry;
        }
        cube.update();
    }
    for (int i = 0; i < kSettleFrames; ++i) {
        cube.update();
    }
    step_ = 0;
    layer_ = 0;
}

bool Scene9Script::tryNextMove(PuzzleCube& cube) {
    if (finished()) {
        return false;
    }
    const Move m = kMoves[step_];
    const PuzzleCube::Axis axis = axisOf(m);
    const float v = kSpeeds[step_];
    bool accepted = false;
    if (isSwap(m)) {
        accepted = cube.swapLayers(axis, layerNumber(layer_), layerNumber(layer_ + 1), v, -v,
                                   kLiftModes[step_]);
    } else {
        accepted = cube.turnLayer(axis, layerNumber(layer_), v, 1);
    }
    // Both cursors must move together, or later steps would read another move's layers.
    if (accepted) {
        layer_ += isSwap(m) ? 2 : 1;
        ++step_;
    }
    return accepted;
}

void Scene9Script::keepState(StateSnapshot& snapshot) {
    snapshot.keep(step_);
    snapshot.keep(layer_);
}
