// The show's scenes. Each scene is its own unit demo/scenes/SceneN.h/.cpp with the steps
// SceneNLoad (bool), SceneNFirstFrame and SceneNDraw (void), and Scene1Lights for scene 1.
// Registering a scene is ONE line in kScenes below, for instance
//     {12, {Scene12Load, Scene12FirstFrame, Scene12Draw, nullptr}},
// with nullptr for a step the scene does not have.
// The timeline decides which steps run: scenes 1 and 9 never get a first-frame step, and no
// load step of scene 10 is ever run (it uses objects that scenes 7 and 8 load).
#include "demo/scenes/SceneRegistry.h"

#include "demo/scenes/Scene1.h"
#include "demo/scenes/Scene2.h"
#include "demo/scenes/Scene3.h"
#include "demo/scenes/Scene4.h"
#include "demo/scenes/Scene5.h"
#include "demo/scenes/Scene6.h"
#include "demo/scenes/Scene7.h"
#include "demo/scenes/Scene8.h"
#include "demo/scenes/Scene9.h"
#include "demo/scenes/Scene10.h"
#include "demo/scenes/Scene11.h"
#include "demo/scenes/Scene12.h"

namespace {

struct Registration {
    int number;
    SceneSteps steps;
};

const Registration kScenes[] = {
    {1, {Scene1Load, nullptr, Scene1Draw, Scene1Lights, Scene1KeepState}},
    {2, {Scene2Load, Scene2FirstFrame, Scene2Draw, nullptr}},
    {3, {Scene3Load, Scene3FirstFrame, Scene3Draw, nullptr, Scene3KeepState}},
    {4, {Scene4Load, Scene4FirstFrame, Scene4Draw, nullptr, Scene4KeepState}},
    {5, {Scene5Load, Scene5FirstFrame, Scene5Draw, nullptr, Scene5KeepState}},
    {6, {Scene6Load, Scene6FirstFrame, Scene6Draw, nullptr}},
    {7, {Scene7Load, Scene7FirstFrame, Scene7Draw, nullptr, Scene7KeepState}},
    {8, {Scene8Load, Scene8FirstFrame, Scene8Draw, nullptr}},
    {9, {Scene9Load, nullptr, Scene9Draw, nullptr, Scene9KeepState}},
    {10, {nullptr, Scene10FirstFrame, Scene10Draw, nullptr}},
    {11, {Scene11Load, Scene11FirstFrame, Scene11Draw, nullptr, Scene11KeepState}},
    {12, {Scene12Load, Scene12FirstFrame, Scene12Draw, nullptr}},
};

} // namespace

SceneSteps RegisteredScene(int number) {
    if (number < 1 || number > 12) {
        return {};
    }
    for (const Registration& registration : kScenes) {
        if (registration.number == number) {
            return registration.steps;
        }
    }
    return {};
}
