/*
 * Forwards each test hook to the one shared BassLayer instance, either directly or through its
 * mixer, so the hooks act on the state the layer itself uses and keep none of their own.
 */
#include "platform/bass/BassTesting.h"

#include "platform/bass/BassLayer.h"

void BassSelectBackend(BassBackend backend, const std::vector<BassNullDevice>& devices) {
    BassLayer::instance().selectBackend(backend, devices);
}

DWORD BassNullConsume(DWORD frames) {
    return static_cast<DWORD>(BassLayer::instance().mixer().consumeNull(frames));
}

void BassNullStall(DWORD frames) {
    BassLayer::instance().mixer().stallNull(frames);
}

bool BassOutputLost() {
    return BassLayer::instance().mixer().outputLost();
}

const std::vector<unsigned char>& BassNullLastOutput() {
    return BassLayer::instance().mixer().lastNullOutput();
}

void BassOverrideVersion(DWORD version) {
    BassLayer::instance().overrideVersion(version);
}
