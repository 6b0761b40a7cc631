// velmo: runs a game module in one window.
#include <cstdio>
#include <exception>

#include "velmo/fatal.h"
#include "velmo/platform_names.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

int main(int argc, char** argv) {
    try {
        velmo::storefront::bind(velmo::kStorefrontLibrary);
        return velmo::runner::hostMain(argc, argv);
    } catch (const velmo::Fatal& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
