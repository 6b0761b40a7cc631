// The save tests' host: the fake host with a fresh temporary folder as the
// save folder, installed for the game code while it lives.
#pragma once

#include "fake_host.h"

namespace savetest {

struct Host : test::FakeHost {
    Host() : FakeHost(test::HostFiles::inTempFolder) { install(); }
};

}  // namespace savetest
