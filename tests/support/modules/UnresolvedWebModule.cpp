// A web module built against an engine that lacks one of the functions it calls, as a module
// built for another release of the engine would be: its entry points are all there and fit the
// runtime, but the engine's start-up function it calls exists in no library. Opened with its
// symbols bound lazily, the first browser it makes would end the program ("symbol lookup
// error"); the runtime must refuse to open it instead.
#include "controls/media/WebBrowser.h"

extern "C" {

// Defined by no library: the module is linked with undefined symbols allowed.
void korvane_test_engine_start_that_no_library_has();

__attribute__((visibility("default"))) int korvane_web_interface_version() {
    return korvane::WebBrowser::kInterfaceVersion;
}

__attribute__((visibility("default"))) korvane::WebBrowser* korvane_web_browser_new(QWidget*) {
    korvane_test_engine_start_that_no_library_has();
    return nullptr;
}
}
