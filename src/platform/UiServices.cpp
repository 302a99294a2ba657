/*
 * Keeps the installed services pointer in one atomic, null until install stores something else.
 */
#include "platform/UiServices.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<UiServices*> g_services{nullptr};
}

UiServices* UiServices::instance() { return g_services.load(); }
void UiServices::install(UiServices* services) { g_services.store(services); }

} // namespace platform
