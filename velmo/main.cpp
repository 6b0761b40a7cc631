// velmo: runs a game module in one window.
#include <cstdio>
#include <exception>

#include "velmo/logging.h"
#include "velmo/platform_names.h"
#include "velmo/runner.h"
#include "velmo/storefront.h"

int main(int argc, char** argv) {
    try {
        velmo::storefront::bind(velmo::kStorefrontLibrary);
        return velmo::runner::hostMain(argc, argv);
    } catch (const std::exception& e) {  // velmo::Fatal among them
        std::fprintf(stderr, "%s\n", e.what());
        velmo::logging::logFatal(e.what());
        return 1;
    }
}
