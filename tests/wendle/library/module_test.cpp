/*
 * Loads the built game library with dlopen and drives it through its C entry points against a fake
 * host, as a runner would. A step sets the keys, runs the update and then the interrupt handler.
 * The tests follow a first start, a soft reset that unloads and reloads the library while the
 * host's block lives on, and a start that ends in a panic.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"

namespace {

// All four must be down together for the soft reset.
constexpr uint16_t kCombo = hw::keyA | hw::keyB | hw::keySelect | hw::keyStart;
const std::string kModulePath = std::string(WENDLE_DIST_DIR) + "/libwendle.so";

// The module as the runner holds it: loaded by path, four entry points.
class Module {
public:
    Module() {
        handle_ = dlopen(kModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) throw std::runtime_error(dlerror());
        init = reinterpret_cast<hw::AppInitFn>(dlsym(handle_, "korriAppInit"));
        update = reinterpret_cast<hw::AppUpdateFn>(dlsym(handle_, "korriAppUpdate"));
        irq = reinterpret_cast<hw::AppHandleIrqFn>(dlsym(handle_, "korriAppHandleIrq"));
        if (!init || !update || !irq) throw std::runtime_error("missing entry point");
    }
    ~Module() { unload(); }
    // A copy would close the same handle a second time.
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    void unload() {
        if (handle_) dlclose(handle_);
        // Cleared so that the destructor does nothing after an explicit unload.
        handle_ = nullptr;
    }
    // One runner step: the update, then the vertical blank.
    void step(test::FakeHost& host, uint16_t keys = 0) {
        host.holdKeys(keys);
        update();
        irq(0);
    }
    hw::AppInitFn init = nullptr;
    hw::AppUpdateFn update = nullptr;
    hw::AppHandleIrqFn irq = nullptr;

private:
    void* handle_ = nullptr;
};

bool isLoaded() {
    // RTLD_NOLOAD gives a handle only if the library is already resident, but that handle counts
    // as a reference. Without the dlclose the question itself would keep the library loaded.
    void* h = dlopen(kModulePath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

TEST(Module, FirstStartWithoutStorefrontGoesToLanguageSelect) {
    test::FakeHost host;
    Module module;
    module.init(host.block.get());
    EXPECT_TRUE(host.logged("Unknown language ''"));
    EXPECT_EQ(host.mem().reg16(hw::reg::WAITCNT), 0x4014);
    module.step(host);
    EXPECT_FALSE(host.logged("Normal title screen."));
    EXPECT_NE(host.mem().reg16(hw::reg::DISPCNT), 0);
    EXPECT_TRUE(host.panics.empty());
}

TEST(Module, KnownStorefrontLanguageGoesToTheTitle) {
    test::FakeHost host;
    host.storefrontLanguage = "latam";
    Module module;
    module.init(host.block.get());
    EXPECT_EQ(host.storefrontLanguageCalls, 1);
    EXPECT_FALSE(host.logged("Unknown language 'latam'"));
    module.step(host);
    EXPECT_TRUE(host.logged("Normal title screen."));
}

TEST(Module, SoftResetReloadsTheModuleAndBootsAgain) {
    test::FakeHost host;
    host.storefrontLanguage = "french";
    auto module = std::make_unique<Module>();
    module->init(host.block.get());
    module->step(host);
    module->step(host, kCombo);  // all four from no keys: nothing
    EXPECT_EQ(host.mem().softResetRequest, 0);
    // Start goes down alone first, and the other three join it in the step with the full
    // combination, which then asks for the reset.
    module->step(host, hw::keyStart);
    host.mem().reg16(hw::reg::MISSION_RETURN) = 2;  // as the results screen leaves it
    module->step(host, kCombo);
    ASSERT_EQ(host.mem().softResetRequest, 1);

    // What the runner does at the top of its next loop iteration.
    host.mem().softResetRequest = 0;
    module.reset();
    // The library must really be gone, or the next Module would get the old statics back and the
    // second boot would prove nothing.
    EXPECT_FALSE(isLoaded());
    EXPECT_TRUE(host.askedEnv("SteamTenfoot")) << "not read at the first start";
    host.logs.clear();
    // Emptied so that the check after the second init sees its requests alone.
    host.envRequests.clear();
    module = std::make_unique<Module>();
    module->init(host.block.get());
    EXPECT_FALSE(host.askedEnv("SteamTenfoot")) << "read again after a soft reset";
    EXPECT_EQ(host.mem().reg16(hw::reg::WAITCNT), 0x4014);
    module->step(host, kCombo);  // still held after the reload: no second reset
    EXPECT_EQ(host.mem().softResetRequest, 0);
    EXPECT_TRUE(host.logged("Go straight to mission select."));
    EXPECT_EQ(host.mem().reg16(hw::reg::MISSION_RETURN), 0);
    EXPECT_TRUE(host.panics.empty());
}

TEST(Module, TenfootValueThatIsNoBooleanEndsTheStart) {
    test::FakeHost host;
    host.env["SteamTenfoot"] = "2";
    Module module;
    EXPECT_THROW(module.init(host.block.get()), test::PanicCalled);
    ASSERT_EQ(host.panics.size(), 1u);
    EXPECT_EQ(host.panics[0], "main(30, 11) `false` cannot interpret as a bool: 2");
}

}  // namespace
