// Areas that link the main window run every test with its own views and a clean login.
#include "shell/login.h"
#include "shell/logview.h"
#include "shell/paramlogicielvb.h"
#include "testenv.h"

namespace {
const bool registered = [] {
    orbelatest::TopHooks &top = orbelatest::topHooks();
    top.reset = [] { loginHooks() = {}; };
    top.install = [] {
        installMainView();
        installSoftwareSettings();
    };
    return true;
}();
} // namespace
